/*
 * Runs the puzzle screen: opens a level, starts its clock, guides, ads and popups, serves the
 * buttons around the board and closes the level when it is solved. OnOpen picks between a playable
 * board and the last-level screen from the stored DefaultPanel value. For a board, InitGame fixes
 * the form type, has GameManager build the tiles and then hands control to routines, event
 * handlers and button handlers. These share the level record in _data, the pause flag that gates
 * the clock, UIClickable, which gates most buttons, and _unlockPreview. Progress and item counts
 * live in StatusUtil and ItemTool, so the order in which they are read and written around a
 * level's start and finish matters.
 */
#include "puzzle/PanelGame.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "ads/GdprManager.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/TestManager.h"
#include "core/Util.h"
#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "online/PanelPopConnect.h"
#include "online/PanelPopLogin.h"
#include "online/SyncDataManager.h"
#include "online/UserInfoManager.h"
#include "progression/CollectionManager.h"
#include "progression/DailyRewardManager.h"
#include "progression/ItemTool.h"
#include "progression/PanelCollection.h"
#include "progression/PanelPopComplete.h"
#include "progression/PanelPopDailyReward.h"
#include "progression/PanelPopTheme.h"
#include "progression/ThemeManager.h"
#include "puzzle/BoardGeometry.h"
#include "puzzle/BtnGame.h"
#include "puzzle/GameManager.h"
#include "puzzle/ImgPoint.h"
#include "puzzle/ImgPreview.h"
#include "puzzle/LevelManager.h"
#include "puzzle/PanelLevel.h"
#include "puzzle/PanelPopDifSelect.h"
#include "puzzle/PanelPopNoStep.h"
#include "puzzle/PanelPopSideInfo.h"
#include "puzzle/SPHeart.h"
#include "ui/CGCoin.h"
#include "ui/MessageManager.h"
#include "ui/PanelMenu.h"
#include "ui/PanelPopCheat.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"
#include "ui/framework/UIEvents.h"
#include "ui/list/ListTemplates.h"

namespace {
// Adds a listener next to those already on the button, so wiring the same button twice would run
// its handler twice per press.
void OnClick(engine::Button* button, std::function<void()> fn) {
    button->onClick.AddListener(std::move(fn));
}
engine::Button* ButtonOf(BtnGame* b) {
    return b->Btn;
}
// The hearts of the holder: the most any side level gives.
constexpr int HeartCount = 5;
}  // namespace

// CGCoin is registered only when the registry has no entry under that name, so a registration made
// elsewhere is left standing.
void PanelGame::RegisterTemplateComponents() {
    UIPanel::Register<PanelGame>("PanelGame");
    if (!engine::ComponentRegistry::Find("CGCoin")) engine::ComponentRegistry::Register<CGCoin>("CGCoin");
    PanelPopConnect::RegisterTemplateComponents();
    PanelPopLogin::RegisterTemplateComponents();
    BtnGame::RegisterTemplateComponents();
    PanelBase::RegisterTemplateComponents();
    ImgPoint::RegisterTemplateComponents();
    ImgPreview::RegisterTemplateComponents();
    SPHeart::RegisterTemplateComponents();
    PanelPopNoStep::RegisterTemplateComponents();
    PanelPopSideInfo::RegisterTemplateComponents();
    PanelLevel::RegisterTemplateComponents();
    PanelPopDifSelect::RegisterTemplateComponents();
}

// With no panel data or no level record this is false, so callers that ask without a record take
// the normal-level path.
bool PanelGame::IsSideLevel() const {
    return _data && _data->LevelData && _data->LevelData->LevelType != GEnum::LevelType::Normal;
}

// The block under _isInit wires buttons, events and theme once per panel; the rest runs on each
// opening. The data has to be taken first, because InitGame and the captions read _data.
void PanelGame::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelGameData>(uiData);
    if (!_isInit) {
        _imgHintPoint->SetDataType(ImgPoint::SourceType::Hint);
        _imgPreviewPoint->SetDataType(ImgPoint::SourceType::Preview);
        WireButtons();
        RegisterEvents();
        InitUI();
        _isInit = true;
    }
    ShowTopBar = false;
    _rtHeartsHolder->SetActive(StatusUtil::CurrentGameMode() != 0);
    switch (static_cast<GEnum::DefaultPanel>(StatusUtil::DefaultPanel())) {
        case GEnum::DefaultPanel::Game:
            InitGame();
            break;
        case GEnum::DefaultPanel::LastLevel:
            // The tiles of an earlier board are removed before the last-level screen replaces it.
            DestroyTileViews();
            ShowLastLevel();
            _rtHeartsHolder->SetActive(false);
            break;
        case GEnum::DefaultPanel::Menu:
            break;
    }
}

void PanelGame::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase", _panelBase);
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("PanelBase/ImgBgMask", _imgBgMask);
    bind("PanelBase/ImgBaseBannerLayout", _imgBaseBannerLayout);
    bind("PanelBase/ImgBaseFooterLayoutBg", _imgBaseFooterLayoutBg);
    bind("ImgHeaderBg", _imgHeaderBg);
    bind("ImgHeaderBg/TextLevel", _textLevel);
    bind("ImgHeaderBg/ImgCoinBar/TextCoin", _textCoin);
    bind("RTBtnBg", _rtBtnBg);
    bind("RTBtnBg/BtnMenu", _btnMenu);
    bind("RTBtnBg/BtnTheme", _btnTheme);
    bind("RTBtnBg/BtnCollection", _btnCollection);
    bind("RTBtnBg/BtnPreview", _btnPreview);
    bind("RTBtnBg/BtnHint", _btnHint);
    bind("RTBtnBg/BtnPreview/ImgPreviewPoint", _imgPreviewPoint);
    bind("RTBtnBg/BtnHint/ImgHintPoint", _imgHintPoint);
    bind("RTGameBg", _rtGameBg);
    bind("RTGameBg/RTBoard", _rtBoard);
    bind("RTGameBg/RTBoard/ImgBoardShadow", _imgBoardShadow);
    bind("RTGameBg/RTBoard/ImgBoard", _imgBoard);
    bind("RTGameBg/RTBoard/RTHold/RImgBg", _rImgBg);
    bind("RTGameBg/RTBoard/RTHold/RTTile", _rtTile);
    bind("RTGameBg/ImgPreview", _imgPreview);
    bind("GuideTextBox", _guideTextBox);
    bind("RTRefresh", _rtRefresh);
    bind("RTRefresh/TextRefreshContent", _textRefreshContent);
    bind("RTRefresh/BtnRefresh", _btnRefresh);
    bind("RTRefresh/BtnRefresh/Title", _btnRefreshTitle);
    bind("RTRefresh/BtnRefreshMenu", _btnRefreshMenu);
    bind("RTRefresh/BtnRefreshMenu/Text", _btnRefreshMenuText);
    bind("RTHeartsHolder", _rtHeartsHolder);
    bind("RTChect", _rtChect);
    bind("RTChect/TextCheatDifInfo", _textCheatDifInfo);
    bind("ImgGuideBg", _imgGuideBg);
    bind("RTChect/BtnCheatHint", _btnCheatHint);
    bind("RTChect/BtnCheatSkip", _btnCheatSkip);
    bind("RTChect/BtnCheatPop", _btnCheatPop);
    bind("PanelBase/ImgBaseBoardLayout", _imgBaseBoardLayout);
    bind("GuideTextBox/TextGuide", _textGuide);
    bind("ImgGuideBg/TextSideGuideStep", _textSideGuideStep);
    bind("ImgMask", _imgMask);
    // The same object is bound a second time as a button: _imgMask fades it, _imgMaskButton takes
    // the presses on it.
    bind("ImgMask", _imgMaskButton);
    // The list gets its full size before the loop binds references to its slots; growing it during
    // the loop could move the slots and leave earlier references dangling.
    _heartList.assign(HeartCount, nullptr);
    for (int i = 0; i < HeartCount; ++i)
        bind("RTHeartsHolder/SPHeart" + std::to_string(i), _heartList[static_cast<std::size_t>(i)]);
}

