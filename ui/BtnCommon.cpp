/*
 * Applies colour, size and icon layouts to a button and runs its press effect, breathing animation
 * and rewarded-video binding. The setters store a value and refresh the view, and Awake repeats
 * all three refreshes once the object is up. AddRewardedVideoListener connects the click to
 * ShowRewardedVideo and the loaded event to RewardedVideoReady; the result of a video comes back
 * through OnReward, which ends in the caller's callback. _adStatus tells whether a placement is
 * bound, and _aniName is the id by which the breathing sequence is found, rewound and killed.
 */
#include "ui/BtnCommon.h"

#include <array>

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "ads/GAnalyticKey.h"
#include "core/BrynLog.h"
#include "core/GEvent.h"
#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/tween/Tweens.h"
#include "ui/MessageManager.h"
#include "ui/UIExtension.h"

namespace {
// Each name stands at the index equal to its enum value, for example SizeNames[2] is "Small" and
// Size::Small is 2, so a change to an enum needs the same change here.
constexpr std::array<const char*, 3> ColorNames = {"Main", "Sub", "Custom"};
constexpr std::array<const char*, 4> SizeNames = {"Big", "Medium", "Small", "Custom"};
constexpr std::array<const char*, 4> IconNames = {"Text", "Icon", "IconAndText", "Custom"};
}  // namespace

void BtnCommon::RegisterTemplateComponents() {
    TextBase::RegisterTemplateComponents();
    if (engine::ComponentRegistry::Find("BtnCommon")) return;
    engine::Properties<BtnCommon> p;
    p.Enum("btnColor", &BtnCommon::BtnColor, &BtnCommon::SetBtnColor, ColorNames);
    p.Enum("btnSize", &BtnCommon::BtnSize, &BtnCommon::SetBtnSize, SizeNames);
    p.Enum("btnIcon", &BtnCommon::BtnIcon, &BtnCommon::SetBtnIcon, IconNames);
    p.Value("clickAnimation", &BtnCommon::ClickAnimation, &BtnCommon::SetClickAnimation);
    engine::ComponentRegistry::Register<BtnCommon>("BtnCommon", std::move(p));
}

void BtnCommon::BindChildren(engine::ChildBinding& bind) {
    bind("", Btn);
    bind("ImgBtnAnimation", ImgBtnAnimation);
    bind("ImgBtnAnimation/ImgBtnBg", ImgBtnBg);
    bind("ImgBtnAnimation/RTContentBg", RTContentBg);
    bind("ImgBtnAnimation/RTContentBg/ImgIcon", ImgIcon);
    bind("ImgBtnAnimation/RTContentBg/TextTitle", TextTitle);
    bind("ImgBtnAnimation/ImgBtnInteractable", ImgBtnInteractable);
}

void BtnCommon::SetBtnColor(Color color) {
    _btnColor = color;
    RefreshBtnType();
}
void BtnCommon::SetBtnSize(Size size) {
    _btnSize = size;
    RefreshBtnSize();
}
void BtnCommon::SetBtnIcon(Icon icon) {
    _btnIcon = icon;
    RefreshBtnIcon();
}

void BtnCommon::Awake() {
    // A setter called before the children were bound could only store its value, because the
    // refreshes return early without them; here the stored values reach the view.
    RefreshBtnType();
    RefreshBtnSize();
    RefreshBtnIcon();
    _aniName = "AniBreath" + GetObject()->Name();
    _adStatus = false;
    if (Btn) Btn->onClick.AddListener([] { SoundUtil::PlaySound("click"); });
}

void BtnCommon::OnDestroy() {
    // The breathing sequence loops without end, so it has to be killed here or it would go on
    // scaling a transform that is being destroyed.
    engine::Tweens::Kill(_aniName);
    _videoLoaded.Reset();
    if (ImgBtnAnimation) engine::Tweens::KillTarget(&ImgBtnAnimation->Transform());
}

