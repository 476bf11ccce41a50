/*
 * Collects a star score and sends the player down one of two routes. Entering a star records the
 * score, and Update submits it once when the pointer is released. A score above the threshold asks
 * for the store rating and closes after a delay; any other score plays a transition that swaps the
 * picture and text for a feedback form. Submitting the form hands the opener's callback to the
 * thanks popup, while the other exits run it themselves after closing. The flags _submited, _inAni
 * and _fullStarClicked keep these routes from overlapping.
 */
#include "ui/PanelPopRate.h"

#include "ads/AnalyticService.h"
#include "core/AndroidNativeInterface.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/input/Input.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/FeedbackManager.h"
#include "ui/BtnCommon.h"
#include "ui/BtnStar.h"
#include "ui/PanelPopThanks.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

void PanelPopRate::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopRate>("PanelPopRate");
    BtnStar::RegisterTemplateComponents();
}

void PanelPopRate::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/ImgIcon", ImgIcon);
    bind("PanelBase/ImgBaseUI/TextContent", TextContent);
    bind("PanelBase/ImgBaseUI/LayoutStarGroup", LayoutStarGroup);
    bind("PanelBase/ImgBaseUI/LayoutStarGroup/ImgHandGuide", ImgHandGuide);
    bind("PanelBase/ImgBaseUI/BtnRate", BtnRate);
    bind("PanelBase/ImgBaseUI/FeedbackContent", FeedbackContent);
    bind("PanelBase/ImgBaseUI/FeedbackContent/ScrollInputContent", ScrollInputContent);
    bind("PanelBase/ImgBaseUI/FeedbackContent/ScrollInputContent/Content/TextContentBg", TextContentBg);
    bind("PanelBase/ImgBaseUI/FeedbackContent/InputContent", InputContent);
    bind("PanelBase/ImgBaseUI/FeedbackContent/TextCharacterCount", TextCharacterCount);
}

// One-time wiring. The input and submit listeners are added without clearing earlier ones, so a
// second run on the same components would make one press submit twice.
void PanelPopRate::OnInit(const UIDataPtr&) {
    _btnStarArray.clear();
    LayoutStarGroup->GetComponentsInChildren(_btnStarArray, true);
    UIExtension::LocalizationText(*TextContent, "rate_us_content");
    PanelPopTool::SetTitle(PopBase, "rate_us_title", true);
    UIExtension::LocalizationText(*BtnRate->TextTitle, "common_submit");
    if (auto* holder = InputContent->GetObject()->Find("Placeholder"))
        UIExtension::LocalizationText(*holder->GetComponent<engine::Text>(),
                                      "feedback_intput_content_place_holder");
    // Stays disabled until OnStarEnter has recorded a score.
    BtnRate->Interactable(false);
    PanelPopTool::OnClose(PopBase, [this] { OnCloseClick(); });
    InputContent->onValueChanged.AddListener([this](const std::string& text) { OnInputChange(text); });
    BtnRate->Btn->onClick.AddListener([this] { OnSubmitClick(); });
    for (std::size_t i = 0; i < _btnStarArray.size(); ++i) {
        // The order in which the stars were collected becomes their index and therefore their
        // score, so the child order in the layout matters: the first star has index 0 and gives a
        // score of 1.
        _btnStarArray[i]->StarIndex = static_cast<int>(i);
        _btnStarArray[i]->OnEnter = [this](int index) { OnStarEnter(index); };
    }
}

void PanelPopRate::OnOpen(const UIDataPtr& uiData) {
    mPrivateData = TakeData<PanelPopRateData>(uiData);
    // No star index is less than or equal to -1, so this turns all the lights off.
    OnRefreshStarUI(-1);
    AnalyticService::Instance().LogEvent("rate_us_show");
}

void PanelPopRate::OnRefreshStarUI(int index) {
    // Lights everything up to and including the index. With index 2, stars 0, 1 and 2 light up and
    // the later ones go dark, so sliding back lowers the display too. A star without a light is
    // skipped.
    for (std::size_t i = 0; i < _btnStarArray.size(); ++i)
        if (auto* light = _btnStarArray[i]->ImgLight)
            light->GetObject()->SetActive(static_cast<int>(i) <= index);
}

void PanelPopRate::OnStarEnter(int index) {
    OnRefreshStarUI(index);
    // Indexes start at 0 and scores at 1: index 3 gives 4. A score of 0 therefore means that no
    // star has been entered.
    _rateScore = index + 1;
    BtnRate->Interactable(true);
}

