/*
 * Shows the list of levels the player has reached and starts the one that is pressed. It works in
 * two stages on one panel: a list of groups of a hundred, then the grid of levels in one group.
 * The adapters hand the panel to their cells, and a cell's click goes back into it through
 * OpenGroup or OpenGame. `_nowSelectTab` decides which highest index, records and titles are used,
 * while `_inDetail` tells the close button which stage to leave and blocks tab changes. OpenGame
 * plays from a loaded record, or requests it first and falls back to the last-level screen.
 */
#include "puzzle/PanelLevel.h"

#include <algorithm>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/Util.h"
#include "engine/core/Format.h"
#include "engine/event/EventBus.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "puzzle/LevelManager.h"
#include "puzzle/NetImgService.h"
#include "puzzle/PanelGame.h"
#include "ui/BarManager.h"
#include "ui/TextBase.h"
#include "ui/TextCase.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

namespace {

constexpr const char* Tag = "Level Menu";
// Groups start at multiples of this: start 0 holds indices 0 to 99 and is shown as 1-100.
constexpr std::int32_t GroupSize = 100;
// Resting x of the tab marker on the side tab; the normal tab uses the same value negated.
constexpr float MarkerX = 246;

// The account the player is logged in with (-1: none). Accounts come with their own manager; until then no
// one is logged in.
std::int32_t CurLoginedAccountType() {
    return -1;
}

// Cells and buttons are set up more than once, so the old listeners go first; otherwise one press
// would run its action once for each set-up. Listeners added elsewhere on the same button are
// dropped as well.
void ReplaceClick(engine::Button* button, std::function<void()> fn) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(fn));
}

using LevelDic = LevelManager::LevelDic;

// Only tab 1 means side levels; any other value falls to the normal ones.
const LevelDic& DicOfTab(std::int32_t tab) {
    auto& levels = LevelManager::Instance();
    return tab == 1 ? levels.SideLevelDataDic() : levels.NormalLevelDataDic();
}

template <class T>
void RegisterCell(const char* name) {
    // The lookup lets RegisterTemplateComponents run again without registering a name twice.
    if (!engine::ComponentRegistry::Find(name)) engine::ComponentRegistry::Register<T>(name);
}

}  // namespace

void CellLevelGroup::BindChildren(engine::ChildBinding& bind) {
    bind("", CellBtn);
    bind("TextGroupRage", TextGroupRage);
    bind("TextStarStatus", TextStarStatus);
}

void CellLevelGroup::InitCell(std::int32_t start, PanelLevel* tPanel) {
    // The first panel handed in is kept; later fills change only the index.
    if (!panel) panel = tPanel;
    startIndex = start;
    if (panel) TextGroupRage->SetText(panel->RangeText(start));
    // The handler reads `startIndex` when pressed, so it follows whatever group the cell was last
    // filled with.
    ReplaceClick(CellBtn, [this] {
        SoundUtil::PlaySound("click");
        if (panel) panel->OpenGroup(startIndex);
    });
}

void CellLevel::BindChildren(engine::ChildBinding& bind) {
    bind("", CellBtn);
    bind("StarsList", StarsList);
    bind("StarsList/ImgStarA", ImgStarA);
    bind("StarsList/ImgStarB", ImgStarB);
    bind("StarsList/ImgStarC", ImgStarC);
    bind("ImgBg", ImgBg);
    bind("TextLevelIndex", TextLevelIndex);
    bind("TextLevelIndex/Text", _number);
}

// Hides the background until InitLevelCell shows it, so a cell has to be filled after it is
// enabled.
void CellLevel::OnEnable() {
    if (ImgBg) ImgBg->SetActive(false);
}

void CellLevel::InitLevelCell(std::int32_t levelIndex, PanelLevel* tPanel) {
    if (!panel) panel = tPanel;
    _levelIndex = levelIndex;
    ImgBg->SetActive(true);
    // Indices count from 0 and labels from 1: index 0 reads "1".
    _number->SetText(std::to_string(levelIndex + 1));
    ReplaceClick(CellBtn, [this] { OnCellClick(); });
}

void CellLevel::OnCellClick() {
    SoundUtil::PlaySound("click");
    AnalyticService::Instance().LogEvent("level_list_button");
    // Both step counters are written as 0 before the level opens, so that the new level does not
    // start with counts from an earlier one.
    StatusUtil::StepAddTimes(0);
    StatusUtil::StepAddRetryTimes(0);
    if (panel) panel->OpenGame(_levelIndex);
}

