/*
 * Pays a stage reward, either the plain base amount or, after a rewarded video, a larger prize
 * picked by a marker sweeping over a row of cells. OnOpen fills the popup, StartIntro flies the
 * coin in, IntroDone reveals the rest and starts the sweep, and both ways of claiming end in Pay,
 * which closes the popup. Input is blocked while the intro runs, and _introDone tells
 * ShowAnimationComplete and OnClose whether it still is running. Delayed steps and the video
 * result hold a life token and do nothing once it has expired.
 */
#include "progression/PanelPopStageReward.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "engine/core/Format.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/CellRewardSlider.h"
#include "progression/ItemTool.h"
#include "progression/RewardPopupUtil.h"
#include "progression/StageRewardManager.h"
#include "ui/BtnCommon.h"
#include "ui/framework/Tarvik.h"

using engine::Tweens;

void PanelPopStageReward::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopStageReward>("PanelPopStageReward");
    // OnOpen finds the cells by their component type, so that type is registered together with the
    // popup.
    CellRewardSlider::RegisterTemplateComponents();
}

void PanelPopStageReward::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("PanelBase/ImgBaseUI/ImgCaiqi", _imgCaiqi);
    bind("PanelBase/ImgBaseUI/ImgLight", _imgLight);
    bind("PanelBase/ImgBaseUI/ImgCoin", _imgCoin);
    bind("PanelBase/ImgBaseUI/EFXCoinStar", _efxCoinStar);
    bind("PanelBase/ImgBaseUI/RTContent", _rtContent);
    bind("PanelBase/ImgBaseUI/RTContent/RTRewardSlider", _rtRewardSlider);
    bind("PanelBase/ImgBaseUI/RTContent/RTRewardSlider/ImgRewardSlider", _imgRewardSlider);
    bind("PanelBase/ImgBaseUI/RTContent/BtnRV", _btnRV);
    bind("PanelBase/ImgBaseUI/RTContent/TextClaim", _textClaim);
    // The claim label is bound as text and as button, so tapping the label claims.
    bind("PanelBase/ImgBaseUI/RTContent/TextClaim", _btnClaim);
    bind("PanelBase/ImgBaseUI/RTContent/TextCoin", _textCoin);
}

std::int32_t PanelPopStageReward::BaseCoin() const {
    return Side() ? StageRewardManager::SideBaseCoin : StageRewardManager::BaseCoin;
}

const std::array<std::int32_t, 5>& PanelPopStageReward::Multipliers() const {
    return Side() ? StageRewardManager::RewardSliderDataArray_Side
                  : StageRewardManager::RewardSliderDataArray;
}

void PanelPopStageReward::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopStageRewardData>(uiData);
    _introDone = false;
    _paying = false;
    // No cell has index -1, so the first RefreshSweep sees a change and paints the label and the
    // cells.
    _rewardSliderCurrentIndex = -1;
    Tarvik::SetPointEnable(false);

    if (!_bound) {
        // Bound once per popup object: a reopened popup keeps its listeners.
        _bound = true;
        _btnRV->Btn->onClick.AddListener([this] {
            // Freezes the marker on the cell shown at the tap, so the prize cannot change during
            // the video. Without a loaded video the sweep goes on.
            if (AdManager::Instance().RewardedVideoLoaded()) _sliderAni.Pause();
        });
        _btnClaim->onClick.AddListener([this] { OnClaim(); });
    }
    // Stands outside the _bound block because Side() picks the video type for each opening. The
    // result can arrive after the popup has gone, hence the life token.
    _btnRV->AddRewardedVideoListener(
        Side() ? RewardedVideoType::NewestSideComplete : RewardedVideoType::StageReward,
        [this, life = LifeOf()](bool getReward) {
            if (!life.expired()) OnRewardedResult(getReward);
        },
        true);
    _imgCaiqi->SetActive(false);
    _cellRewardSliderArray.clear();
    _rtRewardSlider->GetComponentsInChildren<CellRewardSlider>(_cellRewardSliderArray, true);
    const auto& multi = Multipliers();
    // The index is clamped to the multiplier table: with five entries, a sixth cell would repeat
    // the last one.
    for (std::size_t i = 0; i < _cellRewardSliderArray.size(); ++i)
        _cellRewardSliderArray[i]->SetMulti(multi[std::min(i, multi.size() - 1)]);
    _textCoin->SetText(engine::Format("+{0}", BaseCoin()));
    StartIntro();
}

