/*
 * Runs the level-complete popup from the finished picture to the next level. OnOpen decides the
 * box and the daily first win, BuildView sets the hidden starting state, and StartAnimation plays
 * the picture, title and progress bar. Side levels pause for the stage reward popup and go on in
 * SideBarSequence; other levels fill the bar directly. BoxCheck then opens a box popup or shows
 * the buttons. OnNext starts Chain, which waits for the rating and first-win popups in turn before
 * Continuation loads the next level, and the popup closes when that reports back.
 */
#include "progression/PanelPopComplete.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "core/BrynLog.h"
#include "core/GEnum.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/Util.h"
#include "engine/gfx/Texture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "progression/FirstCompleteManager.h"
#include "progression/ItemTool.h"
#include "progression/PanelPopCollectionReward.h"
#include "progression/PanelPopDownload.h"
#include "progression/PanelPopFirstComplete.h"
#include "progression/PanelPopGiftBox.h"
#include "progression/PanelPopStageReward.h"
#include "progression/RewardPopupUtil.h"
#include "progression/ThemeManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopRate.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

using engine::Tweens;

void PanelPopComplete::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopComplete>("PanelPopComplete");
}

void PanelPopComplete::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("ImgCaiqi", _imgCaiqi);
    bind("ImgTitleBg", _imgTitleBg);
    bind("ImgTitleBg/TextTitle", _textTitle);
    bind("RTContent/RTFrame", _rtFrame);
    bind("RTContent/RTFrame/RImgContent", _rImgContent);
    bind("RTContent/RTFrame/ImgShadow", _imgShadow);
    bind("RTContent/RTFrame/ImgBorder", _imgBorder);
    bind("RTContent/RTFrame/BtnDownloadBg", _btnDownloadBg);
    bind("RTProgressBar", _rtProgressBar);
    bind("RTProgressBar/ImgBarBg/ImgBar", _imgBar);
    bind("RTProgressBar/TextRate", _textRate);
    bind("RTProgressBar/ImgBoxHolder", _imgBoxHolder);
    bind("RTProgressBar/ImgBoxHolder/ImgGiftBoxGray", _imgGiftBoxGray);
    bind("RTProgressBar/ImgBoxHolder/ImgGiftBox", _imgGiftBox);
    bind("RTProgressBar/ImgBoxHolder/ImgAddCountBg", _imgAddCountBg);
    bind("RTProgressBar/ImgBoxHolder/ImgAddCountBg/Text", _textAddCount);
    bind("GCBtnBg", _gcBtnBg);
    bind("GCBtnBg/BtnNext", _btnNext);
    bind("EfxFirework1", _efxFirework1);
    bind("EfxFirework2", _efxFirework2);
}

void PanelPopComplete::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopCompleteData>(uiData);
    _giftBoxClaim = false;
    _chainStarted = false;
    // The box popup sends this event when its box opens. The flag is read only in OnNext, so the
    // subscription has to last until the popup closes.
    _claimHandler = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Gift_Box_Claim>(
        this, [this](const GEvent_Gift_Box_Claim&) { _giftBoxClaim = true; }));

    // Decided once and stored, so the bar, the test for a full box and the reward handed to the
    // box popup all work from the same result.
    _box = CompleteRules::DecideCollectionBox(_data->NewestSideLevel);
    // Kept from the moment of opening, because both the gift box popup and Chain use the answer
    // later and must agree on it.
    _isFirstCompleteLevelToday = FirstCompleteManager::Instance().IsShowFirstComplete();

    if (!_bound) {
        // Bound once per popup object: a reopened popup keeps its listeners.
        _bound = true;
        _btnNext->Btn->onClick.AddListener([this] { OnNext(); });
        _btnNext->Animated();
        _btnDownloadBg->onClick.AddListener([this] { OnDownload(); });
    }

    BuildView();
    // The popup may be gone before the delay ends, so the callback asks the token before it uses
    // this.
    auto life = LifeOf();
    Delay(_data->Delay, [this, life] {
        if (!life.expired()) StartAnimation();
    });
}

