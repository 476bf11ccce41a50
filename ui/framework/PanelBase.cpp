/*
 * Looks up the frame parts of a panel or popup by child name and fits the banner placeholder to
 * the device. Awake fills the handles that Start then reads, so the template's children must carry
 * exactly these names; a part that is not found leaves its handle empty.
 */
#include "ui/framework/PanelBase.h"

#include "core/GEnum.h"
#include "core/PlatformUtil.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/LayoutElement.h"

namespace {
// A missing child and a child without an Image both give null.
engine::Image* ImageAt(engine::Object* root, const char* name) {
    auto* o = root->Find(name);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

float PanelBase::BannerHeight() {
    return PlatformUtil::DeviceType() == GEnum::DeviceType::Pad ? PadBannerHeight : PhoneBannerHeight;
}

void PanelBase::RegisterTemplateComponents() {
    // Each name is registered once, so repeated calls change nothing.
    if (!engine::ComponentRegistry::Find("PanelBase"))
        engine::ComponentRegistry::Register<PanelBase>("PanelBase");
    if (!engine::ComponentRegistry::Find("PanelPopBase"))
        engine::ComponentRegistry::Register<PanelPopBase>("PanelPopBase");
}

void PanelBase::Awake() {
    auto* root = GetObject();
    ImgBaseBg.Reset(ImageAt(root, "ImgBaseBg"));
    ImgBgMask.Reset(ImageAt(root, "ImgBgMask"));
    ImgBaseUI.Reset(ImageAt(root, "ImgBaseUI"));
    ImgBaseHeaderLayoutBg.Reset(ImageAt(root, "ImgBaseHeaderLayoutBg"));
    ImgBaseHeaderLayout.Reset(ImageAt(root, "ImgBaseHeaderLayout"));
    ImgBaseBoardLayout.Reset(ImageAt(root, "ImgBaseBoardLayout"));
    ImgBaseFooterLayout.Reset(ImageAt(root, "ImgBaseFooterLayout"));
    ImgBaseBannerLayout.Reset(ImageAt(root, "ImgBaseBannerLayout"));
    ImgBaseFooterLayoutBg.Reset(ImageAt(root, "ImgBaseFooterLayoutBg"));
    ImgBaseDesign.Reset(ImageAt(root, "ImgBaseDesign"));
}

void PanelBase::Start() {
    if (auto* design = ImgBaseDesign.Get()) design->GetObject()->SetActive(false);
    auto* banner = ImgBaseBannerLayout.Get();
    if (!banner) return;
    auto* element = banner->GetObject()->GetComponent<engine::LayoutElement>();
    if (!element) element = banner->GetObject()->AddComponent<engine::LayoutElement>();
    // Replaces a minimum that the template may have set.
    element->minHeight = BannerHeight();
    // Outside a layout group the placeholder takes the height itself.
    auto& rt = banner->GetObject()->Transform();
    // Raises the height but never lowers it: on a phone 120 becomes 200, while 260 stays.
    if (rt.sizeDelta.y < element->minHeight) rt.sizeDelta.y = element->minHeight;
}

void PanelPopBase::Awake() {
    auto* root = GetObject();
    RTTitleBg.Reset(root->Find("RTTitleBg"));
    // The title is a child of the title band, hence the path.
    TextTitle.Reset(root->Find("RTTitleBg/TextTitle"));
    BtnClose.Reset(root->Find("BtnClose"));
}
