/*
 * Lets the player pick one of three difficulties through toggles kept mutually exclusive by hand.
 * OnOpen reads the current difficulty and looks up the level's record, then wires the listeners;
 * from there OnToggle keeps the toggles and _selectDifIndex in step. ToggleOf is the one place
 * that maps an index to a toggle, so the loops over 0 to 2 rely on it. The choice stays in the
 * panel's own field and is read through SelectDifIndex.
 */
#include "puzzle/PanelPopDifSelect.h"

#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelLevel.h"
#include "ui/BtnCommon.h"
#include "ui/framework/Tarvik.h"

void PanelPopDifSelect::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopDifSelect>("PanelPopDifSelect");
}

void PanelPopDifSelect::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", _textTitle);
    bind("ImgBox/PanelPopBase/BtnClose", _btnClose);
    bind("ImgBox/Toggle_N", Toggle_N);
    bind("ImgBox/Toggle_H", Toggle_H);
    bind("ImgBox/Toggle_E", Toggle_E);
    bind("ImgBox/Toggle_N/TextTitle_N", TextTitle_N);
    bind("ImgBox/Toggle_H/TextTitle_H", TextTitle_H);
    bind("ImgBox/Toggle_E/TextTitle_E", TextTitle_E);
    bind("ImgBox/BtnStartGame", BtnStartGame);
}

engine::Toggle* PanelPopDifSelect::ToggleOf(std::int32_t difficulty) const {
    switch (difficulty) {
        case 0:
            return Toggle_N;
        case 1:
            return Toggle_H;
        case 2:
            return Toggle_E;
        default:
            return nullptr;
    }
}

void PanelPopDifSelect::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopDifSelectData>(uiData);
    _selectDifIndex = StatusUtil::CurrentDiffIndex();
    // If the stored index lies outside 0 to 2, no toggle is switched on here.
    for (std::int32_t d = 0; d < 3; ++d) ToggleOf(d)->SetIsOn(d == _selectDifIndex, false);
    const auto& normal = LevelManager::Instance().NormalLevelDataDic();
    auto it = normal.find(_data->LevelIndex);
    // The shared pointer keeps the record alive until ClearUIComponents; it is null when the index
    // is not among the normal levels.
    tLevel = it == normal.end() ? nullptr : it->second;
    for (std::int32_t d = 0; d < 3; ++d) {
        auto& changed = ToggleOf(d)->onValueChanged;
        // Old listeners go first, or opening the same panel again would run OnToggle twice for one
        // tap.
        changed.RemoveAllListeners();
        changed.AddListener([this, d](bool on) { OnToggle(d, on); });
    }
    _btnClose->onClick.RemoveAllListeners();
    _btnClose->onClick.AddListener([this] {
        SoundUtil::PlaySound("click");
        if (!IsClosing()) CloseSelf();
    });
    BtnStartGame->Btn->onClick.RemoveAllListeners();
    BtnStartGame->Btn->onClick.AddListener([this] { OnBtnStart(); });
}

void PanelPopDifSelect::OnToggle(std::int32_t difficulty, bool on) {
    // The three act as one group: one is always on.
    if (!on) {
        // Tapping the selected toggle would leave none on, so it is switched back. Example: with 1
        // selected, a second tap on it arrives as (1, false) and is undone.
        if (difficulty == _selectDifIndex) ToggleOf(difficulty)->SetIsOn(true, false);
        return;
    }
    SoundUtil::PlaySound("click");
    // Stored before the others go off: an off event from the old toggle then no longer matches the
    // selection and is not reverted.
    _selectDifIndex = difficulty;
    for (std::int32_t d = 0; d < 3; ++d)
        if (d != difficulty) ToggleOf(d)->SetIsOn(false, false);
}

void PanelPopDifSelect::OnBtnStart() {
    if (IsClosing()) return;
    Tarvik::ClosePanel<PanelLevel>();
    CloseSelf();
}

void PanelPopDifSelect::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    TextTitle_N->SetText(lang.GetText("difficult_normal"));
    TextTitle_H->SetText(lang.GetText("difficult_hard"));
    TextTitle_E->SetText(lang.GetText("difficult_expert"));
    BtnStartGame->TextTitle->SetText(lang.GetText("difficult_play"));
    _textTitle->SetText(lang.GetText("difficult_titile"));
}

void PanelPopDifSelect::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    tLevel.reset();
    _textTitle = TextTitle_N = TextTitle_H = TextTitle_E = nullptr;
    _btnClose = nullptr;
    Toggle_N = Toggle_H = Toggle_E = nullptr;
    BtnStartGame = nullptr;
}