// Runs once, from OnOpen's _isInit block, since OnClick adds listeners rather than replacing them.
void PanelGame::WireButtons() {
    OnClick(ButtonOf(_btnMenu), [this] { OnBtnMenu(); });
    OnClick(ButtonOf(_btnTheme), [this] { OnBtnTheme(); });
    OnClick(ButtonOf(_btnHint), [this] { OnBtnHint(); });
    OnClick(ButtonOf(_btnPreview), [this] { OnBtnPreview(); });
    OnClick(ButtonOf(_btnCollection), [] { Tarvik::OpenPanel<PanelCollection>(UILevel::Panel); });
    OnClick(_btnRefresh, [this] { OnBtnRefresh(); });
    OnClick(_btnRefreshMenu, [this] { OnBtnRefreshMenu(); });
    OnClick(_btnCheatHint, [this] {
        if (UIClickable) GameManager::Instance().Hint();
    });
    OnClick(_btnCheatSkip, [] { GameManager::Instance().Skip(); });
    OnClick(_imgMaskButton, [this] { OnImgMaskClick(); });
    OnClick(_btnCheatPop, [] { Tarvik::OpenPanel<PanelPopCheat>(UILevel::PopUI); });
}

// Each subscription id is kept in _events so that OnClose can cancel it; a new subscription has to
// be stored there too, as the handlers hold a bare pointer to the panel.
void PanelGame::RegisterEvents() {
    auto& bus = engine::EventBus::Global();
    _events.push_back(
        bus.Subscribe<GEvent_Check_Mode_Refresh>(this, [this](const auto&) { RefreshCheckMode(); }));
    _events.push_back(
        bus.Subscribe<GEvent_Cur_Using_Board_Change>(this, [this](const auto&) { RefreshBoardTheme(); }));
    _events.push_back(bus.Subscribe<GEvent_Cur_Using_PhotoFrame_Change>(
        this, [this](const auto&) { RefreshPhotoFrameTheme(); }));
    // Coins, hints and previews share this event, so both corner marks and the coin text are
    // redrawn whichever of them changed.
    _events.push_back(bus.Subscribe<GEvent_Item_Info_Update>(this, [this](const auto&) {
        _imgHintPoint->RefreshData(_unlockPreview);
        _imgPreviewPoint->RefreshData(_unlockPreview);
        RefreshCoins();
    }));
    _events.push_back(
        bus.Subscribe<GEvent_Refresh_Collection>(this, [this](const auto&) { RefreshCollection(); }));
    _events.push_back(bus.Subscribe<GEvent_Sync_Data_Success>(
        this, [this](const auto&) { _imgHintPoint->RefreshData(_unlockPreview); }));
    _events.push_back(bus.Subscribe<GEvent_Step_Refresh>(this, [this](const auto&) { OnStepRefresh(); }));
}

void PanelGame::InitUI() {
    // Has to come first: the next line passes the board's freshly set scale to the preview.
    InitBoardScale();
    _imgPreview->Init(_rtBoard->Transform().localScale.x);
    _imgPreviewPoint->RefreshData(_unlockPreview);
    _imgHintPoint->RefreshData(_unlockPreview);
    RefreshCheckMode();
    RefreshBoardTheme();
    RefreshPhotoFrameTheme();
    _btnHint->AddPressAnimatoin();
    _btnPreview->AddPressAnimatoin();
    // Cut-out textures go on this copy only, never on the template's material.
    if (BgMaskMaterial) {
        BgMaskMaterial = std::make_shared<engine::Material>(*BgMaskMaterial);
        _rImgBg->SetMaterial(BgMaskMaterial);
    } else {
        BrynLog::StaticLogError("PanelGame",
                                "the template names no BgMaskMaterial: the board shows no cut-out");
    }
    RefreshCollection();
    RefreshCoins();
}

// A template without BgMaskMaterial is accepted and leaves the field as it is, while one of the
// wrong shape fails through the context. The shader is looked up by name, and the material made
// here is later copied by InitUI.
void PanelGame::ApplyTemplate(const nlohmann::json& settings, engine::ViewContext& context) {
    UIPanel::ApplyTemplate(settings, context);
    auto it = settings.find("BgMaskMaterial");
    if (it == settings.end()) return;
    if (!it->is_object() || !it->contains("shader") || !(*it)["shader"].is_string())
        return context.Fail("BgMaskMaterial must be {\"shader\": name}");
    BgMaskMaterial =
        std::make_shared<engine::Material>(engine::Shader::Find((*it)["shader"].get<std::string>()));
}

// Writes the form ApplyTemplate reads, {"shader": name}. Textures set on the material are not
// written, since they belong to the level being played.
void PanelGame::WriteTemplate(nlohmann::json& out, const engine::ViewContext& context) const {
    UIPanel::WriteTemplate(out, context);
    if (BgMaskMaterial && BgMaskMaterial->GetShader())
        out["BgMaskMaterial"] = {{"shader", BgMaskMaterial->GetShader()->Name()}};
}

