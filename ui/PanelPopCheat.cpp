/*
 * Drives the test panel: its fields and toggles set values, and its buttons act on them. The input
 * handlers pass the typed text through ParseInt and keep the last valid number in the panel's
 * members; the coin, level and gift-rate buttons read those members, not the fields. Other buttons
 * flip switches in shared objects such as TestManager, or open further popups. Both level buttons
 * close the panel once the level has been started.
 */
#include "ui/PanelPopCheat.h"

#include <charconv>

#include "ads/AdManager.h"
#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/ShowLogUtil.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "progression/CollectionManager.h"
#include "progression/ItemTool.h"
#include "puzzle/LevelManager.h"
#include "ui/PanelPopAnalytic.h"
#include "ui/PanelPopCommon.h"
#include "ui/PanelPopPrivacy.h"
#include "ui/PanelPopSetting.h"
#include "ui/PanelPopTool.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

void PanelPopCheat::BindChildren(engine::ChildBinding& bind) {
    const std::string base = "PanelBase/ImgBaseUI/Grid/";
    bind("PanelBase/ImgBaseUI", PopBase);
    bind(base + "BtnCoin", BtnCoin);
    bind(base + "IFCoin", IFCoin);
    bind(base + "BtnLevel", BtnLevel);
    bind(base + "BtnExistLevel", BtnExistLevel);
    bind(base + "IFLevel", IFLevel);
    bind(base + "ToggleJumpToSide", ToggleJumpToSide);
    bind(base + "BtnAnalytic", BtnAnalytic);
    bind(base + "BtnAd", BtnAd);
    bind(base + "BtnLog", BtnLog);
    bind(base + "BtnAdSwitch", BtnAdSwitch);
    bind(base + "BtnAdSwitch/TextAdSwitch", TextAdSwitch);
    bind(base + "BtnGiftRate", BtnGiftRate);
    bind(base + "IFGiftRate", IFGiftRate);
    bind(base + "ToggleGiftProgress", ToggleGiftProgress);
    bind(base + "BtnDeleteSave", BtnDeleteSave);
    bind(base + "BtnAdSkip", BtnAdSkip);
    bind(base + "BtnAdSkip/TextAdSkipSwitch", TextAdSkipSwitch);
    bind(base + "BtnCollection", BtnCollection);
    bind(base + "BtnSetting", BtnSetting);
    bind(base + "BtnPrivacy", BtnPrivacy);
    bind(base + "BtnCommonPopup", BtnCommonPopup);
}

std::optional<std::int32_t> PanelPopCheat::ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over here.
    if (begin != end && *begin == '+') ++begin;
    auto [at, ec] = std::from_chars(begin, end, value);
    // The whole text must be used up and fit 32 bits: "12" gives 12, while "12a", "3000000000", a
    // lone "+" and an empty text give no value.
    if (ec != std::errc() || at != end || begin == end) return std::nullopt;
    return value;
}

void PanelPopCheat::OnOpen(const UIDataPtr& uiData) {
    TakeData<PanelPopCheatData>(uiData);
    const auto bind = PanelPopTool::Rebind;
    PanelPopTool::OnClose(PopBase, [this] { CloseSelf(); });
    ToggleGiftProgress->SetIsOn(GameConfig::CheatGiftBox, false);
    ToggleJumpToSide->SetIsOn(_jumpToSide, false);
    // The numbers live in members that ClearUIComponents leaves alone, so a later opening of the
    // same panel object shows the last accepted entries.
    IFLevel->SetText(std::to_string(_levelNumber));
    IFCoin->SetText(std::to_string(_addCoin));
    IFGiftRate->SetText(std::to_string(_tRate));
    IFCoin->onValueChanged.RemoveAllListeners();
    IFCoin->onValueChanged.AddListener([this](const std::string& t) { OnCoinInput(t); });
    IFLevel->onValueChanged.RemoveAllListeners();
    IFLevel->onValueChanged.AddListener([this](const std::string& t) { OnLevelInput(t); });
    IFGiftRate->onValueChanged.RemoveAllListeners();
    IFGiftRate->onValueChanged.AddListener([this](const std::string& t) { OnGiftRateInput(t); });
    ToggleJumpToSide->onValueChanged.RemoveAllListeners();
    ToggleJumpToSide->onValueChanged.AddListener([this](bool on) { OnJumpSideToggle(on); });
    ToggleGiftProgress->onValueChanged.RemoveAllListeners();
    // This toggle takes effect at once, unlike the gift rate, which stays in _tRate until its
    // button copies it to GameConfig.
    ToggleGiftProgress->onValueChanged.AddListener([](bool on) { GameConfig::CheatGiftBox = on; });

    bind(BtnCoin, [this] { ItemTool::AddCoin(_addCoin, true, nullptr); });
    bind(BtnLevel, [this] { OnJumpToLevel(); });
    bind(BtnExistLevel, [this] { OnPlayExistLevel(); });
    bind(BtnAnalytic, [] { Tarvik::OpenPanel<PanelPopAnalytic>(UILevel::PopUI); });
    bind(BtnAd, [] { AdManager::Instance().ShowMediationDebugger(); });
    bind(BtnCollection, [] { CollectionManager::Instance().UnlockAllCollection(); });
    bind(BtnLog, [] {
        if (auto* log = ShowLogUtil::Instance()) log->IsShowLog = !log->IsShowLog;
    });
    bind(BtnAdSwitch, [this] {
        // The labels are derived from TestManager's state, so they are refreshed after each flip;
        // without a TestManager nothing changes.
        if (auto* test = TestManager::Instance()) test->ShowAd = !test->ShowAd;
        RefreshSwitchLabels();
    });
    bind(BtnAdSkip, [this] {
        if (auto* test = TestManager::Instance()) test->AutoSkipAd = !test->AutoSkipAd;
        RefreshSwitchLabels();
    });
    bind(BtnGiftRate, [this] { GameConfig::GiftBoxThemeRate = _tRate; });
    bind(BtnDeleteSave, [] { StatusUtil::DeleteAllSaveData(); });
    // Test tooling: no screen of the game opens the settings list, the privacy notice or the general popup.
    bind(BtnSetting, [] { Tarvik::OpenPanel<PanelPopSetting>(UILevel::PopUI); });
    bind(BtnPrivacy, [] { Tarvik::OpenPanel<PanelPopPrivacy>(UILevel::PopUI); });
    bind(BtnCommonPopup, [] {
        // The callbacks do nothing when run, but PanelPopCommon shows a button only if it has a
        // callback or a label, so setting both makes both buttons appear, here side by side.
        auto data = std::make_shared<PanelPopCommonData>();
        data->TitleLocalizationText = "setting_title";
        data->ContentLocalizationText = "privacy_content";
        data->SureCallBack = [] {};
        data->CancelCallBack = [] {};
        data->BtnAxis = PanelPopCommonData::Axis::Horizontal;
        Tarvik::OpenPanel<PanelPopCommon>(UILevel::PopUI, data);
    });
    RefreshSwitchLabels();
}

