/*
 * Offers a way on after a lost level: more hearts for a rewarded video or coins, or a restart.
 * OnOpen logs the loss and wires the buttons, then OpenAni reveals the popup in stages and shows
 * just one of the two continue buttons. Both ways of paying meet in Continue, while
 * OnBtnRetryClick hands the level's record back to LevelManager. The _decided flag is shared by
 * the three handlers, so a late video reward cannot act after another choice. Hearts, level
 * indices and retry counters live in StatusUtil and GameManager, not in the panel.
 */
#include "puzzle/PanelPopNoStep.h"

#include "ads/AdManager.h"
#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/Util.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelManager.h"
#include "puzzle/SPHeart.h"
#include "ui/BtnCommon.h"
#include "ui/MessageManager.h"
#include "ui/TextCase.h"
#include "ui/framework/PanelBase.h"

namespace {
constexpr const char* Tag = "PanelPopNoStep";
// The offered button jumps to this height when it appears and slides from there to its place in
// the template.
constexpr float OfferStartY = -436;

bool IsSide() {
    // Mode 0 is the normal game; each other value counts as a side level here.
    return StatusUtil::CurrentGameMode() != 0;
}
}  // namespace

void PanelPopNoStep::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopNoStep>("PanelPopNoStep");
    PanelBase::RegisterTemplateComponents();
    SPHeart::RegisterTemplateComponents();
}

void PanelPopNoStep::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("ImgBox/PanelPopBase/RTTitleBg/TextTitle", _textTitle);
    bind("ImgBox/SPHeart", _spHeart);
    // Same object as the line above, bound a second time for its CanvasGroup, which OpenAni fades.
    bind("ImgBox/SPHeart", _heartGroup);
    bind("ImgBox/ImgBg/TextCount", _textCount);
    bind("ImgBox/TextMoves", _textMoves);
    bind("ImgBox/BtnHolder", _btnHolder);
    bind("ImgBox/BtnHolder/BtnContinue", _btnContinue);
    bind("ImgBox/BtnHolder/BtnContinueCoin", _btnContinueCoin);
    bind("ImgBox/BtnHolder/BtnReTry", _btnReTry);
    bind("ImgBox/BtnHolder/BtnReTry/Text", _btnReTryText);
}

int PanelPopNoStep::PieceLeft() const {
    auto& board = GameManager::Instance();
    // The size is cast before subtracting, to keep the arithmetic signed. With 40 tiles and 28
    // finished the result is 12.
    return static_cast<int>(board.TileList().size()) - board.FinishTileCount();
}

std::int64_t PanelPopNoStep::LevelIndex() const {
    return IsSide() ? StatusUtil::CurrentSpecialLevelIndex() : StatusUtil::CurrentNormalLevelIndex();
}

void PanelPopNoStep::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopNoStepData>(uiData);
    // A reopened panel must accept a choice again.
    _decided = false;
    ParamMap lose;
    lose.Add("piece_left", ParamValue(PieceLeft()));
    // An ID of 0 is logged when the opener passed no level record.
    lose.Add("id", ParamValue(_data->data ? _data->data->ID : 0));
    lose.Add("level", ParamValue(LevelIndex()));
    lose.Add("level_type", ParamValue(IsSide() ? 2 : 1));
    lose.Add("hint_amount", ParamValue(StatusUtil::HintUse()));
    lose.Add("step_add_times", ParamValue(StatusUtil::StepAddTimes()));
    AnalyticService::Instance().LogEvent("stage_end_lose", lose);

    // The video may end after the panel is gone. The callback holds a raw this, so it tests this
    // token before touching the panel.
    auto life = LifeOf();
    _btnContinue->AddRewardedVideoListener(
        RewardedVideoType::Continue,
        [this, life](bool reward) {
            if (!life.expired()) OnBtnContinueClick(reward);
        },
        true);
    _btnReTry->onClick.RemoveAllListeners();
    _btnReTry->onClick.AddListener([this] { OnBtnRetryClick(); });
    _btnContinueCoin->Btn->onClick.RemoveAllListeners();
    _btnContinueCoin->Btn->onClick.AddListener([this] { OnBtnCoinContinueClick(); });
    // The same number that Continue later sets as the hearts left: a maximum of 5 shows "+5".
    _textCount->SetText("+" + std::to_string(StatusUtil::MaxHeart()));
    OpenAni();
}

BtnCommon* PanelPopNoStep::OfferedContinue() const {
    // A balance exactly equal to the cost is enough for the coin button.
    return ItemTool::GetItemCount(GEnum::ItemType::Coin) >= GameConfig::SideContinueCost ? _btnContinueCoin
                                                                                         : _btnContinue;
}