void CellLevelNew::BindChildren(engine::ChildBinding& bind) {
    bind("", CellBtn);
    bind("ImgHighestBg", ImgHighestBg);
    bind("ImgLock", ImgLock);
    bind("ImgSelectedBg", ImgSelectedBg);
    bind("ImgOuterRing", ImgOuterRing);
    bind("ImgInnerRing", ImgInnerRing);
    bind("TextLevelIndex", TextLevelIndex);
}

// Selection travels over the event bus: a press sends the index, and every started cell compares
// it with its own. That is how the previously selected cell loses its mark without anyone tracking
// it.
void CellLevelNew::Start() {
    _selectEvent = engine::EventBus::Global().Subscribe<GEvent_Game_Level_Select>(
        this, [this](const GEvent_Game_Level_Select& e) { OnLevelSelect(e.levelIndex); });
    ReplaceClick(CellBtn, [this] { OnCellClick(); });
}

// The callback captures `this`, so the subscription must end before the cell does. An id of 0
// means there is nothing to unsubscribe.
void CellLevelNew::OnDestroy() {
    if (_selectEvent) engine::EventBus::Global().Unsubscribe(_selectEvent);
    _selectEvent = 0;
}

void CellLevelNew::InitCell(std::int32_t levelIndex, bool selected) {
    _levelIndex = levelIndex;
    const std::int64_t highest = StatusUtil::HighestNormalLevelIndex();
    // With a highest index of 41, cell 41 is Highest, 42 is Locked and 40 is Shown.
    _state = levelIndex == highest  ? CellState::Highest
             : levelIndex > highest ? CellState::Locked
                                    : CellState::Shown;
    ImgHighestBg->SetActive(_state == CellState::Highest);
    ImgLock->SetActive(_state == CellState::Locked);
    // A locked cell never shows the selection mark, even when the caller passes `selected`.
    ImgSelectedBg->SetActive(selected && _state != CellState::Locked);
    TextLevelIndex->SetText(std::to_string(levelIndex + 1));
}

void CellLevelNew::OnCellClick() {
    if (_state == CellState::Locked) return;
    // The mark is not set here; it changes when the event comes back through OnLevelSelect.
    engine::EventBus::Global().Send(GEvent_Game_Level_Select{_levelIndex});
}

void CellLevelNew::OnLevelSelect(std::int32_t levelIndex) {
    if (_state == CellState::Locked) return;
    ImgSelectedBg->SetActive(levelIndex == _levelIndex);
}

// Plays the unlocking of a cell: the lock is shown, an outer ring grows over it, the lock
// disappears at the ring's full size, and the ring fades and shrinks while an inner ring has its
// own sequence. Only the look changes; `_state` stays as InitCell set it.
void CellLevelNew::CompleteAni() {
    ImgLock->SetActive(true);
    auto& outer = ImgOuterRing->Transform();
    auto& inner = ImgInnerRing->Transform();
    outer.localScale = {0, 0, 1};
    // The colour changes only if the label is a TextBase; any other text keeps its colour.
    if (auto* text = dynamic_cast<TextBase*>(TextLevelIndex)) text->SetColorType(TextBase::TextColor::White);
    auto* outerImage = ImgOuterRing->GetComponent<engine::Image>();
    auto* innerImage = ImgInnerRing->GetComponent<engine::Image>();
    auto life = LifeOf();
    GetObject()->Delay(0.2, [this, life, &outer, &inner, outerImage, innerImage] {
        // The cell may be destroyed during the 0.2 second delay. This check must come before any
        // use of `this` or of the captured transforms and images.
        if (life.expired()) return;
        auto seq = engine::Tweens::NewSequence();
        seq.AppendCallback([this] { ImgOuterRing->SetActive(true); })
            .Append(engine::Tweens::Scale(outer, 1.35f, 0.2).SetEase(engine::Ease::Linear))
            .AppendCallback([this] {
                ImgLock->SetActive(false);
                if (auto* text = dynamic_cast<TextBase*>(TextLevelIndex))
                    text->SetColorType(TextBase::TextColor::MainBlack);
            });
        if (outerImage) seq.Append(engine::Tweens::Fade(*outerImage, 0, 0.1));
        seq.Append(engine::Tweens::Scale(outer, 0, 0.2).SetEase(engine::Ease::Linear)).AppendCallback([this] {
            ImgOuterRing->SetActive(false);
        });
        auto ring = engine::Tweens::NewSequence();
        ring.AppendCallback([this, &inner] {
                ImgInnerRing->SetActive(true);
                inner.localScale = {0, 0, 1};
            })
            .AppendInterval(0.15)
            .Append(engine::Tweens::Scale(inner, 1, 0.2).SetEase(engine::Ease::Linear))
            .Append(engine::Tweens::Scale(inner, 1.2f, 0.1));
        if (innerImage) ring.Append(engine::Tweens::Fade(*innerImage, 0, 0.1).SetEase(engine::Ease::InQuint));
        ring.AppendCallback([this] { ImgInnerRing->SetActive(false); });
        seq.Join(ring);
        // Names the cell as the sequence's target, so that the animation can be found and killed
        // through it.
        seq.SetTarget(this);
    });
}