// Scales the board for the canvas resolution, or for 1080 by 1920 when there is no root or canvas
// scaler. The drag area comes from the same reference plus the position and scale of _rtGameBg, so
// a change to either has to be followed by another call.
void PanelGame::InitBoardScale() {
    auto* root = Tarvik::Root();
    engine::Vector2 reference =
        root && root->CanvasScaler ? root->GetResolution() : engine::Vector2{1080, 1920};
    float s = BoardGeometry::BoardScale(reference);
    _rtBoard->Transform().localScale = {s, s, 1};
    _tileDragCornerArray = BoardGeometry::DragArea(reference, _rtGameBg->Transform().Position(),
                                                   _rtGameBg->Transform().LossyScale());
}

void PanelGame::InitTile() {
    GameManager::Instance().InitTileViews();
}

// The order matters: the form type is needed for the cut-out name, the guide flags for the board's
// look, and the board itself for the clock and guides. A failed board ends the start here, with
// the last-level screen already shown by BuildBoard.
void PanelGame::InitGame() {
    StartCleanly();
    if (!_data->LevelData) {
        // Opened with data of another kind: nothing to play; the level flow always passes a record.
        BrynLog::StaticLogError("PanelGame", "opened without a level record");
        ShowLastLevel();
        return;
    }
    auto& level = *_data->LevelData;
    ChooseFormType(level);
    // Mends the hearts broken in an earlier game before the new board is built.
    RestoreStep();
    LevelManager::Instance().RefreshPlayingLevel(level, _data->DiffIndex);
    // Both read the level indices as they stand before the board is built.
    _guideLevel = IsGuideLevel();
    bool sideGuide = IsSideGuideLevel();
    if (!BuildBoard(level)) return;
    // SetSideMode first waits for the end of the frame, so it sees the GuideState that ChooseGuide
    // sets a few lines further down.
    if (IsSideLevel()) StartRoutine(SetSideMode());
    StartClock();
    ChooseGuide(level, sideGuide);
    StartLevelAds();
    LogStageStart(level);
    StartRoutine(StartOfLevelPopups());
    // The info panel for a new side level opens only on the furthest side level, not when an older
    // one is replayed.
    if (IsSideLevel() && StatusUtil::NewSide() &&
        StatusUtil::CurrentSpecialLevelIndex() == StatusUtil::HighestSpecialLevelIndex())
        Tarvik::OpenPanel<PanelPopSideInfo>(UILevel::Panel);
    ShowCheatDifficulty();
}

// Drops what the previous level left behind: cut-out, timer, hint count and hidden board.
// DefaultPanel is set to Game here because RefreshCaption reads it to choose whose number to show.
void PanelGame::StartCleanly() {
    ReleaseRes();
    // The board may still be hidden by ShowLastLevel or by the delayed step at the end of
    // GameCompleta.
    _rtBoard->SetActive(true);
    _gameTimer = 0;
    _useHintCount = 0;
    StatusUtil::StartGameCount(StatusUtil::StartGameCount() + 1);
    StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::Game));
    InitPreview();
    StatusUtil::HintUse(0);
}

// Writes the form into the level record itself, where RefreshLevelUI reads it. A side level takes
// it from the number between the first two underscores of its level name: "L_3_1" has underscores
// at 1 and 3, so the text "3" gives form 3. A normal level with a form of its own keeps it.
void PanelGame::ChooseFormType(LevelData& level) const {
    if (IsSideLevel()) {
        const auto& entry = GameConfig::GetSideModeStuct(level.Index);
        auto first = entry.UsingLevelName.find('_');
        // With no underscore, first is npos and first + 1 wraps to 0, so this search fails as well
        // and form stays 0.
        auto second = entry.UsingLevelName.find('_', first + 1);
        int form = 0;
        if (first != std::string::npos && second != std::string::npos) {
            try {
                // std::stoi reads leading digits and ignores what follows; text without digits or
                // a number too large for int throws, and both cases end in form 0.
                form = std::stoi(entry.UsingLevelName.substr(first + 1, second - first - 1));
            } catch (const std::exception&) {
                form = 0;  // "L_G_1": not a number
            }
        }
        level.FormType = static_cast<GEnum::FormType>(form);
    } else if (level.FormType == GEnum::FormType::Defalut) {
        const auto& forms = GameConfig::DefaultFormTypeArray;
        // The default forms repeat by level index: with four forms in the array, level index 6
        // would take entry 6 % 4 = 2. The array must not be empty.
        level.FormType = forms[static_cast<std::size_t>(level.Index) % forms.size()];
    }
}

// True for the furthest normal level at difficulty 0 while its index is below the number of guide
// names; with three names that means indices 0 to 2. A replay of an older level is not guided.
// Passing the index check is also what makes the lookup in GuideLevelBgName valid in
// RefreshLevelUI.
bool PanelGame::IsGuideLevel() const {
    return !IsSideLevel() && StatusUtil::CurrentNormalLevelIndex() == StatusUtil::HighestNormalLevelIndex() &&
           StatusUtil::CurrentNormalLevelIndex() <
               static_cast<std::int64_t>(GameConfig::GuideLevelBgName.size()) &&
           _data->DiffIndex == 0;
}

// The side tutorial belongs to the first side level and runs while the stored guide state is below
// 10.
bool PanelGame::IsSideGuideLevel() const {
    return IsSideLevel() && StatusUtil::CurrentSpecialLevelIndex() == 0 &&
           StatusUtil::SideLevelGuideState() < 10;
}

// Returns false when GameManager refuses the level; the panel has then switched to the last-level
// screen and the caller must not start clock, guides or logging.
bool PanelGame::BuildBoard(const LevelData& level) {
    std::string error;
    if (!GameManager::Instance().InitGame(this, _data, &error)) {
        BrynLog::StaticLogError("PanelGame", "level {0} cannot be played: {1}", level.Index, error);
        // Set before ShowLastLevel, whose caption depends on this state: it then shows the stored
        // current normal level instead of the number of the record that failed.
        StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
        DestroyTileViews();
        ShowLastLevel();
        return false;
    }
    InitTile();
    RefreshLevelUI();
    return true;
}

// A board that is already complete gets no clock.
void PanelGame::StartClock() {
    // The clock runs from the first tile press.
    if (!GameManager::Instance().CheckComplete(nullptr)) InitTimer();
    // InitTimer clears the pause flag, so pausing has to come after it.
    PauseGame();
}

// Hides what an earlier guide may have left, then picks one of three states. The hand guide runs
// on level index 0 alone, although further levels may count as guide levels for their cut-out.
// GuideState is set before the animation calls, which go on into GameManager, and SetSideMode
// reads it at the end of the frame.
void PanelGame::ChooseGuide(const LevelData& level, bool sideGuide) {
    auto& board = GameManager::Instance();
    _imgMask->GetObject()->SetActive(false);
    _imgGuideBg->SetActive(false);
    UIClickable = true;
    if (_guideLevel && level.Index == 0) {
        board.GuideState = GEnum::GuideState::Base;
        InitGuideAnimation();
    } else if (sideGuide) {
        board.GuideState = GEnum::GuideState::Heart;
        InitGuideAnimation(0);
    } else {
        // An unguided level also removes the hand that a guided one may have left on the board.
        board.GuideState = GEnum::GuideState::None;
        DestoryGuideAnimation();
    }
}

