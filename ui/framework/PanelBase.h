// ui/framework/PanelBase.h: the frame inside a full-screen panel's template. At start it hides the design
// overlay and gives the banner placeholder its minimum height (300 on tablets, 200 elsewhere), so the band
// the banner covers holds none of the screen's buttons.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class PanelBase : public engine::Component {
public:
    static constexpr float PhoneBannerHeight = 200;
    static constexpr float PadBannerHeight = 300;

    engine::Handle<engine::Image> ImgBaseBg, ImgBgMask, ImgBaseUI, ImgBaseHeaderLayoutBg, ImgBaseHeaderLayout,
        ImgBaseBoardLayout, ImgBaseFooterLayout, ImgBaseBannerLayout, ImgBaseFooterLayoutBg, ImgBaseDesign;
    bool HaveBannerPlaceHolder = true;

    // The placeholder's height on this device.
    static float BannerHeight();
    // Lets templates name the component.
    static void RegisterTemplateComponents();

protected:
    void Awake() override;
    void Start() override;
};

// The popup frame: its title band, title and close button, for the popup's own code.
class PanelPopBase : public engine::Component {
public:
    engine::Handle<engine::Object> RTTitleBg;
    engine::Handle<engine::Object> TextTitle;
    engine::Handle<engine::Object> BtnClose;

    static void RegisterTemplateComponents();

protected:
    void Awake() override;
};
