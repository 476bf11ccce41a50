/*
 * Shows one multiplier as text and switches a grey cover by cell type, leaving the cover alone
 * when the type is unchanged.
 */
#include "progression/CellRewardSlider.h"

#include "engine/core/Format.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Text.h"

void CellRewardSlider::RegisterTemplateComponents() {
    if (!engine::ComponentRegistry::Find("CellRewardSlider"))
        engine::ComponentRegistry::Register<CellRewardSlider>("CellRewardSlider");
}

void CellRewardSlider::BindChildren(engine::ChildBinding& bind) {
    bind("TextRewardeSlider", TextRewardeSlider);
    bind("ImgGray", ImgGray);
}

void CellRewardSlider::SetMulti(std::int32_t multi) {
    _multi = multi;
    if (TextRewardeSlider) TextRewardeSlider->SetText(engine::Format("x{0}", multi));
}

void CellRewardSlider::SetType(CellType type) {
    if (type == _cellType) return;
    _cellType = type;
    // The type is stored before this check, so Type() is right without a cover too. Setting the
    // same type again would not reach a cover bound later.
    if (!ImgGray) return;
    if (type == CellType::Light) ImgGray->SetActive(false);
    if (type == CellType::Dark) ImgGray->SetActive(true);
}