void PanelGame::StartLevelAds() {
    AdManager::Instance().LoadAllAds();
    AdManager::Instance().ShowBanner();
}

// The level is logged by its zero-based index, with level_type 2 for side levels and 1 for normal
// ones, the same values GameCompleta sends, so start and end events can be matched.
void PanelGame::LogStageStart(const LevelData& level) {
    ParamMap start;
    start.Add("id", ParamValue(level.ID));
    start.Add("difficulty", ParamValue(_data->DiffIndex));
    start.Add("level", ParamValue(static_cast<std::int64_t>(level.Index)));
    start.Add("level_type", ParamValue(level.LevelType != GEnum::LevelType::Normal ? 2 : 1));
    AnalyticService::Instance().LogEvent("stage_start", start);
    StatusUtil::lt_lv_count(StatusUtil::lt_lv_count() + 1);
    UserInfoManager::Instance().UpdateUserProperties();
}

void PanelGame::ShowCheatDifficulty() {
    // Test builds name the difficulty.
    if (TestManager::IsTestBuild() && !IsSideLevel()) {
        static const char* names[] = {"Normal", "Hard", "Expert"};
        // The clamp keeps the lookup inside the three names: a DiffIndex of 5 shows "Expert", and
        // -1 shows "Normal".
        _textCheatDifInfo->SetText(names[std::clamp(_data->DiffIndex, 0, 2)]);
    }
}

// The clock is stopped and the game saved before the popup opens, so time spent in it is not
// counted.
void PanelGame::OnBtnTheme() {
    if (!UIClickable) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    PauseGame();
    SaveGame();
    Tarvik::OpenPanel<PanelPopTheme>(UILevel::PopUI);
}

// Runs the start-of-level steps one after another: frame reward, daily reward, consent check. Each
// wait holds back the next step until the one before has reported back or been closed.
engine::Routine PanelGame::StartOfLevelPopups() {
    AdManager::Instance().CheckGDPR();
    // Awaitables are named locals outside any branch: the compiler mishandles temporaries there.
    auto reward = ThemeManager::Instance().GetPhotoFrameRewardByLevel(
        static_cast<std::int32_t>(StatusUtil::CurrentNormalLevelIndex()));
    // Starts as true when there is no reward, so the wait below passes at once. The flag is shared
    // with the callback, which keeps it valid even if the callback runs after this routine has
    // gone.
    auto granted = std::make_shared<bool>(reward == nullptr);
    if (reward) {
        ItemTool::AddItem(reward, true, [granted] { *granted = true; });
        AnalyticService::Instance().LogEvent("newuser_award_claim", "rewardtype",
                                             ParamValue(std::string(ItemTypeName(reward->ItemType))));
    }
    engine::WaitUntil rewardGranted{[granted] { return *granted; }};
    co_await rewardGranted;
    co_await DailyRewardStep();
    auto checked = std::make_shared<bool>(false);
    GdprManager::Instance().CheckForGDPR([checked] { *checked = true; });
    engine::WaitUntil called{[checked] { return *checked; }};
    co_await called;
}

// Shows the daily reward and finishes when its popup is gone; with nothing to claim it ends at
// once and the caller goes on.
engine::Routine PanelGame::DailyRewardStep() {
    auto& daily = DailyRewardManager::Instance();
    if (!daily.CanReward()) co_return;
    auto data = std::make_shared<PanelPopDailyRewardData>();
    data->ListDailyRewardData = daily.GetDailyRewadData();
    std::int32_t day = 0;
    data->CurRewardItem = daily.GetReward(day);
    Tarvik::OpenPanel<PanelPopDailyReward>(UILevel::PopUI, data);
    // Comes after the popup's data has been gathered, so that data is read from the state before
    // the claim.
    daily.Reward();
    AnalyticService::Instance().LogEvent("daily_login_claim", "daynum", ParamValue(day));
    // Polls for the panel itself rather than a callback, so the wait ends however the popup was
    // closed.
    engine::WaitUntil closed{[] { return Tarvik::GetPanel<PanelPopDailyReward>() == nullptr; }};
    co_await closed;
}

// Undoes what ShowLastLevel hid, then loads the cut-out that shapes the picture. It needs the form
// type and _guideLevel to be settled, and a level record to be present.
void PanelGame::RefreshLevelUI() {
    _rtBtnBg->SetActive(true);
    _btnHint->GetObject()->SetActive(true);
    _btnPreview->GetObject()->SetActive(true);
    _guideTextBox->SetActive(false);
    _rImgBg->SetTexture(_data->Texture);
    RefreshCaption();
    _rtGameBg->SetActive(true);
    _rtRefresh->SetActive(false);
    _imgBgMask->SetActive(false);
    // White leaves the picture's colours as they are and removes the grey tint set by
    // ShowLastLevel.
    _rImgBg->SetColor(engine::Color::White());

    const auto& level = *_data->LevelData;
    std::string cutout;
    if (!IsSideLevel()) {
        // Form 3 at difficulty 1 gives "L_3_1_Bg". A guide level uses its own name from the list
        // with "_Bg" added, and a side level named "L_3_1" arrives at "L_3_1_Bg" too.
        cutout = _guideLevel
                     ? engine::Format("{0}_Bg",
                                      GameConfig::GuideLevelBgName[static_cast<std::size_t>(level.Index)])
                     : engine::Format("L_{0}_{1}_Bg", static_cast<int>(level.FormType), _data->DiffIndex);
        StatusUtil::CurrentGameMode(0);
    } else {
        const auto& entry = GameConfig::GetSideModeStuct(level.Index);
        cutout = entry.UsingLevelName + "_Bg";
        // SetSideMode reads this value at the end of the frame and goes on only when it is 1.
        StatusUtil::CurrentGameMode(entry.GameMode);
    }
    std::string error;
    auto sprite = Loader().LoadSprite(cutout, &error);
    // A cut-out that fails to load leaves a null texture, which is logged and still passed to the
    // material, so the previous level's shape does not stay on the board.
    _bgMaskTexture = sprite ? sprite->GetTexture() : nullptr;
    if (!_bgMaskTexture) BrynLog::StaticLogError("PanelGame", "cut-out {0}: {1}", cutout, error);
    _bgMaskName = cutout;
    if (_bgMaskTexture) _bgMaskTexture->SetName(cutout);
    if (BgMaskMaterial) BgMaskMaterial->SetTexture("_CutoutTex", _bgMaskTexture);
    _imgPreview->Refresh(_data->Texture);
}