void LevelGroupCellAdapter::Awake() {
    // Set before the base class wakes, so that its Awake already has the cell template.
    ItemPrefab = GetObject()->Find("CellTemplate");
    CellGridAdapter::Awake();
}

void LevelGroupCellAdapter::BeforeStart() {
    _panel = Tarvik::GetPanel<PanelLevel>();
    // One cell per group turns the grid into a plain vertical list.
    parameters.cellsPerGroup = 1;
    parameters.defaultItemSize = 150;
    parameters.itemCrossSize = 900;
    parameters.spacing = 24;
    parameters.paddingStart = 20;
    parameters.paddingCross = 50;
}

void LevelGroupCellAdapter::UpdateView(CellLevelGroup* view, const std::int32_t& model) {
    // The model is the index of the group's first level, not the group's number.
    if (view) view->InitCell(model, _panel);
}

void LevelCellAdapter::Awake() {
    ItemPrefab = GetObject()->Find("CellTemplate");
    CellGridAdapter::Awake();
}

void LevelCellAdapter::BeforeStart() {
    _panel = Tarvik::GetPanel<PanelLevel>();
    parameters.cellsPerGroup = 5;
    // `CellSize` is read here and not again by this class, so a change for the screen shape has to
    // be made before this runs.
    parameters.defaultItemSize = CellSize.y;
    parameters.itemCrossSize = CellSize.x;
    parameters.spacing = 16;
    parameters.crossSpacing = 12;
    parameters.paddingStart = 20;
    // Centres a row in a width of 1000: with cells 167 wide, 1000 - 835 - 48 leaves 117, half on
    // each side. The 5 and the 4 gaps of 12 repeat `cellsPerGroup` and `crossSpacing`, so these
    // must change together.
    parameters.paddingCross = (1000 - 5 * CellSize.x - 4 * 12) / 2;
}

void LevelCellAdapter::UpdateView(CellLevel* view, const std::int32_t& model) {
    if (view) view->InitLevelCell(model, _panel);
}

void PanelLevel::RegisterTemplateComponents() {
    UIPanel::Register<PanelLevel>("PanelLevel");
    PanelBase::RegisterTemplateComponents();
    RegisterCell<CellLevelGroup>("CellLevelGroup");
    RegisterCell<CellLevel>("CellLevel");
    RegisterCell<CellLevelNew>("CellLevelNew");
    RegisterCell<LevelGroupCellAdapter>("LevelGroupCellAdapter");
    RegisterCell<LevelCellAdapter>("LevelCellAdapter");
}

void PanelLevel::BindChildren(engine::ChildBinding& bind) {
    bind("BtnClose", BtnClose);
    bind("BtnClose/TextClose", TextClose);
    bind("ImgSwitch", ImgSwitch);
    bind("ImgSwitch/ImgMoveBoard", ImgMoveBoard);
    bind("ImgSwitch/BtnNormalLevel", BtnNormalLevel);
    bind("ImgSwitch/BtnNormalLevel/TxtNormalLevel", TxtNormalLevel);
    bind("ImgSwitch/BtnSideLevel", BtnSideLevel);
    bind("ImgSwitch/BtnSideLevel/TxtSideLevel", TxtSideLevel);
    bind("ImgLevelGroupHolder", ImgLevelGroupHolder);
    bind("ImgLevelGroupHolder/LevelGroupList", levelGroupCellAdapter);
    bind("ImgDetialBg", ImgDetialBg);
    bind("ImgDetialBg/ImgLevelCellBg", levelCellAdapter);
    bind("TextLevelRage", TextLevelRage);
    bind("BtnLogin", BtnLogin);
    bind("RTSettings/TextSound", TextSound);
    bind("RTSettings/TextVibrative", TextVibrative);
    bind("RTSettings/TextAbout", TextAbout);
    bind("RTSettings/TextBtnTitle", TextBtnTitle);
    bind("ImgLevelBgComplete", ImgLevelBgComplete);
    bind("PanelBase/ImgBaseBannerLayout", ImgBaseBannerLayout);
}

