/*
 * Runs the theme shop: shows the skins of one tab in a grid and sells a random unowned skin of
 * that tab for coins. OnOpen prepares the alpha groups and the cell prefab, then calls Refresh,
 * which asks ThemeManager about the tab in _curPageItemType and updates grid, tab buttons, total
 * and buy area together. A tab click changes that field and refreshes; theme and item messages on
 * the event bus refresh as well. BindChildren has to fill the widget pointers before OnOpen, which
 * uses them without null checks.
 */
#include "progression/PanelPopTheme.h"

#include <algorithm>
#include <cctype>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/core/Format.h"
#include "engine/tween/Tweens.h"
#include "progression/ItemTool.h"
#include "progression/ThemeManager.h"
#include "ui/BarManager.h"
#include "ui/MessageManager.h"

namespace {
// Returns the button's own alpha group, adding one when the view has none, so a second open finds
// the group made by the first. Null comes back only for a null button.
engine::CanvasGroup* GroupOf(engine::Button* button) {
    if (!button) return nullptr;
    auto* group = button->GetComponent<engine::CanvasGroup>();
    return group ? group : button->GetObject()->AddComponent<engine::CanvasGroup>();
}
}  // namespace

// The cell and its adapter are registered ahead of the panel whose view uses them.
void PanelPopTheme::RegisterTemplateComponents() {
    CellTheme::RegisterTemplateComponents();
    ThemeTypeLoopAdapter::RegisterTemplateComponents();
    UIPanel::Register<PanelPopTheme>("PanelPopTheme");
}

void PanelPopTheme::BindChildren(engine::ChildBinding& bind) {
    bind("ImgBox/TextTitle", TextTitle);
    bind("ImgBox/TextTotal", TextTotal);
    bind("ImgBox/RTTabs/BtnPhotoFrame", BtnPhotoFrame);
    bind("ImgBox/RTTabs/BtnBackground", BtnBackground);
    bind("ImgBox/RTTabs/BtnEfx", BtnEfx);
    bind("ImgBox/RTTabs/BtnPhotoFrame/TxtPhotoFrame", TxtPhotoFrame);
    bind("ImgBox/RTTabs/BtnBackground/TxtBackground", TxtBackground);
    bind("ImgBox/RTTabs/BtnEfx/TxtEfx", TxtEfx);
    bind("ImgBox/RTTabs/ImgMoveBoard", ImgMoveBoard);
    bind("ImgBox/ThemeLoopAdapter", ThemeLoopAdapter);
    bind("ImgBox/ObjBottom", ObjBottom);
    bind("ImgBox/ImgMask", ImgMask);
    bind("ImgBox/ObjBottom/BtnCoin", BtnCoin);
    bind("BtnClose", BtnClose);
    bind("BtnClose/TextTitle", TextClose);
}

void PanelPopTheme::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopThemeData>(uiData);
    if (BarManager::Instance().IsInitialized) BarManager::Instance().PopBtnBorrow(UIPanel::AnimationType::None);
    // The groups must exist before Refresh below, which sets their alpha without a null check.
    _photoFrameGroup = GroupOf(BtnPhotoFrame);
    _backgroundGroup = GroupOf(BtnBackground);
    _efxGroup = GroupOf(BtnEfx);
    // The cell is made once and kept inactive under the adapter as the pattern for its items; a
    // later open finds ItemPrefab set and skips this. It has to come before Refresh, which fills
    // the adapter.
    if (!ThemeLoopAdapter->ItemPrefab && Loader()) {
        std::string error;
        engine::Object* cell = Loader()->Instantiate("celltheme", ThemeLoopAdapter->GetObject(), &error);
        if (cell) {
            cell->SetActive(false);
            ThemeLoopAdapter->ItemPrefab = cell;
        } else {
            BrynLog::StaticLogError("PanelPopTheme", "celltheme: {0}", error);
        }
    }
    // The panel goes in as a parameter, which the coroutine keeps in its own frame. A captured
    // `this` would live in the temporary lambda, which is gone by the time the routine resumes
    // after the wait.
    StartRoutine([](PanelPopTheme* self) -> engine::Routine {
        co_await engine::EndOfFrame{};
        // Tabs and marker share one parent and its anchors.
        self->ImgMoveBoard->Transform().anchoredPosition.x = self->BtnPhotoFrame->Transform().anchoredPosition.x;
    }(this));
    Refresh(false);

    // Old listeners go first on every button, otherwise opening the same panel again would run
    // each handler twice per click.
    BtnPhotoFrame->onClick.RemoveAllListeners();
    BtnPhotoFrame->onClick.AddListener([this] { OnTab(GEnum::ItemType::Theme_PhotoFrame, BtnPhotoFrame); });
    BtnBackground->onClick.RemoveAllListeners();
    BtnBackground->onClick.AddListener([this] { OnTab(GEnum::ItemType::Theme_Background, BtnBackground); });
    BtnEfx->onClick.RemoveAllListeners();
    BtnEfx->onClick.AddListener([this] { OnTab(GEnum::ItemType::Theme_Efx, BtnEfx); });
    BtnClose->SetIconType(BtnIcon::Type::Back);
    BtnClose->Btn->onClick.RemoveAllListeners();
    BtnClose->Btn->onClick.AddListener([this] {
        SoundUtil::PlaySound(SoundConfig::Eff_Click);
        CloseSelf();
    });
    BtnCoin->Btn->onClick.RemoveAllListeners();
    BtnCoin->Btn->onClick.AddListener([this] { OnBuy(); });

    auto& bus = engine::EventBus::Global();
    // Subscriptions of an earlier open are dropped before new ones are made, so one message causes
    // one refresh.
    for (auto& e : _events) e.Reset();
    _events.clear();
    _events.emplace_back(bus.Subscribe<GEvent_Cur_Using_Board_Change>(this, [this](const auto&) { OnCurUsingThemeChange(); }));
    _events.emplace_back(
        bus.Subscribe<GEvent_Cur_Using_PhotoFrame_Change>(this, [this](const auto&) { OnCurUsingThemeChange(); }));
    _events.emplace_back(bus.Subscribe<GEvent_Cur_Using_Efx_Change>(this, [this](const auto&) { OnCurUsingThemeChange(); }));
    _events.emplace_back(bus.Subscribe<GEvent_Item_Info_Update>(this, [this](const auto&) { OnCurUsingThemeChange(); }));
}