// Serves two cases: there is no further level, or the current one could not be shown. The board
// makes way for the refresh box, and OnLanguageChange picks the text that fits.
void PanelGame::ShowLastLevel() {
    _btnHint->GetObject()->SetActive(false);
    _btnPreview->GetObject()->SetActive(false);
    _imgPreview->GetObject()->SetActive(false);
    _rtRefresh->SetActive(true);
    _rtBoard->SetActive(false);
    if (BgMaskMaterial) {
        // A white sprite takes the place of the level's cut-out; if it cannot be loaded the slot
        // is emptied.
        auto white = Loader().LoadSprite("ic_point_white");
        BgMaskMaterial->SetTexture("_CutoutTex", white ? white->GetTexture() : nullptr);
    }
    _rImgBg->SetColor(Util::ColorHtmlString("e3e2ec", 1));
    RefreshCaption();
    // The handler ignores its argument, so it can be called directly to fill in the texts of the
    // refresh box.
    OnLanguageChange(nullptr);
}

// Indices count from 0 and captions from 1, so index 0 reads as level 1. In the last-level state,
// or without a record, the stored current normal level is shown.
void PanelGame::RefreshCaption() {
    if (!_textLevel) return;
    auto& lang = LanguageService::Instance();
    bool lastLevel = StatusUtil::DefaultPanel() == static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel);
    if (!lastLevel && _data && _data->LevelData)
        _textLevel->SetText(engine::Format(lang.GetText(IsSideLevel() ? "side_level_title" : "common_Level"),
                                           _data->LevelData->Index + 1));
    else
        _textLevel->SetText(
            engine::Format(lang.GetText("common_Level"), StatusUtil::CurrentNormalLevelIndex() + 1));
}

bool PanelGame::CurrentLevelKnown() {
    // The last-level state with the current level in the catalogue means its picture could not be had.
    auto& levels = LevelManager::Instance();
    // Side levels and normal levels have separate catalogues and separate current indices; the
    // game mode decides which pair is compared.
    if (StatusUtil::CurrentGameMode() != 0)
        return levels.SideLevelDataDic().count(StatusUtil::CurrentSpecialLevelIndex()) > 0;
    return levels.NormalLevelDataDic().count(StatusUtil::CurrentNormalLevelIndex()) > 0;
}

void PanelGame::RefreshCoins() {
    _textCoin->SetText(std::to_string(ItemTool::GetItemCount(GEnum::ItemType::Coin)));
}

void PanelGame::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    RefreshCaption();
    // A level found in the catalogue gets the network text, an unknown one the text for having
    // reached the last level.
    _textRefreshContent->SetText(
        lang.GetText(CurrentLevelKnown() ? "net_failed_content" : "last_level_content"));
    _btnRefreshTitle->SetText(lang.GetText("common_refresh"));
    _btnRefreshMenuText->SetText(lang.GetText("last_level_menu"));
}

void PanelGame::RefreshCheckMode() {
    _rtChect->SetActive(TestManager::IsTestBuild() || GameConfig::CheatMode);
}

// The board's colour type goes with its background, so header, caption and buttons are recoloured
// along with the sprite.
void PanelGame::RefreshBoardTheme() {
    auto& themes = ThemeManager::Instance();
    _imgBaseBg->SetSprite(themes.GetCurUsingBoardSprite());
    RefreshColorType(static_cast<GEnum::ColorType>(themes.GetCurUsingBoardColorType()));
    themes.CleanRes(GEnum::ItemType::Theme_Background);
}

void PanelGame::RefreshPhotoFrameTheme() {
    auto& themes = ThemeManager::Instance();
    _imgBoard->SetSprite(themes.GetCurUsingPhotoFrameSprite());
    _imgBoardShadow->SetActive(themes.IsShowPhotoShadow());
    themes.CleanRes(GEnum::ItemType::Theme_PhotoFrame);
}

// Menu, theme and hint buttons get the matching background sprite; the preview button is only told
// the colour type. The header is black at 0.6 opacity on dark boards and solid white on others.
void PanelGame::RefreshColorType(GEnum::ColorType colorType) {
    bool dark = colorType == GEnum::ColorType::Dark;
    auto bg = engine::Resources::LoadSprite(dark ? "ic_bg_dark" : "ic_bg_light");
    for (BtnGame* b : {_btnMenu, _btnTheme, _btnHint})
        if (b && b->Btn)
            if (auto* im = b->GetComponent<engine::Image>()) im->SetSprite(bg);
    engine::Color panel = dark ? engine::Color{0, 0, 0, 0.6f} : engine::Color{1, 1, 1, 1};
    _imgHeaderBg->SetColor(panel);
    // The banner and footer bands stay clear while no banner is shown.
    _textLevel->SetColor(dark ? engine::Color::White() : Util::ColorHtmlString("3B2C5E", 1));
    for (BtnGame* b : {_btnMenu, _btnTheme, _btnHint, _btnPreview})
        if (b) b->RefreshColorType(colorType);
}

void PanelGame::InitPreview() {
    if (!_btnPreview || !_btnPreview->GetObject()->ActiveSelf()) return;
    int id = _data && _data->LevelData ? _data->LevelData->ID : 0;
    // The unlock belongs to one level ID: with 1204 stored, opening 1204 again keeps the preview,
    // while opening 1205 locks it and clears the stored ID. ID 0 stands for no record and does not
    // count as unlocked.
    _unlockPreview = StatusUtil::UnlockPreviewLevelID() == id && id != 0;
    if (!_unlockPreview) StatusUtil::UnlockPreviewLevelID(0);
    _imgPreview->GetObject()->SetActive(_unlockPreview);
    _imgPreviewPoint->RefreshData(_unlockPreview);
}

// Called once a preview has been paid for. Storing the level ID lets InitPreview recognise the
// unlock when the same level is opened again.
void PanelGame::UnlockPreview() {
    UserInfoManager::Instance().AddPreviewValue();
    _unlockPreview = true;
    if (_data && _data->LevelData) StatusUtil::UnlockPreviewLevelID(_data->LevelData->ID);
    _imgPreview->Toggle();
    _imgPreviewPoint->RefreshData(_unlockPreview);
}

// Also serves to resume: the pause flag is cleared on each call, but the routine is started just
// once, because a second one would count two seconds for each that passes.
void PanelGame::InitTimer() {
    _gamePause = false;
    if (_timerStarted) return;
    _timerStarted = true;
    // A tick counts the second that has just passed, so the first one comes a second after the start: the
    // level start pauses the clock in the same frame, and no second is counted before the first press.
    auto clock = [](PanelGame* self) -> engine::Routine {
        for (;;) {
            co_await engine::WaitSeconds{1};
            self->TimerTick();
        }
    };
    // The panel is passed as a parameter because a coroutine copies its parameters into its own
    // frame; a capture would live in the lambda object, which is gone when InitTimer returns.
    StartRoutine(clock(this));
}