void PanelLevel::OnOpen(const UIDataPtr& uiData) {
    auto& bus = engine::EventBus::Global();
    // The ids are kept in `_events` because OnClose needs them to unsubscribe.
    _events.push_back(bus.Subscribe<GEvent_Game_Level_Select>(
        this, [this](const GEvent_Game_Level_Select& e) { _nowSelectedLevelIndex = e.levelIndex; }));
    _events.push_back(bus.Subscribe<GEvent_Login_Third_Part_Logined_State_Changed>(
        this, [this](const auto&) { RefreshLoginState(); }));
    _events.push_back(
        bus.Subscribe<GEvent_Sync_Data_Success>(this, [this](const auto&) { OnSyncDataSuccess(); }));
    _data = TakeData<PanelLevelData>(uiData);

    // The side tab exists only once a side level has been reached; a negative highest index means
    // none.
    _showSide = StatusUtil::HighestSpecialLevelIndex() >= 0;
    ImgSwitch->SetActive(_showSide);
    // Opens on the side tab only if it exists and the current mode is a side mode; mode 0 is the
    // normal game.
    if (_showSide && StatusUtil::CurrentGameMode() != 0) {
        _nowSelectTab = 1;
        _nowSelectedLevelIndex = static_cast<std::int32_t>(StatusUtil::CurrentSpecialLevelIndex());
    } else {
        _nowSelectTab = 0;
        _nowSelectedLevelIndex = static_cast<std::int32_t>(StatusUtil::CurrentNormalLevelIndex());
    }
    ReplaceClick(BtnClose, [this] { OnBtnClose(); });
    ReplaceClick(BtnNormalLevel, [this] { OnBtnNormalLevel(); });
    ReplaceClick(BtnSideLevel, [this] { OnBtnSideLevel(); });
    BtnClose->GetObject()->SetActive(_data->HaveBtnClose);
    // Without a close button the panel is stored as the default one, under the Menu value.
    if (!_data->HaveBtnClose) StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::Menu));
    CellLevelGroupHolder();
    bus.Send(GEvent_Game_Level_Select{static_cast<std::int32_t>(StatusUtil::CurrentNormalLevelIndex())});
    _inDetail = false;
    ImgDetialBg->SetActive(false);
    ImgLevelGroupHolder->SetActive(true);
    if (_data->HaveBtnClose) {
        ImgLevelBgComplete->SetActive(false);
        ImgBaseBannerLayout->SetColor(engine::Color::White());
    } else {
        BtnClose->GetObject()->SetActive(false);
    }
    RefreshLoginState();
    const float ratio =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // Tall screens get this cell size: 1080 x 1920 gives 0.5625 and qualifies, while a 3:4 screen
    // gives 0.75 and keeps the default.
    if (ratio <= 0.57f) {
        levelCellAdapter->CellSize = {167, 110};
    }
    StartRoutine(AtEndOfFrame([this] { MoveMarker(_nowSelectTab == 1 ? MarkerX : -MarkerX); }));
    BarManager::Instance().RefreshCoin(false);
}

// `action` is taken by value so that the coroutine owns it; a reference could dangle once the
// caller's statement has ended.
engine::Routine PanelLevel::AtEndOfFrame(std::function<void()> action) {
    co_await engine::EndOfFrame{};
    action();
}

void PanelLevel::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    TextClose->SetText(lang.GetText("first_complete_close_btn"));
    TextSound->SetText(lang.GetText("common_sound"));
    TextVibrative->SetText(lang.GetText("common_vibration"));
    TextAbout->SetText(lang.GetText("about_title"));
    TextBtnTitle->SetText(lang.GetText("difficult_play"));
    TextLevelRage->SetText(TextCase::Upper(lang.GetText("common_level_title")));
    TxtNormalLevel->SetText(lang.GetText("side_normal"));
    TxtSideLevel->SetText(lang.GetText("side_side"));
}

std::int64_t PanelLevel::HighestOfTab() const {
    return _nowSelectTab == 1 ? StatusUtil::HighestSpecialLevelIndex()
                              : StatusUtil::HighestNormalLevelIndex();
}

