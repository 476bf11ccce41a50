// progression/PanelPopReward.h: the reward popup: coins flying into the coin button, a hint flying onto its
// badge, a skin with try now and later, or a collection picture flying to its button. It performs the coin
// and hint grants itself; everything it schedules lives and dies with it.
#pragma once
#include <memory>
#include <vector>

#include "core/RewardItem.h"
#include "engine/core/Handle.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/PanelPopRewardData.h"
#include "ui/BtnCommon.h"
#include "ui/GOCoin.h"
#include "ui/TextBase.h"
#include "ui/framework/UIPanel.h"

class PanelPopReward : public UIPanel {
public:
    static constexpr int MaxFlyingCoins = 20;

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    // The reward shown; null before the popup has opened.
    std::shared_ptr<RewardItem> Reward() const { return _data ? _data->RewardItem : nullptr; }
    std::size_t FlyingCoins() const { return _coinList.size(); }

    engine::Object* RTTitleBg = nullptr;
    TextBase* TextTitle = nullptr;
    engine::Object* ImgCaiqi = nullptr;
    engine::Object* EfxFirework = nullptr;
    engine::Object* AddCoinContent = nullptr;
    engine::Object* AddThemeContent = nullptr;
    engine::Image* ImgThemeContent = nullptr;
    engine::Object* ImgLight = nullptr;
    BtnCommon* BtnTryNow = nullptr;
    TextBase* TextLater = nullptr;
    engine::Button* BtnLater = nullptr;
    engine::Object* AddHintContent = nullptr;
    engine::Object* ImgHint = nullptr;
    engine::Object* ObjHint = nullptr;
    TextBase* TextHintTitle = nullptr;
    engine::Object* ImgHintPoint = nullptr;
    TextBase* TextHintCount = nullptr;
    engine::Object* BtnCollection = nullptr;
    engine::Object* KorvelBox = nullptr;

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;
    void Update() override;
    // Stops every delay and tween of the popup before the framework's hide, so none of them runs on a
    // popup that is going.
    void Close(bool destroyed) override;

private:
    void ShowKind();
    void CoinFly(int count);
    void ThemeFloat();
    void HintFly(int count);
    void RefreshHintBadge();
    void OnTryNow();
    void OnLater();
    void ReturnCoins();
    // A delayed action on the popup's own object, dropped when the popup closes.
    void After(double seconds, std::function<void()> action);

    std::shared_ptr<PanelPopRewardData> _data;
    engine::Tween _seq;
    std::vector<engine::Handle<GOCoin>> _coinList;
    bool _coinBtnBorrowing = false;
    std::vector<engine::DelayId> _delays;
};
