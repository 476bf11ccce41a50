// progression/PanelPopTheme.h: the theme shop: tabs for frames, boards and effects, the grid of the tab's
// skins, and one button that buys a random skin of the tab that the player does not own yet.
#pragma once
#include <memory>
#include <vector>

#include "core/GEnum.h"
#include "core/ThemeData.h"
#include "engine/event/EventBus.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "progression/ThemeTypeLoopAdapter.h"
#include "ui/BtnCommon.h"
#include "ui/BtnIcon.h"
#include "ui/TextBase.h"
#include "ui/framework/UIPanel.h"

// Declares the theme shop panel, its open data, which carries no fields, and the state behind the
// view. The public widget pointers are filled by BindChildren; the private part holds the current
// tab, the list last shown for it, and the tween and subscriptions that live while the panel is
// open. OnTab, OnBuy and the bus messages all end in Refresh or in a grant.
class PanelPopThemeData : public UIPanelData {};

class PanelPopTheme : public UIPanel {
public:
    // Coins spent for one random skin, whatever the tab; also the text on BtnCoin.
    static constexpr int THEME_PRICE = 500;
    // Coins OnRVResult adds when the video earned its reward.
    static constexpr int RV_REWARD = 100;

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    GEnum::ItemType CurPageItemType() const { return _curPageItemType; }
    // The list as of the last Refresh, in the order ThemeManager sorted it.
    const std::vector<std::shared_ptr<ThemeData>>& ShownList() const { return _lstThemeData; }

    // The handlers of the rewarded-video button, which the view leaves unbound.
    void OnBtnRVClick();
    void OnRVResult(bool getReward);

    TextBase* TextTitle = nullptr;
    TextBase* TextTotal = nullptr;
    engine::Button* BtnPhotoFrame = nullptr;
    engine::Button* BtnBackground = nullptr;
    engine::Button* BtnEfx = nullptr;
    TextBase* TxtPhotoFrame = nullptr;
    TextBase* TxtBackground = nullptr;
    TextBase* TxtEfx = nullptr;
    engine::Object* ImgMoveBoard = nullptr;
    ThemeTypeLoopAdapter* ThemeLoopAdapter = nullptr;
    engine::Object* ObjBottom = nullptr;
    // Shown and hidden together with ObjBottom.
    engine::Object* ImgMask = nullptr;
    BtnCommon* BtnCoin = nullptr;
    BtnIcon* BtnClose = nullptr;
    TextBase* TextClose = nullptr;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void Refresh(bool scrollToTop);
    void OnCurUsingThemeChange() { Refresh(false); }
    void OnTab(GEnum::ItemType tab, engine::Button* button);
    void OnBuy();

    std::shared_ptr<PanelPopThemeData> _data;
    std::vector<std::shared_ptr<ThemeData>> _lstThemeData;
    // The tab that Refresh lists and OnBuy draws from; photo frames until another is clicked.
    GEnum::ItemType _curPageItemType = GEnum::ItemType::Theme_PhotoFrame;
    // The three groups stay null until OnOpen finds or makes them.
    engine::CanvasGroup* _photoFrameGroup = nullptr;
    engine::CanvasGroup* _backgroundGroup = nullptr;
    engine::CanvasGroup* _efxGroup = nullptr;
    engine::Tween _moveBoard;
    // Each entry keeps one listener alive; clearing the vector ends them.
    std::vector<engine::Subscription> _events;
};
