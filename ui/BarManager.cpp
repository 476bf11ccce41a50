/*
 * Builds the navigation bar and a second holder on its own UI level, then moves the coin button
 * between the two as popups borrow and return it. InitNav has to succeed first, because the other
 * operations check Ready or the handles it fills. After that, panel focus events decide whether
 * the bar is visible and how the coin button is coloured.
 */
#include "ui/BarManager.h"

#include "core/BrynLog.h"
#include "core/Util.h"
#include "engine/core/World.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/LayoutGroup.h"
#include "progression/ItemTool.h"
#include "progression/ThemeManager.h"
#include "ui/framework/Tarvik.h"
#include "ui/framework/UIEvents.h"

bool BarManager::Ready() {
    // Both the flag and the handle are tested, so a bar whose handle has become empty counts as
    // not ready.
    if (IsInitialized && _navigationBar) return true;
    if (!_warned)
        BrynLog::StaticLogError("BarManager", "the bar is used before InitNav; the call does nothing");
    _warned = true;
    return false;
}

void BarManager::InitNav() {
    if (IsInitialized) return;
    std::string error;
    engine::Object* obj = engine::ViewTemplate::Instantiate("navigationbar", nullptr, nullptr, &error);
    auto* bar = obj ? obj->GetComponent<NavigationBar>() : nullptr;
    if (!bar) {
        BrynLog::StaticLogError("BarManager", "navigationbar: {0}",
                                error.empty() ? "no NavigationBar" : error);
        // IsInitialized is still false here, so a later call tries again.
        return;
    }
    Tarvik::AddOnRoot(bar, static_cast<int>(UILevel::NavigationBar));
    auto& rt = obj->Transform();
    rt.localScale = {1, 1, 1};
    rt.localRotationZ = 0;
    rt.SetOffsetMin({0, 0});
    rt.SetOffsetMax({0, _navHeight});
    rt.anchoredPosition = {0, 0};
    // Stays hidden until ShowNav or a focus change turns it on.
    obj->SetActive(false);
    _navigationBar.Reset(bar);
    BtnCoin = bar->BtnCoin;

    // The holder copies the bar's anchors, pivot and offsets so that the coin button has a
    // matching frame when it changes parent.
    engine::Object* holder = engine::World::Current().CreateObject("PopNavigationBar");
    auto& hr = holder->Transform();
    hr.anchorMin = rt.anchorMin;
    hr.anchorMax = rt.anchorMax;
    hr.pivot = rt.pivot;
    Tarvik::PlaceOnRoot(holder, static_cast<int>(UILevel::PopNavigationBar));
    hr.localScale = {1, 1, 1};
    hr.localRotationZ = 0;
    hr.SetOffsetMin(rt.OffsetMin());
    hr.SetOffsetMax(rt.OffsetMax());
    _popNavigationBarRT.Reset(holder);

    // Set before RefreshCoin, which goes through Ready and would otherwise log an error and do
    // nothing.
    IsInitialized = true;
    RefreshCoin(false);
    if (BtnCoin) BtnCoin->SetYAttribute(BtnCoin->Transform().anchoredPosition.y);
    _focus = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Panel_Focus_Change>(
        [this](const GEvent_Panel_Focus_Change& e) { OnPanelFocusChange(e); }));
}

void BarManager::ShowNav() {
    if (Ready()) _navigationBar->GetObject()->SetActive(true);
}

void BarManager::HideNav() {
    if (Ready()) _navigationBar->GetObject()->SetActive(false);
}

void BarManager::RefreshCoin(bool animation) {
    if (Ready()) _navigationBar->RefreshCoin(animation);
}

void BarManager::InitCoinCom(std::int32_t coin) {
    if (!Ready()) return;
    // Must come before AddCoin; afterwards it would already show the new total.
    _navigationBar->RefreshCoin(false);
    ItemTool::AddCoin(coin, false, nullptr);
}

void BarManager::PopBtnBorrow(UIPanel::AnimationType type) {
    if (!Ready() || !BtnCoin || !_popNavigationBarRT) return;
    BtnCoin->GetObject()->SetParent(_popNavigationBarRT.Get(), false);
    BtnCoin->PopAnim(true, type);
    BtnCoin->RebuildLayout();
    if (BtnCoin->TextContent) BtnCoin->TextContent->SetFontSize(47);
}

void BarManager::PopBtnBack(UIPanel::AnimationType type) {
    if (!Ready() || !BtnCoin) return;
    BtnCoin->GetObject()->SetParent(_navigationBar->GetObject(), false);
    // With None the button returns without animating, whereas borrowing calls PopAnim for every
    // type.
    if (type != UIPanel::AnimationType::None) BtnCoin->PopAnim(false, type);
}

bool BarManager::PopBtnBorriwing() const {
    return BtnCoin && _popNavigationBarRT && BtnCoin->GetObject()->Parent() == _popNavigationBarRT.Get();
}

void BarManager::OnPanelFocusChange(const GEvent_Panel_Focus_Change&) {
    if (!Ready()) return;
    // The event's contents are ignored and the panel is looked up afresh, so its ShowTopBar
    // replaces whatever ShowNav or HideNav set earlier.
    UIPanel* panel = Tarvik::GetLastButIndexPanel(0);
    if (!panel) return;
    _navigationBar->GetObject()->SetActive(panel->ShowTopBar);
    if (BtnCoin)
        BtnCoin->RefreshColorType(
            panel->GetObject()->Name() == "PanelGame"
                ? static_cast<GEnum::ColorType>(ThemeManager::Instance().GetCurUsingBoardColorType())
                : GEnum::ColorType::Light);
    // The delayed call holds a handle instead of the raw pointer and checks it when it runs, since
    // the button may be gone 0.1 s later.
    engine::Handle<::BtnCoin> coin(BtnCoin);
    Util::Delay(0.1f, [coin] {
        if (auto* c = coin.Get(); c && c->ImgBg)
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(c->ImgBg->Transform());
    });
}
