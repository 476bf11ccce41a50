/*
 * Registers the component types that reward view templates name, so that the templates can create
 * them. The shared widgets come first, then the skeletal animation, then each reward panel and
 * widget through its own method.
 */
#include "progression/RewardWidgets.h"

#include "engine/resources/ViewProperties.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "progression/BlindBox.h"
#include "progression/CellCollection.h"
#include "progression/ComStageRewardEnter.h"
#include "progression/PanelCollection.h"
#include "progression/PanelCollectionInfo.h"
#include "progression/PanelPopCollectionReward.h"
#include "progression/PanelPopComplete.h"
#include "progression/PanelPopGiftBox.h"
#include "progression/PanelPopStageReward.h"
#include "ui/CommonWidgets.h"

namespace {
// "data": the clips' file in data/skeletal; "timeScale".
void RegisterSkeletal() {
    // The registry itself tells whether this was done, so a repeated call leaves the first
    // registration in place.
    if (engine::ComponentRegistry::Find("SkeletalAnimation")) return;
    engine::Properties<engine::SkeletalAnimation> p;
    p.Custom(
        "data",
        [](engine::SkeletalAnimation& a, const nlohmann::json& j, engine::ViewContext&) {
            // A value that is not a string is ignored, and the animation then has no clips from
            // this property.
            if (j.is_string()) a.LoadData(j.get<std::string>());
        },
        [](const engine::SkeletalAnimation&, nlohmann::json&, const engine::ViewContext&) {});
    p.Custom(
        "timeScale",
        [](engine::SkeletalAnimation& a, const nlohmann::json& j, engine::ViewContext&) {
            // Accepts whole and fractional numbers; anything else keeps the component's present
            // speed.
            if (j.is_number()) a.timeScale = j.get<float>();
        },
        [](const engine::SkeletalAnimation& a, nlohmann::json& j, const engine::ViewContext&) {
            j["timeScale"] = a.timeScale;
        });
    // Registered only after both properties are added, because `p` is moved away here.
    engine::ComponentRegistry::Register<engine::SkeletalAnimation>("SkeletalAnimation", std::move(p));
}
}  // namespace

void RewardWidgets::RegisterTemplateComponents() {
    // Comes first so the common widgets are known before the reward screens are registered.
    CommonWidgets::RegisterTemplateComponents();
    RegisterSkeletal();
    PanelPopComplete::RegisterTemplateComponents();
    PanelPopGiftBox::RegisterTemplateComponents();
    BlindBox::RegisterTemplateComponents();
    PanelPopStageReward::RegisterTemplateComponents();
    ComStageRewardEnter::RegisterTemplateComponents();
    PanelPopCollectionReward::RegisterTemplateComponents();
    PanelCollection::RegisterTemplateComponents();
    PanelCollectionInfo::RegisterTemplateComponents();
}