void PanelPopStageReward::ShowAnimationComplete() {
    UIPanel::ShowAnimationComplete();
    // The show animation can end after the coin has landed (a popup opened without a tile position lands
    // it at once): the block then would never be lifted, so only an intro still running blocks.
    if (!_introDone) Tarvik::SetPointEnable(false);
}

// Hides everything but the coin, which starts transparent at a tenth of its size. _rtContent is
// only made transparent, not inactive, because IntroDone fades it in.
void PanelPopStageReward::StartIntro() {
    _imgBaseBg->GetObject()->SetActive(false);
    _imgLight->SetActive(false);
    _rtRewardSlider->SetActive(false);
    _efxCoinStar->Stop(true);
    RewardPopupUtil::SetAlpha(_rtContent, 0);
    _imgCoin->Transform().localScale = {0.1f, 0.1f, 1};
    RewardPopupUtil::SetAlpha(_imgCoin, 0);
    _textCoin->GetObject()->SetActive(false);
    auto life = LifeOf();
    Delay(0.2, [this, life] {
        if (life.expired()) return;
        auto& coin = _imgCoin->Transform();
        const auto& p = _data->TilePosition;
        // A position closer to the origin than 0.00001 counts as no tile position: the squared
        // length is compared with 1e-10. With (0, 0, 0) the coin skips the flight and lands at
        // once.
        if (p.x * p.x + p.y * p.y + p.z * p.z >= 1e-10) {
            coin.SetPosition(p);
            // Read after SetPosition, so the world position of the tile is now expressed in local
            // coordinates, which the tweens below use. The coin first rises 200 from there in 0.7
            // seconds, then takes 1 second to reach (0, -8).
            auto start = coin.LocalPosition();
            auto seq = Tweens::NewSequence();
            seq.Append(Tweens::LocalMove(coin, {start.x, start.y + 200, start.z}, 0.7)
                           .SetEase(engine::Ease::OutBack));
            seq.Join(Tweens::Scale(coin, 0.3f, 0.3));
            seq.Join(Tweens::Fade(*_imgCoin, 1, 0.3));
            seq.Append(Tweens::To<float>([&coin] { return coin.LocalPosition().x; },
                                         [&coin](float x) {
                                             // x and y run as separate tweens. Each reads the
                                             // current position again and replaces only its own
                                             // axis, so neither overwrites the other.
                                             auto l = coin.LocalPosition();
                                             coin.SetLocalPosition({x, l.y, l.z});
                                         },
                                         0.0f, 1.0)
                           .SetEase(engine::Ease::OutBack));
            seq.Join(Tweens::To<float>([&coin] { return coin.LocalPosition().y; },
                                       [&coin](float y) {
                                           auto l = coin.LocalPosition();
                                           coin.SetLocalPosition({l.x, y, l.z});
                                       },
                                       -8.0f, 1.0)
                         .SetEase(engine::Ease::OutBack));
            seq.Join(Tweens::Scale(coin, 1.0f, 1.0));
            seq.AppendCallback([this] { IntroDone(); });
            seq.SetTarget(this);
            _coinAni = seq;
        } else {
            // Sets the resting place, full size and full opacity directly, as no flight will lead
            // there.
            coin.anchoredPosition = {0, -8};
            coin.localScale = {1, 1, 1};
            RewardPopupUtil::SetAlpha(_imgCoin, 1);
            IntroDone();
        }
    });
}

void PanelPopStageReward::IntroDone() {
    // Set before anything else, so that a show animation ending later does not block input again.
    _introDone = true;
    Tarvik::SetPointEnable(true);
    _imgBaseBg->GetObject()->SetActive(true);
    _imgLight->SetActive(true);
    _textCoin->GetObject()->SetActive(true);
    _rtRewardSlider->SetActive(true);
    StartSweep();
    _efxCoinStar->Play();
    _imgCaiqi->SetActive(true);
    Tweens::Fade(RewardPopupUtil::Group(*_rtContent), 1, 1.0).SetTarget(this);
}