// Paused seconds are neither counted nor saved. The count goes up before the test, so with an
// interval of 30 the saves fall on 30, 60 and so on, not on 0. AutoSaveSecond must not be zero.
void PanelGame::TimerTick() {
    if (_gamePause) return;
    _gameTimer += 1;
    if (static_cast<long long>(_gameTimer) % GameConfig::AutoSaveSecond == 0) SaveGame();
}

void PanelGame::SaveGame() {
    GameManager::Instance().SaveGame();
}

void PanelGame::OnBtnMenu() {
    if (!UIClickable) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    PauseGame();
    SaveGame();
    Tarvik::OpenPanel<PanelMenu>(UILevel::PopUI);
}

void PanelGame::OnBtnRefreshMenu() {
    if (!UIClickable) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    PauseGame();
    SaveGame();
    auto data = std::make_shared<PanelLevelData>();
    data->TargetLevelIndex = -1;
    data->HaveBtnClose = true;
    data->InLevelPage = false;
    Tarvik::OpenPanel<PanelLevel>(UILevel::PopUI, data);
}

// One press can go three ways: buy a hint with coins and place it, offer a rewarded video when no
// hint is left, or place one from stock. A hint is taken from stock only after GameManager has
// placed it.
void PanelGame::OnBtnHint() {
    if (!UIClickable || !_imgHintPoint) return;
    // Blocks the button for half a second, so a quick double press does not spend twice.
    LockOut(ButtonOf(_btnHint), 0.5);
    // Coins are asked for only while the corner shows a price. A successful purchase raises the
    // stock to at least one, so the same press goes on to place the hint; a failed one falls
    // through to the video branch.
    if (_imgHintPoint->CornerType() == ImgPoint::PointType::Price &&
        ItemTool::UseItemCount(GEnum::ItemType::Coin, GameConfig::HintPrice)) {
        ItemTool::AddHint(1);
        AnalyticService::Instance().LogEvent("hint_get_coins_cli");
    }
    if (ItemTool::GetItemCount(GEnum::ItemType::Hint) <= 0) {
        SoundUtil::PlaySound(SoundConfig::Eff_Click);
        auto& ads = AdManager::Instance();
        if (!ads.RewardedVideoLoaded()) {
            MessageManager::ShowToast(LanguageService::Instance().GetText("toast_video_preparing"), 1);
            return;
        }
        if (auto event = GAnalyticKey::RewardedLog(RewardedVideoType::Hint, AdStatus::Click); !event.empty())
            AnalyticService::Instance().LogEvent(event);
        AnalyticService::Instance().LogEvent(GAnalyticKey::Ad_rewarded_video_click);
        auto life = LifeOf();
        // The video may end after the panel has gone. The hint is earned either way, since
        // ItemTool does not need the panel; only the corner mark does. The hint is added to the
        // stock, not placed, so the player presses again to use it.
        ads.ShowRewardVideo(RewardedVideoType::Hint, [this, life](bool earned) {
            if (earned) {
                ItemTool::AddHint(1);
                AnalyticService::Instance().LogEvent("hint_get_rv_cli");
            }
            if (!life.expired()) _imgHintPoint->RefreshData(_unlockPreview);
        });
        return;
    }
    SoundUtil::PlaySound(SoundConfig::EFF_Hint);
    auto& board = GameManager::Instance();
    // A board whose misplaced tiles are all locked takes nothing for a hint that placed nothing.
    if (!board.Hint()) return;
    ItemTool::UseItemCount(GEnum::ItemType::Hint, 1);
    _imgHintPoint->RefreshData(_unlockPreview);
    ++_useHintCount;
    ParamMap p;
    // Read after the hint was placed, so the count is the one the board has with that hint.
    p.Add("donepice", ParamValue(board.FinishTileCount()));
    p.Add("time_lv", ParamValue(_gameTimer));
    AnalyticService::Instance().LogEvent("hint_use", p);
}

// A locked preview is paid for by coins or from stock and then opened; an unlocked one is simply
// shown or hidden.
void PanelGame::OnBtnPreview() {
    if (!UIClickable || !_imgPreviewPoint) return;
    LockOut(ButtonOf(_btnPreview), 0.5);
    _imgPreview->Transform().SetPosition(_imgPreview->InParentRect({1e6f, 1e6f, 0}));
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    if (_imgPreviewPoint->CornerType() == ImgPoint::PointType::Price &&
        ItemTool::UseItemCount(GEnum::ItemType::Coin, GameConfig::PreviewPrice))
        ItemTool::AddPreview(1, false);
    // The corner type is read afresh, so a purchase that changed it to Count is spent in the same
    // press.
    switch (_imgPreviewPoint->CornerType()) {
        case ImgPoint::PointType::Count:
            if (ItemTool::UseItemCount(GEnum::ItemType::Preview, 1)) UnlockPreview();
            break;
        case ImgPoint::PointType::Free:
            _imgPreview->Toggle();
            // Counted when the toggle has shown the picture, not when it has hidden it.
            if (_imgPreview->GetObject()->ActiveSelf()) UserInfoManager::Instance().AddPreviewValue();
            break;
        default:
            break;
    }
}

// Asks LevelManager for new level data, with 1 for side levels and 0 for normal ones; the
// one-second lock keeps repeated presses from sending a request each time.
void PanelGame::OnBtnRefresh() {
    if (!UIClickable || !_btnRefresh) return;
    LockOut(_btnRefresh, 1.0);
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    LevelManager::Instance().UpdateLevelData(StatusUtil::CurrentGameMode() != 0 ? 1 : 0, true, nullptr);
}

void PanelGame::LockOut(engine::Button* button, double seconds) {
    if (!button) return;
    button->SetInteractable(false);
    // The button can be destroyed before the delay ends, so its life token is checked before it is
    // switched on again.
    auto life = button->LifeOf();
    Delay(seconds, [button, life] {
        if (!life.expired()) button->SetInteractable(true);
    });
}

// Does nothing while the popup is already open, so repeated calls do not stack it. The hearts are
// mended only if the player chose to go on and the panel still exists at that moment.
void PanelGame::ShowOutOfSteps() {
    if (Tarvik::GetPanel<PanelPopNoStep>()) return;
    auto data = std::make_shared<PanelPopNoStepData>();
    data->data = _data ? _data->LevelData : nullptr;
    auto life = LifeOf();
    data->closeCallBack = [this, life](bool continued) {
        if (continued && !life.expired()) RestoreStep();
    };
    Tarvik::OpenPanel<PanelPopNoStep>(UILevel::PopUI, data);
}