// Puts every animated part into its starting state: hidden, transparent or stopped. StartAnimation
// relies on this, since its fades only raise the alpha from there.
void PanelPopComplete::BuildView() {
    auto& themes = ThemeManager::Instance();
    _imgBaseBg->SetSprite(themes.GetCurUsingBoardSprite());
    if (_btnNext->TextTitle) RewardPopupUtil::SetText(_btnNext->TextTitle, "common_next");
    RewardPopupUtil::SetAlpha(_rtProgressBar, 0);
    RewardPopupUtil::SetAlpha(_imgAddCountBg, 0);

    bool side = IsSide();
    // A side level shows progress toward the collection box, so all three box images take its
    // sprite; otherwise the images keep theirs and the bar counts toward the gift box from the
    // number of tiles.
    if (side) {
        auto box = engine::Resources::LoadSprite("img_collection_box");
        _imgGiftBoxGray->SetSprite(box);
        _imgGiftBox->SetSprite(box);
        _imgBoxHolder->SetSprite(box);
        _bar = CompleteRules::SideBar(_box, _data->NewestSideLevel);
    } else {
        _bar = CompleteRules::GiftBar(static_cast<std::int32_t>(GameManager::Instance().TileList().size()));
    }
    // The text starts at the old value; the tween later counts it from Shown to Target.
    _progressNumber = _bar.Shown;
    _textRate->SetText(BarText(_progressNumber));
    float width = _imgBar->Transform().sizeDelta.x;
    // Full may be 0, which gives an empty bar instead of a division by zero. The clamp keeps a
    // value beyond the goal from pushing the bar past its end.
    float shownRate =
        _bar.Full > 0 ? std::clamp(static_cast<float>(_bar.Shown) / static_cast<float>(_bar.Full), 0.0f, 1.0f)
                      : 0.0f;
    // The bar is full at x 0 and slides left by the missing share: with 40 of 100 shown and a
    // width of 300, x is -180.
    _imgBar->Transform().anchoredPosition.x = -(1.0f - shownRate) * width;
    _textAddCount->SetText(_bar.Badge);

    _rtFrame->SetActive(false);
    RewardPopupUtil::SetAlpha(_imgBaseBg, 0);
    RewardPopupUtil::SetAlpha(_imgCaiqi, 0);
    RewardPopupUtil::SetAlpha(_gcBtnBg, 0);
    _btnNext->GetObject()->SetActive(false);
    _btnDownloadBg->GetObject()->SetActive(false);
    _imgGiftBox->GetObject()->SetActive(false);
    _imgGiftBoxGray->GetObject()->SetActive(true);
    RewardPopupUtil::SetAlpha(_imgTitleBg, 0);
    _efxFirework1->Stop(true);
    _efxFirework2->Stop(true);
    if (side) _imgBoxHolder->Transform().anchoredPosition.x = 350;
    _textTitle->SetColorType(themes.GetCurUsingBoardColorType() ==
                                     static_cast<std::int32_t>(GEnum::ColorType::Dark)
                                 ? TextBase::TextColor::White
                                 : TextBase::TextColor::MainBlack);
}

engine::Tween PanelPopComplete::FillBar(float rate) {
    float width = _imgBar->Transform().sizeDelta.x;
    auto fill = Tweens::AnchorPosX(_imgBar->Transform(), -(width * rate), 1.0)
                    .SetEase(engine::Ease::OutSine)
                    .OnStart([] { SoundUtil::PlaySound(SoundConfig::Eff_Power_Up); });
    return fill;
}

