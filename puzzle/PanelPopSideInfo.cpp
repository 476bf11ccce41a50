/*
 * Introduces a side level with an icon and text for its mode and a centre image that keeps
 * turning. OnOpen clears the new-side mark and fills in the mode through InitUI, which also pops
 * the icon in. Update turns the image frame by frame until the start button closes the panel.
 */
#include "puzzle/PanelPopSideInfo.h"

#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/BtnCommon.h"
#include "ui/framework/PanelBase.h"

void PanelPopSideInfo::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopSideInfo>("PanelPopSideInfo");
    PanelBase::RegisterTemplateComponents();
}

void PanelPopSideInfo::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", _textTitle);
    bind("ImgBox/TextMode", _textMode);
    bind("ImgBox/imgCenter", _imgCenter);
    bind("ImgBox/ImgIcon", _imgIcon);
    bind("ImgBox/BtnStart", _btnStart);
}

void PanelPopSideInfo::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopSideInfoData>(uiData);
    // The mark is cleared as soon as the popup opens, whether or not the player presses start.
    StatusUtil::NewSide(false);
    InitUI();
    _btnStart->Btn->onClick.RemoveAllListeners();
    _btnStart->Btn->onClick.AddListener([this] { OnBtnStart(); });
    SoundUtil::PlaySound("effect_speciallevel_start");
}

void PanelPopSideInfo::InitUI() {
    auto& icon = _imgIcon->Transform();
    // Starts at zero so that the tween grows it into view; OutBack carries it slightly past full
    // size before it settles.
    icon.localScale = {0, 0, 1};
    engine::Tweens::Scale(icon, 1, 0.4)
        .SetEase(engine::Ease::OutBack)
        .SetId(GetObject()->Name())
        .SetTarget(this);
    auto& lang = LanguageService::Instance();
    // Only modes 1 and 3 have their own icon and text; another mode keeps what the panel already
    // shows.
    switch (StatusUtil::CurrentGameMode()) {
        case 1:
            _imgIcon->SetSprite(engine::Resources::LoadSprite("img_sideicon_hiden"));
            _textMode->SetText(lang.GetText("side_mode_hidden"));
            break;
        case 3:
            _imgIcon->SetSprite(engine::Resources::LoadSprite("img_sideicon_rotate"));
            _textMode->SetText(lang.GetText("side_mode_rotate"));
            break;
        default:
            break;
    }
}

void PanelPopSideInfo::Update() {
    // ClearUIComponents nulls _imgCenter, so a later frame must not reach it.
    if (!_imgCenter || IsClosing()) return;
    auto dt = static_cast<float>(engine::World::Current().Time().deltaTime);
    // Scaled by frame time to keep the speed independent of frame rate: a speed of 50 and a frame
    // of 0.02 turn it by 1.
    _imgCenter->Transform().localRotationZ -= _aniSpeed * dt;
}

void PanelPopSideInfo::OnBtnStart() {
    // A second tap during closing does nothing.
    if (IsClosing()) return;
    engine::Tweens::KillTarget(&_imgCenter->Transform());
    CloseSelf();
}

void PanelPopSideInfo::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    _btnStart->TextTitle->SetText(lang.GetText("side_info_btn"));
    _textTitle->SetText(lang.GetText("side_info_title"));
}

void PanelPopSideInfo::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    _textTitle = _textMode = nullptr;
    _imgCenter = nullptr;
    _imgIcon = nullptr;
    _btnStart = nullptr;
}