// Rebuilds the view from ThemeManager for the current tab. Only a tab change passes true for
// `scrollToTop`; a change of skin or items passes false.
void PanelPopTheme::Refresh(bool scrollToTop) {
    auto& themes = ThemeManager::Instance();
    _lstThemeData = themes.GetDataByPageIndex(_curPageItemType);
    ThemeLoopAdapter->RefreshOrInitData(_lstThemeData);
    _photoFrameGroup->SetAlpha(_curPageItemType == GEnum::ItemType::Theme_PhotoFrame ? 1 : 0.6f);
    _backgroundGroup->SetAlpha(_curPageItemType == GEnum::ItemType::Theme_Background ? 1 : 0.6f);
    _efxGroup->SetAlpha(_curPageItemType == GEnum::ItemType::Theme_Efx ? 1 : 0.6f);
    // The buy area and its mask show only while the tab has an unowned skin that coins can buy;
    // skins earned by levels do not count.
    const bool buyable = themes.IsExistUngetThemeByBuy(_curPageItemType);
    ImgMask->SetActive(buyable);
    ObjBottom->SetActive(buyable);
    TextTotal->SetText(engine::Format(LanguageService::Instance().GetText("theme_total"),
                                      themes.GetUnlockThemeCount(_curPageItemType),
                                      themes.GetThemeCount(_curPageItemType)));
    // Scrolling to item 0 needs an adapter that is set up and has at least one item.
    if (scrollToTop && ThemeLoopAdapter->IsInitialized() && ThemeLoopAdapter->ItemCount() > 0)
        ThemeLoopAdapter->ScrollTo(0);
}

void PanelPopTheme::OnTab(GEnum::ItemType tab, engine::Button* button) {
    // A click on the open tab does nothing, not even a sound.
    if (tab == _curPageItemType) return;
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    _curPageItemType = tab;
    // The running move is stopped first, so that quick clicks do not leave two tweens pulling the
    // marker to different tabs.
    _moveBoard.Kill();
    _moveBoard =
        engine::Tweens::AnchorPosX(ImgMoveBoard->Transform(), button->Transform().anchoredPosition.x, 0.3);
    // Comes after _curPageItemType is set, because Refresh takes the tab from that field.
    Refresh(true);
}

void PanelPopTheme::OnBuy() {
    // Logged before any check, so the event counts clicks on the button, including those that end
    // without a purchase.
    AnalyticService::Instance().LogEvent("theme_get_by_coins");
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    // The prize is drawn before anything is spent: ownership can change while the screen is open without a
    // message it hears (a login merges the owned lists), and then there may be nothing left to give.
    auto prize = ThemeManager::Instance().GetRandomTheme(_curPageItemType);
    if (!prize) {
        BrynLog::StaticLog("PanelPopTheme", "nothing left to buy on this tab; nothing is spent");
        Refresh(false);
        return;
    }
    // A false result means the price was not paid, so the drawn prize is dropped and only the
    // toast appears.
    if (!ItemTool::UseItemCount(GEnum::ItemType::Coin, THEME_PRICE)) {
        MessageManager::ShowToast(LanguageService::Instance().GetText("toast_not_enough_coins"));
        return;
    }
    ItemTool::AddItem(prize, true);
}

void PanelPopTheme::OnBtnRVClick() { AnalyticService::Instance().LogEvent("theme_coins_get_rv_cli"); }

void PanelPopTheme::OnRVResult(bool getReward) {
    if (getReward) ItemTool::AddCoin(RV_REWARD, true);
}

void PanelPopTheme::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    std::string title = lang.GetText("theme_title");
    // The unsigned char parameter matters: bytes of multi-byte characters could be negative as
    // plain char, which toupper does not accept.
    std::transform(title.begin(), title.end(), title.begin(), [](unsigned char c) { return std::toupper(c); });
    TextTitle->SetText(title);
    TxtPhotoFrame->SetText(lang.GetText("theme_photo_frame_tab"));
    TxtBackground->SetText(lang.GetText("theme_Background_tab"));
    TxtEfx->SetText(lang.GetText("theme_Background_eff"));
    // The price label comes from THEME_PRICE, the same constant OnBuy spends, so label and cost
    // cannot drift apart.
    if (BtnCoin->TextTitle) BtnCoin->TextTitle->SetText(std::to_string(THEME_PRICE));
    if (TextClose) TextClose->SetText(lang.GetText("theme_back"));
}

void PanelPopTheme::OnClose() {
    if (BarManager::Exists() && BarManager::Instance().IsInitialized)
        BarManager::Instance().PopBtnBack(UIPanel::AnimationType::None);
    // Ends the subscriptions, whose callbacks hold this panel, so a closed shop no longer
    // refreshes on messages.
    _events.clear();
    ClearUIComponents();
}

void PanelPopTheme::ClearUIComponents() { _moveBoard.Kill(); }
