/*
 * Presents a gift box that flies in, opens by a claim or a rewarded video, and gives a skin or
 * coins. OnOpen hides the parts, wires the buttons once and starts FlyIn; Claim plays the "Open"
 * clip and, after its length, OpenTheBox draws the prize and passes it to ItemTool, whose callback
 * closes the panel. Pointer input is a global switch that this panel turns off during its
 * animations, and OnClose turns it back on. _opening stops a box from being claimed twice.
 */
#include "progression/PanelPopGiftBox.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "core/GEvent.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/RandomSource.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"
#include "progression/RewardPopupUtil.h"
#include "progression/ThemeManager.h"
#include "ui/BtnCommon.h"
#include "ui/MessageManager.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/Tarvik.h"

using engine::Tweens;

namespace {

// Some statuses may have no event name for this video type; an empty name is not logged.
void LogRewarded(AdStatus status) {
    if (auto event = GAnalyticKey::RewardedLog(RewardedVideoType::GiftComplete, status); !event.empty())
        AnalyticService::Instance().LogEvent(event);
}

// The kinds of skin a box can still give, board, photo frame, effect.
std::vector<GEnum::ItemType> BuyableKinds() {
    std::vector<GEnum::ItemType> kinds;
    // Kinds with nothing left to get are skipped. If none is left the list is empty, and Prize
    // then decides for coins.
    for (auto kind :
         {GEnum::ItemType::Theme_Background, GEnum::ItemType::Theme_PhotoFrame, GEnum::ItemType::Theme_Efx})
        if (ThemeManager::Instance().IsExistUngetThemeByBuy(kind)) kinds.push_back(kind);
    return kinds;
}

}  // namespace

// An empty result means coins. A free box ignores r and gets a kind whenever one is left; a paid
// box gets one only while r is at most GiftBoxThemeRate. drawKind is clamped to the list: with two
// kinds, 5 becomes 1 and picks the second.
std::optional<GEnum::ItemType> PanelPopGiftBox::Prize(bool paid, int r,
                                                      const std::vector<GEnum::ItemType>& kinds,
                                                      int drawKind) {
    if (kinds.empty() || (paid && r > GameConfig::GiftBoxThemeRate)) return std::nullopt;
    return kinds[static_cast<std::size_t>(std::clamp(drawKind, 0, static_cast<int>(kinds.size()) - 1))];
}

void PanelPopGiftBox::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopGiftBox>("PanelPopGiftBox");
}

void PanelPopGiftBox::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("ImgTitleBg", _imgTitleBg);
    bind("ImgTitleBg/TextTitle", _textTitle);
    bind("ImgBox", _imgBox);
    bind("KorvelBox", _korvelBox);
    bind("KorvelBox", _korvelBoxButton);
    bind("KorvelBoxCollection", _korvelBoxCollection);
    bind("CGBtnHolder", _cgBtnHolder);
    bind("CGBtnHolder/BtnClaim", _btnClaim);
    bind("CGBtnHolder/BtnClose", _btnClose);
    bind("CGBtnHolder/BtnClose/Text", _btnCloseText);
}

void PanelPopGiftBox::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopGiftBoxData>(uiData);
    _opening = false;
    AnalyticService::Instance().LogEvent(GAnalyticKey::stage_end_gift_show);
    // The flag is read before the next step sets it, so this opening still knows the value from
    // before it was shown.
    _firstFreeClaim = StatusUtil::FirstGiftBoxClaim();
    // The free box is used up by being shown, claimed or not.
    if (!_firstFreeClaim) StatusUtil::FirstGiftBoxClaim(true);

    RewardPopupUtil::SetAlpha(_imgBaseBg, 0);
    RewardPopupUtil::SetAlpha(_imgTitleBg, 0);
    RewardPopupUtil::SetAlpha(_cgBtnHolder, 0);
    // OpenTheBox makes the whole panel transparent, so its alpha is restored here while the
    // separate parts start at 0.
    RewardPopupUtil::SetAlpha(GetObject(), 1);
    _korvelBox->GetObject()->SetActive(false);
    _korvelBoxCollection->GetObject()->SetActive(false);
    _imgBox->GetObject()->SetActive(false);
    _imgBox->Transform().localScale = {0.19f, 0.19f, 1};
    _btnClaim->GetObject()->SetActive(true);
    // Input stays off until the buttons have faded in, so nothing can be pressed during the
    // flight.
    Tarvik::SetPointEnable(false);

    // Listeners are added without removing old ones, so a second pass would make one press fire
    // twice.
    if (!_bound) {
        _bound = true;
        if (FreeBox()) {
            _btnClaim->SetBtnIcon(BtnCommon::Icon::Text);
            _btnClaim->Btn->onClick.AddListener([this] { Claim(true); });
            _korvelBoxButton->onClick.AddListener([this] { Claim(true); });
        } else {
            _btnClaim->SetBtnIcon(BtnCommon::Icon::IconAndText);
            _btnClaim->AddRewardedVideoListener(
                RewardedVideoType::GiftComplete,
                [this, life = LifeOf()](bool getReward) {
                    if (!life.expired()) Claim(getReward);
                },
                true);
            // The box itself has no rewarded-video wiring like the claim button's, so its press
            // goes through RequestVideo; both ways end in Claim.
            _korvelBoxButton->onClick.AddListener([this] { RequestVideo(); });
        }
        _btnClose->onClick.AddListener([this] { OnBtnClose(); });
    }
    FlyIn();
}