// The upper end is always that of a full group: start 100 gives "101-200" even if the player has
// only reached level 130.
std::string PanelLevel::RangeText(std::int32_t start) const {
    std::string range = std::to_string(start + 1) + "-" + std::to_string(start + GroupSize);
    if (_nowSelectTab == 1)
        return engine::Format(LanguageService::Instance().GetText("side_level_title"), range);
    return "Lv " + range;
}

void PanelLevel::CellLevelGroupHolder() {
    _groupModels.clear();
    const std::int64_t highest = HighestOfTab();
    // A highest index of 250 gives starts 0, 100 and 200, reversed below so that the newest group
    // is on top. A negative highest index gives an empty list.
    for (std::int64_t start = 0; highest >= 0 && start <= highest; start += GroupSize)
        _groupModels.push_back(static_cast<std::int32_t>(start));
    std::reverse(_groupModels.begin(), _groupModels.end());
    levelGroupCellAdapter->RefreshOrInitData(_groupModels);
    TextLevelRage->SetText(TextCase::Upper(LanguageService::Instance().GetText("common_level_title")));
}

void PanelLevel::OpenGroup(std::int32_t index) {
    // While this is set SelectTab refuses to switch, so the grid and `_nowSelectTab` keep
    // belonging together.
    _inDetail = true;
    ImgDetialBg->SetActive(true);
    ImgLevelGroupHolder->SetActive(false);
    ImgSwitch->SetActive(false);
    InitCellLevelHolder(index);
}

void PanelLevel::InitCellLevelHolder(std::int64_t levelIndex) {
    // Integer division rounds down to the group's start: 250 becomes 200.
    std::int64_t a = levelIndex / GroupSize * GroupSize;
    const std::int64_t highest = HighestOfTab();
    const auto count = static_cast<std::int64_t>(DicOfTab(_nowSelectTab).size());
    // Steps back a group when this one has neither loaded records nor progress past its start.
    // With 200 records and a highest index of 200, start 200 becomes 100; the first group stays at
    // 0.
    if (a >= count && a >= highest) a = std::max<std::int64_t>(0, a - GroupSize);
    _nowSelectedGroup = static_cast<std::int32_t>(a);
    if (_nowSelectTab == 1) BrynLog::StaticLog(Tag, "highest side level {0}", highest);
    _levelModels.clear();
    // Stops at the highest reached level, so group 200 with a highest index of 250 gets 51 cells
    // and no locked ones.
    for (std::int64_t i = a; i <= highest && i < a + GroupSize; ++i)
        _levelModels.push_back(static_cast<std::int32_t>(i));
    TextLevelRage->SetText(RangeText(_nowSelectedGroup));
    levelCellAdapter->RefreshOrInitData(_levelModels);
    StartRoutine(AtEndOfFrame([this] {
        // An empty list has no item 0 to scroll to.
        if (levelCellAdapter->ItemCount() > 0) levelCellAdapter->ScrollTo(0);
    }));
}

void PanelLevel::OpenGame(std::int32_t index) {
    // Copied because the request may answer after the player has gone back and changed tabs.
    const std::int32_t tab = _nowSelectTab;
    if (tab == 1) {
        // Mode and index are stored before the record is looked up, so they stay set even if the
        // request fails.
        StatusUtil::CurrentGameMode(GameConfig::GetSideModeStuct(index).GameMode);
        StatusUtil::CurrentSpecialLevelIndex(index);
    } else {
        StatusUtil::CurrentGameMode(0);
        StatusUtil::CurrentNormalLevelIndex(index);
    }
    const LevelDic& dic = DicOfTab(tab);
    if (auto it = dic.find(index); it != dic.end()) {
        StartLevel(it->second);
        return;
    }
    auto life = LifeOf();
    LevelManager::Instance().RequestSpecificLevelDatas(
        tab, index,
        [this, life, tab, index](bool success) {
            // The panel may have been closed while the request was running.
            if (life.expired()) return;
            // A failed request closes the menu on either tab; a successful one that still lacks
            // the record closes it only for a side level.
            if (!success) return OpenLastLevel(true);
            const LevelDic& list = DicOfTab(tab);
            // The callback receives only a success flag, so the record is looked up again.
            if (auto it = list.find(index); it != list.end()) return StartLevel(it->second);
            OpenLastLevel(tab == 1);
        },
        1, true);
}

void PanelLevel::StartLevel(const std::shared_ptr<LevelData>& record) {
    LevelManager::Instance().StartGame(record, true, [] {});
    Tarvik::ClosePanel("PanelMenu");
    // The panel may already be on its way out, and closing must not start twice.
    if (!IsClosing()) CloseSelf();
}

