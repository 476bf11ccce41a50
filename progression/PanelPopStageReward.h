// progression/PanelPopStageReward.h: the stage-reward popup: a coin flies out of the tile that reached the
// stage, a marker sweeps over five multiplier cells, and the player takes the base prize or watches a video
// for the multiplied one.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Types.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tweens.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class Text;
}  // namespace engine
class BtnCommon;
class CellRewardSlider;

class PanelPopStageRewardData : public UIPanelData {
public:
    engine::Vector3 TilePosition{};  // world position of the tile; (0, 0, 0) after a side level
    bool ShowIN = false;             // not read
    bool fromSideComplete = false;   // opened by the level-complete popup after a side level
};

class PanelPopStageReward : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    const std::shared_ptr<PanelPopStageRewardData>& Data() const { return _data; }
    int RewardSliderCurrentIndex() const { return _rewardSliderCurrentIndex; }
    bool SweepPlaying() const { return _sliderAni.IsPlaying(); }
    std::int32_t BaseCoin() const;
    // The button on TextClaim: the base prize.
    void OnClaim();
    // A rewarded video's result.
    void OnRewardedResult(bool getReward);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;
    void ShowAnimationComplete() override;

private:
    bool Side() const { return _data && _data->fromSideComplete; }
    const std::array<std::int32_t, 5>& Multipliers() const;
    void StartIntro();
    void IntroDone();
    void StartSweep();
    void RefreshSweep();
    void Pay(std::int32_t amount);

    std::shared_ptr<PanelPopStageRewardData> _data;
    std::vector<CellRewardSlider*> _cellRewardSliderArray;
    engine::Tween _sliderAni;
    engine::Sequence _coinAni;
    int _rewardSliderCurrentIndex = -1;
    int _rewardSliderIndex = -1;
    float _halfRewardSliderWidth = 0;
    float _sliderX = 0;
    // Input stays blocked from the open until the coin has landed; later show hooks never block it again.
    bool _introDone = false;
    bool _paying = false;
    bool _bound = false;

    engine::Image* _imgBaseBg = nullptr;
    engine::Object* _imgCaiqi = nullptr;
    engine::Object* _imgLight = nullptr;
    engine::Image* _imgCoin = nullptr;
    engine::ParticleSystem* _efxCoinStar = nullptr;
    engine::Object* _rtRewardSlider = nullptr;
    engine::Object* _imgRewardSlider = nullptr;
    engine::Object* _rtContent = nullptr;
    BtnCommon* _btnRV = nullptr;
    engine::Text* _textClaim = nullptr;
    engine::Button* _btnClaim = nullptr;
    engine::Text* _textCoin = nullptr;
};