void PanelPopGiftBox::RequestVideo() {
    LogRewarded(AdStatus::UIShow);
    auto& ads = AdManager::Instance();
    // With no video loaded the player gets a toast and can press again, as nothing has been
    // claimed yet.
    if (!ads.RewardedVideoLoaded()) {
        MessageManager::ShowToast(LanguageService::Instance().GetText("toast_video_preparing"));
        return;
    }
    LogRewarded(AdStatus::Click);
    ads.ShowRewardVideo(RewardedVideoType::GiftComplete, [this, life = LifeOf()](bool getReward) {
        if (!life.expired()) OnVideoResult(getReward);
    });
    AnalyticService::Instance().LogEvent(GAnalyticKey::Ad_rewarded_video_click);
    LogRewarded(AdStatus::Ready);
}

void PanelPopGiftBox::OnVideoResult(bool getReward) {
    if (!getReward && AdManager::Instance().RewardedVideoLoaded()) LogRewarded(AdStatus::Ready);
    Claim(getReward);
}

void PanelPopGiftBox::FlyIn() {
    auto life = LifeOf();
    // The panel can be destroyed during this delay, so life is checked before any member is used.
    Delay(0.5, [this, life] {
        if (life.expired()) return;
        SoundUtil::PlaySound(SoundConfig::Eff_Box_Show);
        // When the flight ends, the still picture is swapped for the animated box at rest in its
        // "Loop" clip.
        RewardPopupUtil::FlyBoxIn(this, *_imgBox, _data->AniStartPos, _data->OriginBoxPos, *_imgBaseBg,
                                  [this] {
                                      _imgBox->GetObject()->SetActive(false);
                                      _korvelBox->GetObject()->SetActive(true);
                                      _korvelBox->Play("Loop", true);
                                  });
        // Runs alongside the flight, and its end gives input back: a 0.5 delay plus a 1.0 fade, so
        // 1.5 after opening. SetTarget lets OnClose cancel it.
        Tweens::Fade(RewardPopupUtil::Group(*_cgBtnHolder), 1, 1.0).SetTarget(this).OnComplete([] {
            Tarvik::SetPointEnable(true);
        });
        Tweens::Fade(RewardPopupUtil::Group(*_imgTitleBg), 1, 1.0).SetTarget(this);
    });
}

void PanelPopGiftBox::Claim(bool result) {
    if (_opening) return;
    // Both controls are blocked briefly, so a quick second press does not start another request.
    UIExtension::DisableCountDown(*_btnClaim->GetObject(), 0.5f);
    UIExtension::DisableCountDown(*_korvelBox->GetObject(), 0.5f);
    AnalyticService::Instance().LogEvent(GAnalyticKey::stage_end_gift_rv_cli);
    // A failed video leaves _opening false, so the box can still be claimed; only the press has
    // been logged.
    if (!result) return;
    _opening = true;
    SoundUtil::PlaySound(SoundConfig::Eff_Box_Get);
    engine::EventBus::Global().Send(GEvent_Gift_Box_Claim{});
    RewardPopupUtil::SetAlpha(_cgBtnHolder, 0);
    Tarvik::SetPointEnable(false);
    _btnClaim->GetObject()->SetActive(false);
    _korvelBox->GetObject()->SetActive(true);
    _korvelBox->Play("Open", false);
    auto life = LifeOf();
    // The wait equals the clip's length, with negative lengths raised to 0, so -1 would open the
    // box without waiting.
    Delay(std::max(0.0f, _korvelBox->ClipLength("Open")), [this, life] {
        if (!life.expired()) OpenTheBox();
    });
}

void PanelPopGiftBox::OpenTheBox() {
    // The panel is only made invisible, not closed, because it has to live until the reward is
    // done and closeAfter runs.
    RewardPopupUtil::SetAlpha(GetObject(), 0);
    int r = RandomSource::Shared().Range(1, 101);
    auto kinds = BuyableKinds();
    bool paid = !FreeBox();
    int drawKind = 0;
    // Repeats the test in Prize so that the second random number is drawn only when a kind will be
    // picked. Change both together.
    if (!kinds.empty() && !(paid && r > GameConfig::GiftBoxThemeRate))
        drawKind = RandomSource::Shared().Range(0, static_cast<int>(kinds.size()));
    auto life = LifeOf();
    auto closeAfter = [this, life] {
        if (!life.expired() && !IsClosing()) CloseSelf();
    };
    // Coins are the fallback twice: when Prize returns nothing, and when the chosen kind yields no
    // skin.
    if (auto kind = Prize(paid, r, kinds, drawKind))
        if (auto skin = ThemeManager::Instance().GetRandomTheme(*kind)) {
            // The reward popup's buttons need input.
            Tarvik::SetPointEnable(true);
            ItemTool::AddItem(skin, true, closeAfter);
            return;
        }
    ItemTool::AddCoin(CoinPrize, true, closeAfter);
}

void PanelPopGiftBox::OnBtnClose() {
    UIExtension::DisableCountDown(*_btnClose->GetObject(), 1.0f);
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    if (!IsClosing()) CloseSelf();
}

void PanelPopGiftBox::OnLanguageChange(const GEvent_Language_Change*) {
    if (_btnClaim->TextTitle) RewardPopupUtil::SetText(_btnClaim->TextTitle, "first_complete_claim_btn");
    RewardPopupUtil::SetText(_textTitle, "gift_box_title", true);
    RewardPopupUtil::SetText(_btnCloseText, "first_complete_close_btn");
}

void PanelPopGiftBox::OnClose() {
    // Kills the fades tied to this panel so they do not go on after closing, then restores input
    // whatever stage the box had reached.
    Tweens::KillTarget(this);
    Tarvik::SetPointEnable(true);
}

void PanelPopGiftBox::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
}