void PanelPopNoStep::OpenAni() {
    const std::string id = GetObject()->Name();
    // Stops a run still going under the same id, so two sequences do not drive the same alphas and
    // scales.
    engine::Tweens::Kill(id);
    _textCount->Transform().localScale = {0, 0, 1};
    _textMoves->SetAlpha(0);
    _textTitle->SetAlpha(0);
    _heartGroup->SetAlpha(0);
    _btnHolder->SetAlpha(0);
    _btnContinue->GetObject()->SetActive(false);
    _btnContinueCoin->GetObject()->SetActive(false);
    _btnReTry->GetObject()->SetActive(false);

    BtnCommon* offered = OfferedContinue();
    auto& offeredRT = offered->Transform();
    // Read before the sequence starts, because its callback overwrites this y with OfferStartY;
    // the slide needs the original value as its end.
    const float restY = offeredRT.anchoredPosition.y;
    _openAni = engine::Tweens::NewSequence();
    // The appended steps add up to 1.0 + 0.5 + 0.5 + 0.5 + 0.35 + 0.35 = 3.2, and only then does
    // the retry button appear. Joined tweens add nothing to the sum, being no longer than the step
    // they accompany.
    _openAni.AppendInterval(1.0)
        .Append(engine::Tweens::Fade(*_heartGroup, 1, 0.5))
        .AppendCallback([] { SoundUtil::PlaySound("effect_level_lose"); })
        .Append(engine::Tweens::Fade(*_imgBaseBg, 0.9f, 0.5))
        .Join(engine::Tweens::Fade(*_textTitle, 1, 0.5))
        .AppendInterval(0.5)
        .Append(engine::Tweens::Scale(_textCount->Transform(), 1, 0.35).SetEase(engine::Ease::OutBack))
        .Join(engine::Tweens::Fade(*_textMoves, 1, 0.35))
        .AppendCallback([offered, &offeredRT] {
            offered->GetObject()->SetActive(true);
            offeredRT.anchoredPosition.y = OfferStartY;
        })
        .Append(engine::Tweens::AnchorPosY(offeredRT, restY, 0.35))
        .Join(engine::Tweens::Fade(*_btnHolder, 1, 0.35))
        .AppendCallback([this] { _btnReTry->GetObject()->SetActive(true); });
    // Must be the id passed to Kill above, or a second call could not stop this run.
    _openAni.SetId(id);
    _openAni.SetTarget(this);
}

void PanelPopNoStep::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    _textMoves->SetText(lang.GetText("side_step_left"));
    _btnContinue->TextTitle->SetText(lang.GetText("common_continue"));
    _btnContinueCoin->TextTitle->SetText(lang.GetText("common_continue"));
    _btnReTryText->SetText(lang.GetText("common_retry"));
    _textTitle->SetText(TextCase::Upper(lang.GetText("side_guide_out_of_moves")));
}

void PanelPopNoStep::OnBtnContinueClick(bool reward) {
    // An unrewarded video leaves _decided false, so the player can still try again or choose
    // something else.
    if (!reward || _decided) return;
    ParamMap click;
    click.Add("lv", ParamValue(static_cast<std::int64_t>(StatusUtil::CurrentSpecialLevelIndex())));
    AnalyticService::Instance().LogEvent("step_add_rv_cli", click);
    Continue(true);
}

void PanelPopNoStep::OnBtnCoinContinueClick() {
    if (_decided) return;
    // Coins spent elsewhere since the popup opened: nothing is given unpaid.
    if (!ItemTool::UseItemCount(GEnum::ItemType::Coin, GameConfig::SideContinueCost)) {
        MessageManager::ShowToast(LanguageService::Instance().GetText("toast_not_enough_coins"), 1);
        return;
    }
    Continue(false);
}

void PanelPopNoStep::Continue(bool) {
    // Set before anything else, so a second tap or a late reward returns early and gives nothing
    // twice.
    _decided = true;
    ParamMap use;
    use.Add("level", ParamValue(static_cast<std::int64_t>(StatusUtil::CurrentSpecialLevelIndex())));
    use.Add("piece_left", ParamValue(PieceLeft()));
    AnalyticService::Instance().LogEvent("step_add_use", use);
    StatusUtil::StepAddTimes(StatusUtil::StepAddTimes() + 1);
    // Sets the count to the maximum rather than adding to what is left.
    GameManager::Instance().HeartLeft(StatusUtil::MaxHeart());
    // Copied first, since closing can lead to ClearUIComponents, which drops _data and the
    // function with it.
    auto callback = _data->closeCallBack;
    CloseSelf();
    if (callback) callback(true);
}

void PanelPopNoStep::OnBtnRetryClick() {
    if (_decided) return;
    ParamMap use;
    use.Add("level", ParamValue(static_cast<std::int64_t>(StatusUtil::CurrentSpecialLevelIndex())));
    use.Add("piece_left", ParamValue(PieceLeft()));
    AnalyticService::Instance().LogEvent("retry_add_use", use);
    AdManager::Instance().ShowInterstitial(InterstitialType::Retry, true);
    SoundUtil::PlaySound("click");
    StatusUtil::StepAddRetryTimes(StatusUtil::StepAddRetryTimes() + 1);

    auto& levels = LevelManager::Instance();
    // The dictionary and LevelIndex both follow IsSide, so the key always belongs to the map
    // searched.
    const auto& dic = IsSide() ? levels.SideLevelDataDic() : levels.NormalLevelDataDic();
    auto it = dic.find(LevelIndex());
    // Copied before StartGame, whose callback may close the panel and release _data.
    auto callback = _data->closeCallBack;
    if (it != dic.end()) {
        // The choice counts as made only once there is a record to restart.
        _decided = true;
        auto life = LifeOf();
        levels.StartGame(it->second, true, [this, life] {
            // The callback may run late, so it checks that the panel still exists and is not
            // already closing.
            if (!life.expired() && !IsClosing()) CloseSelf();
        });
    } else {
        BrynLog::StaticLogError(Tag, "level {0} is not in the catalogue: nothing to retry", LevelIndex());
    }
    if (callback) callback(false);
}

void PanelPopNoStep::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
    _imgBaseBg = nullptr;
    _textTitle = _textCount = _textMoves = _btnReTryText = nullptr;
    _spHeart = nullptr;
    _heartGroup = _btnHolder = nullptr;
    _btnContinue = _btnContinueCoin = nullptr;
    _btnReTry = nullptr;
}