void PanelLevel::OpenLastLevel(bool closeMenu) {
    if (closeMenu) Tarvik::ClosePanel("PanelMenu");
    // Stored before PanelGame opens, so the last-level state is already in place when that panel
    // sets itself up.
    StatusUtil::DefaultPanel(static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel));
    Tarvik::OpenPanel<PanelGame>(UILevel::Panel);
    if (!IsClosing()) CloseSelf();
}

void PanelLevel::SelectTab(std::int32_t tab, engine::Button* button) {
    // Pressing the active tab does nothing, not even the click sound.
    if (_nowSelectTab == tab || _inDetail) return;
    SoundUtil::PlaySound("click");
    _nowSelectTab = tab;
    // The marker goes to the button's own x here, but to plus or minus `MarkerX` in OnOpen and
    // OnBtnClose. The template's button positions have to agree with that constant for the marker
    // to rest in the same place.
    MoveMarker(button->Transform().LocalPosition().x);
    CellLevelGroupHolder();
}

void PanelLevel::OnBtnNormalLevel() {
    SelectTab(0, BtnNormalLevel);
}

void PanelLevel::OnBtnSideLevel() {
    SelectTab(1, BtnSideLevel);
}

void PanelLevel::MoveMarker(float x) {
    auto& rt = ImgMoveBoard->Transform();
    // Ends a move still in progress, so that quick tab changes do not leave two tweens pulling the
    // marker to different places.
    engine::Tweens::KillTarget(&rt);
    engine::Tweens::AnchorPosX(rt, x, 0.3);
}

void PanelLevel::OnBtnClose() {
    SoundUtil::PlaySound("click");
    // The button works in two steps: from a group's levels it returns to the group list, and from
    // there it closes the panel.
    if (!_inDetail) {
        CloseSelf();
        return;
    }
    ImgDetialBg->SetActive(false);
    ImgLevelGroupHolder->SetActive(true);
    if (_showSide) {
        ImgSwitch->SetActive(true);
        if (auto* group = ImgSwitch->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    }
    auto& marker = ImgMoveBoard->Transform();
    // The marker is placed at once rather than animated; a tween still running would overwrite the
    // position.
    engine::Tweens::KillTarget(&marker);
    marker.anchoredPosition = {_nowSelectTab == 1 ? MarkerX : -MarkerX, 0};
    _inDetail = false;
    // Rebuilding the list also puts the general title back in place of the group's range.
    CellLevelGroupHolder();
}

void PanelLevel::RefreshLoginState() {
    auto* image = BtnLogin->GetComponent<engine::Image>();
    if (!image) return;
    const bool none = CurLoginedAccountType() == -1;
    image->SetSprite(engine::Resources::LoadSprite(none ? "ic_login" : "ic_logined"));
    // White leaves the logged-in picture in its own colours, while the logged-out icon is tinted
    // dark.
    image->SetColor(none ? Util::ColorHtmlString("333333", 1) : engine::Color::White());
}

void PanelLevel::OnSyncDataSuccess() {
    // Synced data can change the current level, so it is read anew and sent out; this panel's own
    // subscription then updates `_nowSelectedLevelIndex`.
    const auto current = static_cast<std::int32_t>(StatusUtil::CurrentNormalLevelIndex());
    InitCellLevelHolder(current);
    engine::EventBus::Global().Send(GEvent_Game_Level_Select{current});
    BarManager::Instance().RefreshCoin(false);
}

void PanelLevel::OnClose() {
    // The callbacks capture `this`, so none may stay on the bus after the panel closes.
    for (auto id : _events) engine::EventBus::Global().Unsubscribe(id);
    _events.clear();
    if (auto* service = NetImgService::Instance()) service->RleaseTexture(-1);
}

void PanelLevel::ClearUIComponents() {
    // Pointers are only cleared here, nothing is deleted through them. Methods that use the
    // children must not run after this.
    _data.reset();
    mUIData.reset();
    BtnClose = BtnNormalLevel = BtnSideLevel = BtnLogin = nullptr;
    TextClose = TxtNormalLevel = TxtSideLevel = TextLevelRage = nullptr;
    TextSound = TextVibrative = TextAbout = TextBtnTitle = nullptr;
    ImgSwitch = ImgMoveBoard = ImgLevelGroupHolder = ImgDetialBg = ImgLevelBgComplete = nullptr;
    levelGroupCellAdapter = nullptr;
    levelCellAdapter = nullptr;
    ImgBaseBannerLayout = nullptr;
}