void BtnCommon::RefreshBtnType() {
    if (!ImgBtnBg) {
        // A button whose view is gone stops listening.
        _videoLoaded.Reset();
        return;
    }
    // The bold font goes to all colour types, and Main and Sub both get a white title; Custom
    // keeps the title colour it already has.
    if (TextTitle) {
        TextTitle->SetFontType(TextBase::TextFont::Bold);
        TextTitle->SetFontStyle(engine::FontStyle::Bold);
        if (_btnColor != Color::Custom) TextTitle->SetColorType(TextBase::TextColor::White);
    }
    ImgBtnBg->SetAlpha(1);
}

void BtnCommon::RefreshBtnSize() {
    if (!RTContentBg || !TextTitle) return;
    auto& content = RTContentBg->Transform();
    auto& title = TextTitle->Transform();
    switch (_btnSize) {
        case Size::Big:
        case Size::Medium:
            UIExtension::Border(content, 18, 0, 5, 7);
            UIExtension::Border(title, 6, 26, 24, 24);
            break;
        case Size::Small:
            UIExtension::Border(content, 14, 11, 9, 7);
            UIExtension::Border(title, 7, 19, 4, 6);
            break;
        case Size::Custom:
            break;
    }
}

void BtnCommon::RefreshBtnIcon() {
    if (!ImgIcon || !TextTitle) return;
    // Switched on before the choice, so that leaving Icon::Text brings the icon back; of the four
    // cases only Text turns it off again.
    ImgIcon->GetObject()->SetActive(true);
    switch (_btnIcon) {
        case Icon::Text:
            ImgIcon->GetObject()->SetActive(false);
            TextTitle->GetObject()->SetActive(true);
            break;
        case Icon::Icon:
            TextTitle->GetObject()->SetActive(false);
            break;
        case Icon::IconAndText:
            TextTitle->GetObject()->SetActive(true);
            break;
        case Icon::Custom:
            break;
    }
}

void BtnCommon::Press(float scale) {
    if (!Btn || !ImgBtnAnimation || !_clickAnimation || !Btn->IsInteractable() || !Btn->IsActiveAndEnabled())
        return;
    engine::Tweens::Scale(ImgBtnAnimation->Transform(), engine::Vector3{scale, scale, 0}, PressSeconds);
}

void BtnCommon::OnPointerDown(engine::PointerEventData&) {
    Press(PressScale);
}
void BtnCommon::OnPointerUp(engine::PointerEventData&) {
    Press(1);
}

void BtnCommon::Interactable(bool enable) {
    BrynLog::Log(this, "BtnInteractable", "Set:{0}", enable);
    if (Btn) Btn->SetInteractable(enable);
    if (ImgBtnInteractable) ImgBtnInteractable->SetActive(!enable);
    if (enable) RefreshBtnType();
}

void BtnCommon::AddAdAnimation() {
    if (!ImgBtnAnimation) return;
    if (engine::Tweens::IsTweeningTarget(&Transform())) {
        engine::Tweens::Play(_aniName);
        return;
    }
    // A sequence already running under this id is left alone, so repeated loaded events do not
    // stack a second one on the same transform.
    if (engine::Tweens::IsTweening(_aniName)) return;
    // The target size follows the button's own scale: at 1 the inner part grows to 1.1. Each pulse
    // takes 0.25 s out and 0.25 s back, so two pulses and the 1.5 s rest make a loop of 2.5 s.
    float to = 1.1f * Transform().localScale.x;
    auto& rt = ImgBtnAnimation->Transform();
    auto seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::Scale(rt, to, 0.25)
                   .SetEase(engine::Ease::InOutQuad)
                   .SetLoops(2, engine::LoopType::Yoyo));
    seq.Append(engine::Tweens::Scale(rt, to, 0.25)
                   .SetEase(engine::Ease::InOutQuad)
                   .SetLoops(2, engine::LoopType::Yoyo));
    seq.AppendInterval(1.5);
    seq.SetId(_aniName).SetLoops(-1);
}

void BtnCommon::RestoreAnimation() {
    // Rewinding comes first because it returns the part to its starting scale; a kill alone would
    // leave it at whatever size the pulse had reached.
    engine::Tweens::Rewind(_aniName);
    engine::Tweens::Kill(_aniName);
}