// Builds one sequence: Append adds a step after the previous ones, and Join runs a step together
// with the last appended one. The frame becomes visible only in the first callback.
void PanelPopComplete::StartAnimation() {
    RewardPopupUtil::SetAlpha(_imgTitleBg, 0);
    _rImgContent->SetTexture(_data->Texture);
    // The frame and its shadow draw under the picture, so the three move and scale together as one.
    auto& content = _rtFrame->Transform();
    // The picture starts at the place and scale handed over in the data, so that it seems to
    // continue from there, then moves to the middle of its holder.
    content.SetPosition(_data->TexturePosition);
    content.localScale = {_data->TextureScale.x, _data->TextureScale.y, 0};
    _imgBorder->SetSprite(ThemeManager::Instance().GetCurUsingPhotoFrameSprite());
    _imgShadow->SetActive(ThemeManager::Instance().IsShowPhotoShadow());

    auto seq = Tweens::NewSequence();
    seq.AppendCallback([this] {
        SoundUtil::PlaySound(SoundConfig::Eff_Finish_Level);
        _rtFrame->SetActive(true);
        _efxFirework1->Play();
        _efxFirework2->Play();
    });
    // The data's Delay counts twice, once before this sequence is started and once here: with 0.5,
    // the picture appears at 0.5 seconds and begins to move at 1.0.
    seq.AppendInterval(_data->Delay);
    // Despite its name, _aniSpeedRate is passed as a duration, so a larger value makes these
    // joined steps slower.
    seq.Append(Tweens::Scale(content, _contentScale, _aniSpeedRate));
    seq.Join(Tweens::LocalMove(content, {0, 0, 0}, _aniSpeedRate));
    seq.Join(Tweens::Fade(RewardPopupUtil::Group(*_imgTitleBg), 1, _aniSpeedRate));
    seq.Join(Tweens::Fade(*_imgCaiqi, 1, _aniSpeedRate));
    seq.Join(Tweens::Fade(*_imgBaseBg, 1, _aniSpeedRate));
    seq.Append(Tweens::Fade(RewardPopupUtil::Group(*_rtProgressBar), 1, 0.5));
    auto& badge = _imgAddCountBg->Transform();
    badge.localScale = {0, 0, 1};
    float badgeY = badge.anchoredPosition.y;
    // The badge begins 24 below its laid-out height and rises to it. The height is read first
    // because this line overwrites it.
    badge.anchoredPosition.y = badgeY - 24;
    seq.Append(Tweens::Fade(RewardPopupUtil::Group(*_imgAddCountBg), 1, 0.3));
    seq.Join(Tweens::Scale(badge, 1.0f, 0.2));
    seq.Join(Tweens::AnchorPosY(badge, badgeY, 0.2));
    // A side level ends this sequence with a popup, and a sequence does not wait for a popup to
    // close. The bar therefore continues in a second sequence, started by the popup's close
    // handler or at once if it did not open.
    if (IsSide()) {
        seq.AppendCallback([this] {
            auto data = std::make_shared<PanelPopStageRewardData>();
            data->fromSideComplete = true;
            data->TilePosition = {0, 0, 0};
            auto life = LifeOf();
            if (auto* popup = Tarvik::OpenPanel<PanelPopStageReward>(UILevel::PopUI, data))
                popup->OnClosed([this, life] {
                    if (!life.expired()) SideBarSequence();
                });
            else
                SideBarSequence();
        });
    } else {
        // The bar and the number run side by side with the same length and easing, so the text
        // keeps pace with the fill.
        seq.Append(FillBar(_bar.EndRate()));
        seq.Join(Tweens::Value(_bar.Shown, _bar.Target, 1.0, [this](int n) {
                     _progressNumber = n;
                     _textRate->SetText(BarText(n));
                 }).SetEase(engine::Ease::OutSine));
        // The check comes after the fill, so a box opens only once the bar has reached its end
        // value.
        seq.AppendCallback([this] { BoxCheck(CompleteRules::GiftBoxFull(_bar)); });
        seq.Append(Tweens::Fade(RewardPopupUtil::Group(*_gcBtnBg), 1, 1.0));
    }
    seq.SetTarget(this);
    // Stored so that OnClose and OnBeforeDestroy can kill it; on a side level SideBarSequence
    // replaces it with its own.
    _animation = seq;
}

// The second half of the side-level animation, run after the stage reward popup. It ends like the
// other path, but also takes the box decision into account when it asks whether the box is full.
void PanelPopComplete::SideBarSequence() {
    auto seq = Tweens::NewSequence();
    seq.Append(FillBar(_bar.EndRate()));
    seq.Join(Tweens::Value(_bar.Shown, _bar.Target, 1.0, [this](int n) {
                 _progressNumber = n;
                 _textRate->SetText(BarText(n));
             }).SetEase(engine::Ease::OutSine));
    seq.AppendCallback([this] { BoxCheck(CompleteRules::SideBoxFull(_bar, _box)); });
    seq.Append(Tweens::Fade(RewardPopupUtil::Group(*_gcBtnBg), 1, 1.0));
    seq.SetTarget(this);
    _animation = seq;
}

