// ui/BarManager.h: the top bar over the screens: made at start-up, shown for the newest panel that asks for
// it, kept in step with the stored coins, and lending its coin button to popups through a holder above the
// popup layer.
#pragma once
#include <cstdint>

#include "core/BrynSingleton.h"
#include "engine/core/Handle.h"
#include "engine/event/EventBus.h"
#include "ui/BtnCoin.h"
#include "ui/NavigationBar.h"
#include "ui/framework/UIPanel.h"

class GEvent_Panel_Focus_Change;

class BarManager : public BrynSingleton<BarManager> {
public:
    static constexpr float NavHeightValue = 192;

    float NavHeight() const { return _navHeight; }
    float TabHeight() const { return _tabHeight; }
    bool IsInitialized = false;
    ::BtnCoin* BtnCoin = nullptr;

    // Builds the bar once. Every other operation does nothing until it has run.
    void InitNav();
    void ShowNav();
    void HideNav();
    void RefreshCoin(bool animation);
    // Freezes the display at the stored balance, then grants `coin` coins silently; the reward popup counts
    // the display up afterwards.
    void InitCoinCom(std::int32_t coin);
    void PopBtnBorrow(UIPanel::AnimationType type);
    void PopBtnBack(UIPanel::AnimationType type);
    bool PopBtnBorriwing() const;
    void OnPanelFocusChange(const GEvent_Panel_Focus_Change& param);

    NavigationBar* Bar() const { return _navigationBar.Get(); }
    engine::Object* PopHolder() const { return _popNavigationBarRT.Get(); }

private:
    friend class BrynSingleton<BarManager>;
    BarManager() = default;
    // False (with one log line for the whole run) before InitNav.
    bool Ready();

    float _navHeight = NavHeightValue;
    float _tabHeight = 161;
    engine::Handle<engine::Object> _popNavigationBarRT;
    engine::Handle<NavigationBar> _navigationBar;
    bool _warned = false;
    engine::Subscription _focus;
};