void PanelPopRate::Update() {
    // The release may happen anywhere, so the player can slide across the stars and the last one
    // entered counts. A score of at least 1 filters out releases before any star was touched, and
    // _submited limits this to one submission per panel.
    if (engine::Input::GetPointerUp() && _rateScore >= 1 && !_submited && !_fullStarClicked) SubmitStar();
}

void PanelPopRate::SubmitStar() {
    _submited = true;
    AnalyticService::Instance().LogEvent("rate_us_cil", "star", static_cast<std::int32_t>(_rateScore), "lv",
                                         static_cast<std::int64_t>(StatusUtil::CurrentNormalLevelIndex()));
    // The comparison is strict: with the threshold at 4, a score of 4 leads to the feedback form
    // and 5 to the store.
    if (_rateScore > _minSubmitScore) {
        AndroidNativeInterface::inst().RateUs();
        AnalyticService::Instance().LogEvent("rate_us_show_5star_cli");
        _fullStarClicked = true;
        for (auto* star : _btnStarArray) star->Enable = false;
        // The close waits two seconds. Until then _fullStarClicked makes OnCloseClick do nothing,
        // so the callback cannot be scheduled a second time.
        OnDelayClose(2, mPrivateData ? mPrivateData->Callback : nullptr);
        return;
    }
    _inAni = true;
    // Without their handlers the stars can no longer change the submitted score while the form is
    // in use.
    for (auto* star : _btnStarArray) star->OnEnter = nullptr;
    // The two fades and the star move run together, the move being the longest at 0.75 s. The form
    // then fades in for 0.5 s, so the final callback comes about 1.25 s after the start.
    auto sequence = engine::Tweens::NewSequence();
    sequence.Append(engine::Tweens::Fade(*ImgIcon, 0, 0.25))
        .Join(engine::Tweens::Fade(*TextContent, 0, 0.25))
        .Join(engine::Tweens::AnchorPosY(LayoutStarGroup->Transform(), 300, 0.75))
        .Append(engine::Tweens::Fade(*FeedbackContent, 1, 0.5))
        .AppendCallback([this] {
            BtnRate->GetObject()->SetActive(true);
            // The form takes input only once it is fully visible; clearing _inAni next lets the
            // close button work again.
            FeedbackContent->SetBlocksRaycasts(true);
            _inAni = false;
        });
    // Kept so that ClearUIComponents can stop the animation.
    _turn = sequence;
}

void PanelPopRate::OnInputChange(const std::string& text) {
    _contentStr = text;
    // The typed text is mirrored into a separate label inside the scroll view, which is then
    // scrolled so that the newest line stays in sight.
    TextContentBg->SetText(text);
    UIExtension::ScrollToBottom(*ScrollInputContent);
}

void PanelPopRate::OnSubmitClick() {
    FeedbackManager::Instance().SendFeedbackRequest(FeedbackData(FeedbackEntry::RateUs, _contentStr));
    // No callback is passed here because the thanks popup receives it below; passing it to both
    // would run it twice.
    OnDelayClose(0.1, nullptr);
    auto thanks = std::make_shared<PanelPopThanksData>();
    thanks->CallBack = mPrivateData ? mPrivateData->Callback : nullptr;
    Tarvik::OpenPanel<PanelPopThanks>(UILevel::PopUI, thanks);
}

void PanelPopRate::OnCloseClick() {
    // Ignored while the form is animating in and while the close after a full score is pending.
    if (_inAni || _fullStarClicked) return;
    SoundUtil::PlaySound("click");
    OnDelayClose(0.1, mPrivateData ? mPrivateData->Callback : nullptr);
}

void PanelPopRate::OnDelayClose(double time, std::function<void()> callBack) {
    PanelPopTool::DelayClose(*this, time, std::move(callBack));
}

void PanelPopRate::ClearUIComponents() {
    // Must come before the pointers are cleared: the sequence's last step dereferences BtnRate and
    // FeedbackContent.
    _turn.Kill();
    mPrivateData.reset();
    mUIData.reset();
    _btnStarArray.clear();
    PopBase = nullptr;
    ImgIcon = ImgHandGuide = nullptr;
    TextContent = TextContentBg = nullptr;
    LayoutStarGroup = nullptr;
    BtnRate = nullptr;
    FeedbackContent = nullptr;
    ScrollInputContent = nullptr;
    InputContent = nullptr;
    TextCharacterCount = nullptr;
}