// With maxHeart 3, hearts 0 to 2 are shown and 3 and 4 are hidden and marked broken. A value above
// the list's size simply shows the full row.
void PanelGame::InitHearts(int maxHeart) {
    for (std::size_t i = 0; i < _heartList.size(); ++i) {
        const bool used = static_cast<int>(i) < maxHeart;
        _heartList[i]->GetObject()->SetActive(used);
        if (!used) _heartList[i]->SetBroken(true);
    }
}

void PanelGame::RestoreStep() {
    for (SPHeart* heart : _heartList) heart->Restore();
}

// Breaks the shown hearts whose index is at or above the number left: with three shown and two
// left, heart 2 breaks. Nothing happens while the holder is hidden or the game is paused.
void PanelGame::OnStepRefresh() {
    if (!_rtHeartsHolder->ActiveInHierarchy() || _gamePause) return;
    const int left = GameManager::Instance().HeartLeft();
    for (std::size_t i = 0; i < _heartList.size(); ++i) {
        SPHeart* heart = _heartList[i];
        if (static_cast<int>(i) < left || !heart->GetObject()->ActiveSelf()) continue;
        // One sound for every heart above the count, broken already or not.
        SoundUtil::PlaySound("effect_heart_break");
        heart->Break();
    }
}

void PanelGame::InitGuideAnimation() {
    _rtBtnBg->SetActive(false);
    _btnHint->GetObject()->SetActive(false);
    // Passing the caption's present parent keeps it where it is; the call then just brings it to
    // the front and sets its text.
    ShowSideCaption(_imgGuideBg->Parent(), LanguageService::Instance().GetText("guide_drag_pieces"));
    MakeGuideHand();
    GameManager::Instance().RefreshGuideAnimatoin();
}

void PanelGame::InitGuideAnimation(int sideState) {
    _rtBtnBg->SetActive(false);
    _btnHint->GetObject()->SetActive(false);
    MakeGuideHand();
    GameManager::Instance().RefreshSideGuideState(sideState);
}

// Keeps a hand that is already there, so restarting a guide does not add a second one. If loading
// fails the handle stays empty and the next guide tries again.
void PanelGame::MakeGuideHand() {
    if (_guideHandRT) return;
    std::string error;
    engine::Object* hand = Loader().Instantiate("imgguidehand", _rtBoard, &error);
    if (!hand) {
        BrynLog::StaticLogError("PanelGame", "no tutorial hand: {0}", error);
        return;
    }
    auto& rt = hand->Transform();
    rt.anchoredPosition = {0, 0};
    rt.localScale = {1, 1, 1};
    rt.localRotationZ = 0;
    _guideHandRT.Reset(hand);
}

void PanelGame::DestoryGuideAnimation() {
    engine::Object* hand = _guideHandRT.Get();
    if (!hand) return;
    // Tweens on the hand are stopped before it is destroyed, as they would otherwise go on writing
    // to its transform.
    engine::Tweens::KillTarget(&hand->Transform());
    engine::World::Current().Destroy(hand);
    _guideHandRT.Reset();
}

void PanelGame::HideGuideCaption() {
    _imgGuideBg->SetActive(false);
}

// The caption is one shared object moved between parents; as last sibling it is drawn over the
// others under the same parent.
void PanelGame::ShowSideCaption(engine::Object* parent, const std::string& text) {
    if (_imgGuideBg->Parent() != parent) _imgGuideBg->SetParent(parent, true);
    _imgGuideBg->SetAsLastSibling();
    _textSideGuideStep->SetText(text);
    _imgGuideBg->SetActive(true);
}

void PanelGame::OnImgMaskClick() {
    // Step 0 keeps the mask button off until its fade has finished, so presses during the fade do
    // not move the guide on.
    if (_imgMaskButton->IsInteractable()) GameManager::Instance().RefreshSideGuideState(-1);
}

// Step 0 dims the screen and lifts the hearts above the dimming, step 1 clears that away, step 2
// explains the grey tiles and step 3 gives control back. Other values change nothing.
void PanelGame::SideGuideStep(int state) {
    auto& lang = LanguageService::Instance();
    switch (state) {
        case 0: {
            engine::Object* mask = _imgMask->GetObject();
            mask->SetActive(true);
            _imgMaskButton->SetInteractable(false);
            _imgMask->SetAlpha(0);
            // Built now and captured by value, because the fade's callback runs after this
            // function has returned.
            const std::string caption =
                engine::Format(lang.GetText("side_guide_step"), StatusUtil::MaxHeart());
            auto life = LifeOf();
            engine::Tweens::Fade(*_imgMask, 0.7f, 1.0)
                .SetId(GetObject()->Name())
                .OnComplete([this, life, caption] {
                    if (life.expired()) return;
                    engine::Object* mask = _imgMask->GetObject();
                    if (!_heartsOverMask) {
                        // A copy of the hearts is placed under the mask object at the position of
                        // the real ones, so they look undimmed and in place. The handle check
                        // prevents a second copy when the step runs again.
                        engine::Object* copy = ListTemplates::Copy(_rtHeartsHolder, mask);
                        if (copy) copy->Transform().SetPosition(_rtHeartsHolder->Transform().Position());
                        _heartsOverMask.Reset(copy);
                    }
                    _imgMaskButton->SetInteractable(true);
                    ShowSideCaption(mask, caption);
                });
            break;
        }
        case 1:
            if (_heartsOverMask) engine::World::Current().Destroy(_heartsOverMask.Get());
            // Clearing the handle lets a later step 0 make a new copy.
            _heartsOverMask.Reset();
            _imgMask->GetObject()->SetActive(false);
            _imgGuideBg->SetActive(false);
            break;
        case 2:
            ShowSideCaption(_imgBaseBoardLayout, lang.GetText("side_guide_gray"));
            break;
        case 3:
            _imgGuideBg->SetActive(false);
            _guideTextBox->SetActive(false);
            // Ends the lock that SetSideMode put on the buttons for the tutorial.
            UIClickable = true;
            break;
        default:
            break;
    }
}

// Returns a new texture, or null when there is no picture or the blur gives nothing; SetSideMode
// passes either result on to GameManager.
std::shared_ptr<engine::Texture> PanelGame::BlurredPicture() const {
    if (!_data || !_data->Texture) return nullptr;
    const engine::Bitmap& pixels = _data->Texture->Pixels();
    PixelImage picture{pixels.Width(), pixels.Height(), pixels.Data()};
    PixelImage blurred = Util::BlurTexture(picture, _rImgBg->Transform().GetRect(), 1, 15, 100);
    if (blurred.Empty()) return nullptr;
    return std::make_shared<engine::Texture>(
        engine::Bitmap::FromRgba(blurred.width, blurred.height, std::move(blurred.rgba)), "BlurredPicture");
}