// Decides between the box popup and the buttons. A full box swaps its gray image for the colored
// one and bounces first: two loops of 0.1 seconds go up to 1.2 and back, so the popup opens after
// 0.2 seconds.
void PanelPopComplete::BoxCheck(bool full) {
    if (full) {
        _imgGiftBoxGray->GetObject()->SetActive(false);
        _imgGiftBox->GetObject()->SetActive(true);
        SoundUtil::PlaySound(SoundConfig::Eff_Box_Bubble);
        Tweens::Scale(_imgBoxHolder->Transform(), 1.2f, 0.1)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetTarget(this)
            .OnComplete([this] { OpenBoxPopup(); });
    } else {
        ShowButtons();
    }
    // Input is enabled on both paths and does not wait for the bounce. The buttons cannot be
    // tapped early, because ShowButtons has not yet activated them.
    Tarvik::SetPointEnable(true);
}

// Opens the popup that fits the level kind and brings the buttons back when it closes.
void PanelPopComplete::OpenBoxPopup() {
    auto life = LifeOf();
    // Serves both as the close handler and as the fallback when no popup opened. Without the
    // fallback the buttons would stay hidden and the player could not go on.
    auto reshow = [this, life] {
        if (life.expired()) return;
        _imgGiftBox->GetObject()->SetActive(true);
        ShowButtons();
    };
    UIPanel* popup = nullptr;
    if (IsSide()) {
        auto data = std::make_shared<PanelPopCollectionRewardData>();
        // The small box's position and object let the new popup start its own box from the same
        // spot.
        data->AniStartPos = _imgGiftBox->Transform().Position();
        data->OriginBoxPos = _imgGiftBox->GetObject();
        data->CoinReward = _box.CoinReward;
        data->CollectionData = _box.Collection;
        popup = Tarvik::OpenPanel<PanelPopCollectionReward>(UILevel::PopUI, data);
    } else {
        auto data = std::make_shared<PanelPopGiftBoxData>();
        data->IsFirstCompleteLevelToday = _isFirstCompleteLevelToday;
        data->AniStartPos = _imgGiftBox->Transform().Position();
        data->OriginBoxPos = _imgGiftBox->GetObject();
        popup = Tarvik::OpenPanel<PanelPopGiftBox>(UILevel::PopUI, data);
    }
    if (popup)
        popup->OnClosed(reshow);
    else
        reshow();
}

void PanelPopComplete::ShowButtons() {
    _btnDownloadBg->GetObject()->SetActive(true);
    _btnNext->GetObject()->SetActive(true);
}

// Handles the Next tap: shows an interstitial when the rules ask for one, logs the tap, and starts
// Chain after a wait. _chainStarted stops later taps from starting a second chain.
void PanelPopComplete::OnNext() {
    if (_chainStarted) return;
    UIExtension::DisableCountDown(*_btnNext->GetObject(), 5);
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    auto& ads = AdManager::Instance();
    // Read before the ad is requested, so the wait reflects whether one was loaded at the moment
    // of the tap.
    double wait = CompleteRules::NextWait(ads.InterstitialLoaded(), _giftBoxClaim);
    if (CompleteRules::NextInterstitial(_giftBoxClaim, IsSide()))
        ads.ShowInterstitial(InterstitialType::GameComplete, true);
    ParamMap p;
    // Without level data the event is still logged, only without its id and level.
    if (_data->LevelData) {
        p.Add("id", ParamValue(_data->LevelData->ID));
        p.Add("level", ParamValue(static_cast<std::int64_t>(_data->LevelData->Index)));
    }
    AnalyticService::Instance().LogEvent(GAnalyticKey::stage_end_suc_next_cli, p);
    _chainStarted = true;
    // The wait can outlast the popup, and a routine must not be started on one that is gone.
    auto life = LifeOf();
    Delay(wait, [this, life] {
        if (!life.expired()) StartRoutine(Chain());
    });
}