void BtnCommon::Animated() {
    AddAdAnimation();
    if (!Btn || _firstClick) return;
    // The listener removes itself on the first click. An id of 0 means none is attached, so a
    // later Animated call can add it again.
    _firstClick = Btn->onClick.AddListener([this] {
        RestoreAnimation();
        Btn->onClick.RemoveListener(_firstClick);
        _firstClick = 0;
    });
}

void BtnCommon::LogRewarded(AdStatus status) const {
    if (auto event = GAnalyticKey::RewardedLog(_videoType, status); !event.empty())
        AnalyticService::Instance().LogEvent(event);
}

void BtnCommon::AddRewardedVideoListener(RewardedVideoType type, std::function<void(bool)> callBack,
                                         bool haveAdAnimal) {
    // Stored before the first LogRewarded call, which picks the event name by placement.
    _videoType = type;
    _videoCallBack = std::move(callBack);
    _haveAdAnimal = haveAdAnimal;
    _adStatus = true;
    LogRewarded(AdStatus::UIShow);
    _videoLoaded = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Ad_Rewarded_Video_Loaded>(
        this, [this](const GEvent_Ad_Rewarded_Video_Loaded&) { RewardedVideoReady(); }));
    // Once per button however often it is bound: a second listener would start a second video per tap.
    if (Btn && !_videoClick) _videoClick = Btn->onClick.AddListener([this] { ShowRewardedVideo(); });
    // A video loaded before this call may send no further event, so the ready state is also
    // checked at once. Unlike RewardedVideoReady, this path leaves the interactable state as it
    // is.
    if (AdManager::Instance().RewardedVideoLoaded()) {
        LogRewarded(AdStatus::Ready);
        if (_haveAdAnimal) AddAdAnimation();
    }
}

void BtnCommon::RewardedVideoReady() {
    if (!_adStatus || !AdManager::Instance().RewardedVideoLoaded()) return;
    LogRewarded(AdStatus::Ready);
    Interactable(true);
    if (_haveAdAnimal) AddAdAnimation();
}

void BtnCommon::ShowRewardedVideo() {
    AnalyticService::Instance().LogEvent(GAnalyticKey::Ad_rewarded_video_click);
    bool loaded = AdManager::Instance().RewardedVideoLoaded();
    if (_adStatus && loaded) {
        LogRewarded(AdStatus::Click);
        RestoreAnimation();
        // The button may be destroyed while the video plays. The handle detects that, and the
        // separate copy of the callback still delivers the result to the caller; a living button
        // goes through OnReward and uses the callback bound at that moment.
        engine::Handle<BtnCommon> self(this);
        auto callBack = _videoCallBack;
        AdManager::Instance().ShowRewardVideo(_videoType, [self, callBack](bool getReward) {
            if (auto* button = self.Get())
                button->OnReward(getReward);
            else if (callBack)
                callBack(getReward);
        });
        return;
    }
    BrynLog::Log(this, "RV Check", "_adStatus :{0} Loaded:{1}", _adStatus, loaded);
    MessageManager::ShowToast(LanguageService::Instance().GetText("toast_video_preparing"), 1);
}

void BtnCommon::OnReward(bool getReward) {
    // ShowRewardedVideo stopped the breathing before the video began. Without a reward the offer
    // still stands, so if another video is loaded the button is made ready again, and breathes if
    // it was bound that way.
    if (!getReward) {
        if (AdManager::Instance().RewardedVideoLoaded())
            RewardedVideoReady();
        else
            RestoreAnimation();
    }
    // Runs for both outcomes and comes last, so that what the callback does to the button, such as
    // unbinding it, is not undone by the refresh above.
    if (_videoCallBack) _videoCallBack(getReward);
}

void BtnCommon::RemoveRewardedVideoListener() {
    // Cleared first, so RewardedVideoReady does nothing from here on. _videoCallBack is kept, and
    // a video already playing still reports its result through OnReward.
    _adStatus = false;
    _videoLoaded.Reset();
    if (Btn && _videoClick) Btn->onClick.RemoveListener(_videoClick);
    _videoClick = 0;
    RestoreAnimation();
}