// Covers the special tiles of a side level in game mode 1. Waiting for the end of the frame lets
// InitGame finish first, so GuideState is known.
engine::Routine PanelGame::SetSideMode() {
    co_await engine::EndOfFrame{};
    // The data is checked again after the wait, because ClearUIComponents may have dropped it in
    // the meantime.
    if (StatusUtil::CurrentGameMode() != 1 || !_data || !_data->LevelData) co_return;
    auto& board = GameManager::Instance();
    const bool tutorial = board.GuideState == GEnum::GuideState::Heart;
    // Must follow ChooseGuide, which sets this to true; the buttons stay locked until step 3 of
    // the side guide.
    if (tutorial) UIClickable = false;
    const int count = GameConfig::GetSideModeStuct(_data->LevelData->Index).SpecialTileCount;
    board.HideSideTiles(BlurredPicture(), count, tutorial);
}

// The material and the panel both hold the cut-out, so both references are dropped to let the
// texture go.
void PanelGame::ReleaseRes() {
    if (BgMaskMaterial) BgMaskMaterial->SetTexture("_CutoutTex", nullptr);
    _bgMaskTexture.reset();
    _bgMaskName.clear();
}

void PanelGame::DestroyTileViews() {
    if (!_rtTile) return;
    for (auto* child : _rtTile->Children()) engine::World::Current().Destroy(child);
}

// Closes a solved level. The clock stops first so the logged time is final, the statistics are
// collected before their counters are reset, and the highest level is read before LevelManager
// refreshes it. A level record must be present.
void PanelGame::GameCompleta() {
    ReleaseRes();
    Tarvik::SetPointEnable(false);
    PauseGame();
    StatusUtil::FinishGameCount(StatusUtil::FinishGameCount() + 1);

    // Counts from 1: index 0 gives 1. The event is sent for 1 to 15, for 20, 30 and so on up to
    // 100, and for 120, 140 and 200.
    std::int64_t n = StatusUtil::HighestNormalLevelIndex() + 1;
    if (n < 16 || (n >= 16 && n <= 100 && n % 10 == 0) || n == 120 || n == 140 || n == 200)
        AnalyticService::Instance().LogEvent(engine::Format("stage_end_{0}", n));

    // Worked out before the highest level is refreshed, since afterwards the finished level may no
    // longer count as the newest. The result also goes to the completion popup.
    bool newestSide = IsSideLevel() &&
                      StatusUtil::CurrentSpecialLevelIndex() >= StatusUtil::HighestSpecialLevelIndex() &&
                      StatusUtil::SpecialLock();
    if (newestSide) StatusUtil::CompletedSideLevelProgress(StatusUtil::CompletedSideLevelProgress() + 1);

    const auto& level = *_data->LevelData;
    ParamMap end;
    end.Add("id", ParamValue(level.ID));
    end.Add("difficulty", ParamValue(_data->DiffIndex));
    end.Add("time", ParamValue(_gameTimer));
    end.Add("theme_frame", ParamValue(StatusUtil::CurUsingPhotoFrameId()));
    end.Add("theme_bg", ParamValue(StatusUtil::CurUsingBoardId()));
    end.Add("theme_effe", ParamValue(StatusUtil::CurUsingEfxId()));
    end.Add("hint_amount", ParamValue(_useHintCount));
    end.Add("level", ParamValue(static_cast<std::int64_t>(level.Index)));
    end.Add("level_type", ParamValue(level.LevelType != GEnum::LevelType::Normal ? 2 : 1));
    end.Add("step_left", ParamValue(GameManager::Instance().HeartLeft()));
    // These counters are copied into the event here, as they are set back to 0 below for the next
    // level.
    end.Add("step_add_times", ParamValue(StatusUtil::StepAddTimes()));
    end.Add("step_add_retry_times", ParamValue(StatusUtil::StepAddRetryTimes()));

    StartRoutine(LevelManager::Instance().RefreshHighestLevel_New());
    DestoryGuideAnimation();
    OpenComplete(newestSide);

    auto life = LifeOf();
    // The board stays for 0.6 seconds, longer than the popup's own delay of 0.3, so the picture
    // does not vanish before the popup takes over.
    Delay(0.6, [this, life] {
        if (!life.expired()) _rtBoard->SetActive(false);
    });
    AnalyticService::Instance().LogEvent("stage_end", end);
    StatusUtil::StepAddTimes(0);
    StatusUtil::StepAddRetryTimes(0);
    UserInfoManager::Instance().AddCompleteLevelCpl(_data->DiffIndex);
    // Progress is uploaded only for a logged-in account, after the local counters have been
    // brought up to date.
    if (SyncDataManager::Instance().GetCurLoginedAccountType() != SyncDataManager::AccountType::None)
        SyncDataManager::Instance().UploadLocalDataToServer();
}

void PanelGame::OpenComplete(bool newestSide) {
    auto data = std::make_shared<PanelPopCompleteData>();
    data->Texture = _data->Texture;
    // Scale and position are those of the board, so the popup can place its picture where the
    // finished puzzle stands.
    data->TextureScale = {_rtBoard->Transform().localScale.x, _rtBoard->Transform().localScale.y};
    data->TexturePosition = _rtBoard->Transform().Position();
    data->LevelData = _data->LevelData;
    data->DiffIndex = _data->DiffIndex;
    data->Delay = 0.3f;
    // Uses the flag stored by InitGame; asking IsGuideLevel now could give another answer once the
    // highest level has moved on.
    data->FirstGuideLevel = _guideLevel && _data->LevelData->Index == 0;
    data->Side = IsSideLevel();
    data->NewestSideLevel = newestSide;
    Tarvik::OpenPanel<PanelPopComplete>(UILevel::PopUI, data);
}

// The button stays hidden until at least one collection has been unlocked; the red dot marks those
// not yet looked at.
void PanelGame::RefreshCollection() {
    _btnCollection->GetObject()->SetActive(!StatusUtil::UnlockCollectionID().empty());
    _btnCollection->IsShowRedDot(CollectionManager::HaveCollectionUnseen());
}

// Stops the tweens tagged with the panel's name and cancels the event subscriptions, whose
// handlers would otherwise call into a closed panel.
void PanelGame::OnClose() {
    engine::Tweens::Kill(GetObject()->Name());
    for (auto id : _events) engine::EventBus::Global().Unsubscribe(id);
    _events.clear();
}

// From here on _data is null, which is why routines and helpers that can run late test it before
// use.
void PanelGame::ClearUIComponents() {
    _data.reset();
}