// Runs the marker between the two ends of the slider without end, 2 seconds each way. A slider 600
// wide gives a range of -300 to 300.
void PanelPopStageReward::StartSweep() {
    _halfRewardSliderWidth = _rtRewardSlider->Transform().sizeDelta.x / 2;
    auto& marker = _imgRewardSlider->Transform();
    marker.anchoredPosition.x = -_halfRewardSliderWidth;
    _sliderX = -_halfRewardSliderWidth;
    _sliderAni = Tweens::AnchorPosX(marker, _halfRewardSliderWidth, 2.0)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .OnUpdate([this] { RefreshSweep(); });
    _sliderAni.SetTarget(this);
    // Fills the label and the cells now instead of waiting for the first tween update.
    RefreshSweep();
}

// Turns the marker's position into a cell index on each tween update. It returns early while the
// marker stays in the same cell, so texts and cells are touched only on a change.
void PanelPopStageReward::RefreshSweep() {
    _sliderX = _imgRewardSlider->Transform().anchoredPosition.x;
    int cells = static_cast<int>(_cellRewardSliderArray.size());
    _rewardSliderIndex = StageRewardManager::CellIndex(_sliderX, _halfRewardSliderWidth * 2, cells);
    if (_rewardSliderIndex == _rewardSliderCurrentIndex) return;
    _rewardSliderCurrentIndex = _rewardSliderIndex;
    if (_btnRV->TextTitle)
        _btnRV->TextTitle->SetText(
            engine::Format("+{0}", StageRewardManager::VideoPrize(Side(), _rewardSliderCurrentIndex)));
    for (int i = 0; i < cells; ++i)
        _cellRewardSliderArray[static_cast<std::size_t>(i)]->SetType(i == _rewardSliderCurrentIndex
                                                                         ? CellRewardSlider::CellType::Light
                                                                         : CellRewardSlider::CellType::Dark);
}

void PanelPopStageReward::OnClaim() {
    // Tested before the interstitial, so a second tap brings neither another ad nor another
    // payout.
    if (_paying) return;
    AdManager::Instance().ShowInterstitial(InterstitialType::StageReward, false);
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    Pay(BaseCoin());
    if (Side()) AnalyticService::Instance().LogEvent(GAnalyticKey::special_levelend_rv_claim);
}

void PanelPopStageReward::OnRewardedResult(bool getReward) {
    if (!getReward) {
        // A failed or cancelled video pays nothing and resumes the sweep that the tap had paused.
        _sliderAni.Play();
        return;
    }
    if (_paying) return;
    // The index is -1 until the sweep has started; max turns that into the first cell.
    Pay(StageRewardManager::VideoPrize(Side(), std::max(_rewardSliderCurrentIndex, 0)));
    _btnRV->GetObject()->SetActive(false);
    _textClaim->GetObject()->SetActive(false);
}

void PanelPopStageReward::Pay(std::int32_t amount) {
    // One payout per popup: a second tap while the reward shows would pay twice.
    _paying = true;
    auto life = LifeOf();
    // The popup closes 0.1 seconds after AddCoin calls back. Life is tested in both callbacks, as
    // each runs later, and IsClosing covers a popup closed by something else in between.
    ItemTool::AddCoin(amount, true, [this, life] {
        if (life.expired()) return;
        _sliderAni.Kill();
        Delay(0.1, [this, life] {
            if (!life.expired() && !IsClosing()) CloseSelf();
        });
    });
}

void PanelPopStageReward::OnLanguageChange(const GEvent_Language_Change*) {
    // Only this label needs translating here; the video button shows an amount that RefreshSweep
    // writes.
    RewardPopupUtil::SetText(_textClaim, "common_claim");
}

void PanelPopStageReward::OnClose() {
    _sliderAni.Kill();
    // Stops the flight, so its last step cannot run IntroDone on a closed popup.
    _coinAni.Kill();
    // A popup closed from outside before its coin landed still gives input back.
    if (!_introDone) Tarvik::SetPointEnable(true);
}

// OnOpen takes new data and collects the cells again, so nothing held here is carried into the
// next opening.
void PanelPopStageReward::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    _cellRewardSliderArray.clear();
}