void PanelPopCheat::RefreshSwitchLabels() {
    // Without a TestManager both labels read Off.
    auto* test = TestManager::Instance();
    auto onOff = [](bool on) { return std::string(on ? "On" : "Off"); };
    TextAdSwitch->SetText("AD:" + onOff(test && test->ShowAd));
    TextAdSkipSwitch->SetText("跳广告:" + onOff(test && test->AutoSkipAd));
}

void PanelPopCheat::OnCoinInput(const std::string& text) {
    // Text that is not a valid number leaves the old value in place. With 500 stored, emptying the
    // field to type a new amount still leaves 500 for the coin button.
    if (auto v = ParseInt(text)) _addCoin = *v;
}

void PanelPopCheat::OnLevelInput(const std::string& text) {
    if (auto v = ParseInt(text)) _levelNumber = *v;
}

void PanelPopCheat::OnGiftRateInput(const std::string& text) {
    if (auto v = ParseInt(text)) _tRate = *v;
}

void PanelPopCheat::OnJumpSideToggle(bool on) {
    _jumpToSide = on;
}

void PanelPopCheat::OnJumpToLevel() {
    // Levels are entered counting from 1; zero and negative numbers are ignored and the panel
    // stays open.
    if (_levelNumber <= 0) return;
    // The level manager gets an index counting from 0, so level 12 is passed as 11. Widening
    // before the subtraction keeps the arithmetic in 64 bits.
    LevelManager::Instance().StartLevel(_jumpToSide ? 1 : 0, static_cast<std::int64_t>(_levelNumber) - 1);
    if (_jumpToSide) {
        // For a side jump to level 12 this gives 12 * 5 + 19 = 79. The cast comes before the
        // multiplication because a large entry times 5 would overflow 32 bits.
        std::int64_t unlock = static_cast<std::int64_t>(_levelNumber) * 5 + 19;
        // The highest normal level is only ever raised here: with 79 wanted, a stored 40 becomes
        // 79, while a stored 100 stays and SpecialLock is not touched.
        if (StatusUtil::HighestNormalLevelIndex() < unlock) {
            StatusUtil::SpecialLock(true);
            StatusUtil::HighestNormalLevelIndex(unlock);
        }
    }
    CloseSelf();
}

// Uses the same entry and the same shift to a zero-based index as OnJumpToLevel, but ignores the
// side toggle and leaves the highest normal level alone.
void PanelPopCheat::OnPlayExistLevel() {
    if (_levelNumber <= 0) return;
    LevelManager::Instance().StartExistLevel(static_cast<std::int64_t>(_levelNumber) - 1);
    CloseSelf();
}

// Whatever BindChildren fills is set to null here, so a newly bound child needs a line in both.
void PanelPopCheat::ClearUIComponents() {
    mUIData.reset();
    PopBase = nullptr;
    BtnCoin = BtnLevel = BtnExistLevel = BtnAnalytic = BtnAd = BtnLog = BtnAdSwitch = BtnGiftRate =
        BtnDeleteSave = BtnAdSkip = BtnCollection = BtnSetting = BtnPrivacy = BtnCommonPopup = nullptr;
    IFCoin = IFLevel = IFGiftRate = nullptr;
    ToggleJumpToSide = ToggleGiftProgress = nullptr;
    TextAdSwitch = TextAdSkipSwitch = nullptr;
}