// Shows up to two popups one after the other, suspending until each has reported back. The done
// flags are shared because the popups' callbacks hold them apart from this routine's own frame.
engine::Routine PanelPopComplete::Chain() {
    // Starts true, so the wait below passes at once when it is not the rating popup's turn.
    auto rateDone = std::make_shared<bool>(true);
    if (CompleteRules::TakeRateTurn()) {
        *rateDone = false;
        auto data = std::make_shared<PanelPopRateData>();
        data->Callback = [rateDone] { *rateDone = true; };
        // A popup that did not open will not call back, so the flag is set here; otherwise the
        // wait would not end.
        if (!Tarvik::OpenPanel<PanelPopRate>(UILevel::PopUI, data)) *rateDone = true;
    }
    engine::WaitUntil rated{[rateDone] { return *rateDone; }};
    co_await rated;
    // Already done unless this is the first win of the day, so on other wins the second wait
    // passes at once.
    auto firstWinDone = std::make_shared<bool>(!_isFirstCompleteLevelToday);
    if (_isFirstCompleteLevelToday) {
        auto data = std::make_shared<PanelPopFirstCompleteData>();
        data->RewardItem = FirstCompleteManager::Instance().GetRewardInfo();
        data->OnComplete = [firstWinDone] { *firstWinDone = true; };
        if (!Tarvik::OpenPanel<PanelPopFirstComplete>(UILevel::PopUI, data)) *firstWinDone = true;
    }
    engine::WaitUntil firstWin{[firstWinDone] { return *firstWinDone; }};
    co_await firstWin;
    Continuation();
}

// May be called after the data is cleared; the download popup then gets a null texture.
void PanelPopComplete::OnDownload() {
    auto data = std::make_shared<PanelPopDownloadData>();
    data->Texture = _data ? _data->Texture : nullptr;
    Tarvik::OpenPanel<PanelPopDownload>(UILevel::PopUI, data);
}

// Maps the game mode to a level type: mode 0 gives 0 and any other mode gives 1. When the default
// panel is LastLevel, the level data is updated first and NextLevel runs from that callback;
// otherwise it runs at once.
void PanelPopComplete::Continuation() {
    std::int32_t type = StatusUtil::CurrentGameMode() != 0 ? 1 : 0;
    if (StatusUtil::DefaultPanel() == static_cast<std::int32_t>(GEnum::DefaultPanel::LastLevel)) {
        auto life = LifeOf();
        LevelManager::Instance().UpdateLevelData(type, false, [this, life, type] {
            if (!life.expired()) NextLevel(type);
        });
        return;
    }
    NextLevel(type);
}

// The popup stays open until NextPanel calls back, so it remains on screen while the next panel is
// prepared.
void PanelPopComplete::NextLevel(std::int32_t type) {
    auto life = LifeOf();
    LevelManager::Instance().NextPanel(type, [this, life] {
        if (!life.expired() && !IsClosing()) CloseSelf();
    });
}

// Does nothing without a reward or after the data is cleared. The difficulty is clamped before it
// indexes the table, so -1 reads entry 0 and 5 reads entry 2. An entry of 20 would grant 200
// coins, and Chain starts once that grant completes.
void PanelPopComplete::OnRewardedVideo(bool getReward) {
    if (!getReward || !_data) return;
    std::size_t diff = static_cast<std::size_t>(std::clamp(_data->DiffIndex, 0, 2));
    auto life = LifeOf();
    ItemTool::AddCoin(GameConfig::CompleteRaward[diff] * 10, true, [this, life] {
        if (!life.expired()) StartRoutine(Chain());
    });
}

void PanelPopComplete::OnLanguageChange(const GEvent_Language_Change*) {
    RewardPopupUtil::SetText(_textTitle, "common_complete", true);
}

void PanelPopComplete::OnClose() {
    // The handler captures this, so it has to be gone before the popup is.
    _claimHandler.Reset();
    _animation.Kill();
}

// Drops this popup's hold on the picture before the memory cleanup, so the cleanup can count on it
// being released here. The animation is killed again for the case where OnClose did not run, and
// the base class goes last.
void PanelPopComplete::OnBeforeDestroy() {
    _animation.Kill();
    if (_data) _data->Texture.reset();
    Util::CleanRAM();
    UIPanel::OnBeforeDestroy();
}

void PanelPopComplete::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
}
