/*
 * Shows one reward in a popup and plays the animation that suits its kind. OnOpen takes the data,
 * lets ShowKind switch the matching parts on, then starts a coin flight, a hint flight or a
 * floating skin picture. Coin and hint popups close themselves when their flight ends, while skins
 * and collection pictures wait for a button. Delays are collected in _delays and the running
 * tweens are targeted at the popup, so Close can stop both. The flying coins are lent by
 * BarManager's coin button and go back to it through ReturnCoins.
 */
#include "progression/PanelPopReward.h"

#include <algorithm>

#include "core/LanguageService.h"
#include "core/RandomSource.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "core/TemplateService.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Screen.h"
#include "progression/ItemTool.h"
#include "progression/ThemeManager.h"
#include "ui/BarManager.h"
#include "ui/framework/Tarvik.h"

namespace {
using ItemType = GEnum::ItemType;

// Groups the three kinds whose ItemParam holds a theme id. They share the same layout, with a
// picture, BtnTryNow and TextLater.
bool IsSkin(ItemType type) {
    return type == ItemType::Theme_Background || type == ItemType::Theme_PhotoFrame ||
           type == ItemType::Theme_Efx;
}

// The animation is laid out in scene units: the origin at the screen's centre and ten units across its
// height, so that the burst looks alike on every screen.
float SceneUnit() {
    // On a screen 1920 pixels high one unit is 192 pixels.
    return static_cast<float>(engine::Screen::Height()) / 10.0f;
}
// Both axes use the height-based unit, so shapes keep their proportions. On a 1080 by 1920 screen
// the point (0.5, -0.4) becomes (636, 883.2).
engine::Vector3 ScenePoint(float x, float y) {
    return {engine::Screen::Width() / 2.0f + x * SceneUnit(),
            engine::Screen::Height() / 2.0f + y * SceneUnit(), 0};
}

void SetActive(engine::Object* o, bool on) {
    if (o) o->SetActive(on);
}
}  // namespace

void PanelPopReward::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopReward>("PanelPopReward");
}

void PanelPopReward::BindChildren(engine::ChildBinding& bind) {
    bind("RTTitleBg", RTTitleBg);
    bind("RTTitleBg/TextTitle", TextTitle);
    bind("ImgCaiqi", ImgCaiqi);
    bind("EfxFirework", EfxFirework);
    bind("AddCoinContent", AddCoinContent);
    bind("AddThemeContent", AddThemeContent);
    bind("AddThemeContent/ImgLight", ImgLight);
    bind("AddThemeContent/ImgThemeContent", ImgThemeContent);
    bind("AddThemeContent/BtnTryNow", BtnTryNow);
    bind("AddThemeContent/TextLater", TextLater);
    // The same child is bound twice, as a text above and as a button here, so the label itself
    // takes the tap.
    bind("AddThemeContent/TextLater", BtnLater);
    bind("AddHintContent", AddHintContent);
    bind("AddHintContent/ImgHint", ImgHint);
    bind("ObjHint", ObjHint);
    bind("ObjHint/TextHintTitle", TextHintTitle);
    bind("ObjHint/ImgHintPoint", ImgHintPoint);
    bind("ObjHint/ImgHintPoint/TextHintCount", TextHintCount);
    bind("BtnCollection", BtnCollection);
    bind("KorvelBox", KorvelBox);
}

void PanelPopReward::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopRewardData>(uiData);
    // The code below reads RewardItem without a null test, so a missing one is replaced by a
    // default-built item.
    if (!_data->RewardItem) _data->RewardItem = std::make_shared<RewardItem>();
    const ItemType type = _data->RewardItem->ItemType;
    auto& bar = BarManager::Instance();
    // Records whether the coin button was already borrowed when this popup opened. If it was, the
    // popup does not borrow it again and OnClose leaves it borrowed.
    _coinBtnBorrowing = bar.IsInitialized && bar.PopBtnBorriwing();
    if (type == ItemType::Coin && !_coinBtnBorrowing && bar.IsInitialized)
        bar.PopBtnBorrow(UIPanel::AnimationType::None);

    ShowKind();
    SetActive(KorvelBox, false);
    SetActive(EfxFirework, false);
    if (IsSkin(type) || type == ItemType::Collection)
        After(0.3, [this] {
            SetActive(EfxFirework, true);
            SoundUtil::PlaySound(SoundConfig::Eff_Award_Show);
        });

    // Only coins and hints use this number as an amount. For a skin the same field is an id, which
    // ShowKind parses again.
    const int count = ItemTool::ParseCount(_data->RewardItem->ItemParam);
    if (type == ItemType::Coin)
        After(0.2, [this, count] { CoinFly(count); });
    else if (IsSkin(type))
        StartRoutine([](PanelPopReward* self) -> engine::Routine {
            // The popup is passed as a parameter and not captured: a parameter is kept in the
            // coroutine's frame, while a capture would die with the temporary lambda. The popup
            // may start closing during the wait, hence the test after it.
            co_await engine::EndOfFrame{};
            if (!self->IsClosing()) self->ThemeFloat();
        }(this));
    else if (type == ItemType::Hint)
        After(0.5, [this, count] { HintFly(count); });

    // Old listeners are cleared on each open, otherwise a reopened popup would run its handlers
    // twice for one tap.
    BtnTryNow->Btn->onClick.RemoveAllListeners();
    BtnTryNow->Btn->onClick.AddListener([this] { OnTryNow(); });
    BtnLater->onClick.RemoveAllListeners();
    BtnLater->onClick.AddListener([this] { OnLater(); });
}

// Sets each part both on and off from the kind, so nothing stays visible from an earlier opening.
// A collection shares the skin's content and light but hides TextLater, which also carries
// BtnLater, so BtnTryNow is the button left to it.
void PanelPopReward::ShowKind() {
    const auto& item = *_data->RewardItem;
    const bool coin = item.ItemType == ItemType::Coin;
    const bool hint = item.ItemType == ItemType::Hint;
    const bool collection = item.ItemType == ItemType::Collection;
    const bool skin = IsSkin(item.ItemType);
    SetActive(AddCoinContent, coin);
    SetActive(ImgCaiqi, skin);
    SetActive(RTTitleBg, skin || collection);
    SetActive(TextTitle->GetObject(), !collection);
    SetActive(AddThemeContent, skin || collection);
    SetActive(ObjHint, hint);
    SetActive(AddHintContent, hint);
    SetActive(BtnTryNow->GetObject(), skin || collection);
    SetActive(TextLater->GetObject(), skin);
    SetActive(BtnCollection, collection);
    SetActive(ImgLight, skin || collection);

    if (coin) {
        BarManager::Instance().InitCoinCom(ItemTool::ParseCount(item.ItemParam));
    } else if (skin) {
        auto& themes = ThemeManager::Instance();
        const int id = ItemTool::ParseCount(item.ItemParam);
        std::shared_ptr<engine::Sprite> sprite;
        if (item.ItemType == ItemType::Theme_Background) sprite = themes.GetBoardSprite(id, true);
        if (item.ItemType == ItemType::Theme_PhotoFrame) sprite = themes.GetPhotoFrameSprite(id, true);
        if (item.ItemType == ItemType::Theme_Efx) sprite = themes.GetEfxSprite(id);
        ImgThemeContent->SetSprite(sprite);
    } else if (collection) {
        // A collection is looked up by the unparsed ItemParam. An unknown key or an absent loader
        // gives a null sprite.
        const auto* row = TemplateService::Instance().GetCollectionTemplate().Find(item.ItemParam);
        ImgThemeContent->SetSprite(row && Loader() ? Loader()->LoadSprite(row->img_name) : nullptr);
    } else if (hint) {
        RefreshHintBadge();
    }
}

// Reads the stored hint total, so it has to run again after a grant. The badge is hidden at zero.
void PanelPopReward::RefreshHintBadge() {
    const int hints = ItemTool::GetItemCount(ItemType::Hint);
    SetActive(ImgHintPoint, hints > 0);
    TextHintCount->SetText(std::to_string(hints));
}

// Bursts coins out from the screen's centre, then sends them to the coin button. At most
// MaxFlyingCoins are launched, but the toast shows the full amount: a count of 500 gives 20 coins
// and a toast of 500.
void PanelPopReward::CoinFly(int count) {
    auto& bar = BarManager::Instance();
    ::BtnCoin* button = bar.BtnCoin;
    if (!button) {
        CloseSelf();
        return;
    }
    bar.ShowNav();
    _coinList.clear();
    const int n = std::min(count, MaxFlyingCoins);
    auto& random = RandomSource::Shared();
    for (int i = 0; i < n; ++i) {
        GOCoin* coin = button->AllocateObjCoin();
        if (!coin) continue;
        _coinList.emplace_back(coin);
        coin->GetObject()->SetActive(true);
        if (coin->ImgCoin) coin->ImgCoin->GetObject()->SetActive(true);
        // The offsets are in scene units. The second move stretches them by 1.3, so a coin drifts
        // at most 0.65 units sideways and 0.52 up or down.
        const float rx = random.Range(-0.5f, 0.5f);
        const float ry = random.Range(-0.4f, 0.4f);
        auto& rt = coin->Transform();
        rt.localRotationZ = -2 * rx;
        rt.SetPosition(ScenePoint(0, 0));
        rt.localScale = {0, 0, 0};

        // The landing callback runs more than a second later, so it holds a handle and looks the
        // coin up again instead of keeping the pointer.
        engine::Handle<GOCoin> handle(coin);
        auto seq = engine::Tweens::NewSequence();
        // Start delay and hover time both grow with i, so coins land in order, 0.029 seconds
        // apart. Coin 0 lands after 1.19 seconds and coin 19 after 1.741, which is why the
        // sequence of the last index can end the whole flight.
        seq.AppendInterval(i * 0.011);
        seq.Append(engine::Tweens::Scale(rt, 1.2f, 0.2));
        seq.Join(engine::Tweens::Move(rt, ScenePoint(rx, ry), 0.2));
        seq.Append(engine::Tweens::Scale(rt, 0.85f, 0.13));
        seq.Join(engine::Tweens::Move(rt, ScenePoint(1.3f * rx, 1.3f * ry), 0.13));
        seq.Append(engine::Tweens::Scale(rt, 1.0f, 0.16));
        if (i == 0)
            seq.AppendCallback([count] {
                if (auto* b = BarManager::Instance().BtnCoin) b->PlayToast(count);
            });
        seq.AppendInterval(0.1 + i * 0.018);
        // The burst used world positions, but this move is local: the coin ends at the origin of
        // its parent.
        seq.Append(engine::Tweens::LocalMove(rt, {0, 0, 0}, 0.6));
        seq.Join(engine::Tweens::Scale(rt, 0.6f, 0.6));
        // A landed coin is only hidden here. It stays in _coinList until ReturnCoins hands the
        // whole batch back.
        seq.AppendCallback([handle] {
            if (GOCoin* c = handle.Get()) {
                if (c->ImgCoin) c->ImgCoin->GetObject()->SetActive(false);
                c->GetObject()->SetActive(false);
            }
            SoundUtil::PlaySound(SoundConfig::EFF_Get_Coin);
        });
        if (i == 0) seq.AppendCallback([] { BarManager::Instance().RefreshCoin(true); });
        if (i == n - 1)
            seq.OnComplete([this] {
                BarManager::Instance().HideNav();
                ReturnCoins();
                CloseSelf();
            });
        // Ends with the popup: a sequence never reaches a popup that has gone.
        seq.SetTarget(this);
    }
    // With a count of zero, or when no coin could be allocated, no sequence exists that would
    // close the popup.
    if (_coinList.empty()) CloseSelf();
}

// Runs at the end of the flight and again in Close and OnClose. Clearing the list makes the later
// calls harmless, and the Exists test covers a popup that outlives the bar.
void PanelPopReward::ReturnCoins() {
    auto* button = BarManager::Exists() ? BarManager::Instance().BtnCoin : nullptr;
    for (auto& h : _coinList)
        if (GOCoin* c = h.Get()) {
            engine::Tweens::KillTarget(&c->Transform());
            if (button) button->RecycleObjCoin(c);
        }
    _coinList.clear();
}

// Bobs the picture up and back by a quarter unit, 48 pixels on a screen 1920 high, in an endless
// loop of 3 seconds. The two moves are relative and cancel out, so the picture does not drift.
void PanelPopReward::ThemeFloat() {
    auto& rt = ImgThemeContent->Transform();
    auto seq = engine::Tweens::NewSequence();
    seq.Append(engine::Tweens::MoveBy(rt, {0, 0.25f * SceneUnit(), 0}, 1.5).SetEase(engine::Ease::OutQuad));
    seq.Append(engine::Tweens::MoveBy(rt, {0, -0.25f * SceneUnit(), 0}, 1.5).SetEase(engine::Ease::OutQuad));
    seq.SetLoops(-1);
    seq.SetTarget(this);
    _seq = seq;
}

void PanelPopReward::HintFly(int count) {
    auto& rt = ImgHint->Transform();
    engine::Tweens::Move(rt, ObjHint->Transform().Position(), 0.5).SetTarget(this).OnComplete([this, count] {
        // The grant has to come before RefreshHintBadge, which would otherwise show the old total.
        ItemTool::AddHint(count);
        ImgHint->SetActive(false);
        RefreshHintBadge();
        After(0.2, [this] { CloseSelf(); });
    });
}

// A skin is put into use and the popup closes at once. A collection has nothing to put into use,
// so its picture flies to BtnCollection first.
void PanelPopReward::OnTryNow() {
    const auto& item = *_data->RewardItem;
    const int id = ItemTool::ParseCount(item.ItemParam);
    auto& themes = ThemeManager::Instance();
    switch (item.ItemType) {
        case ItemType::Theme_Background:
            themes.SetCurUsingBoardId(id);
            CloseSelf();
            break;
        case ItemType::Theme_PhotoFrame:
            themes.SetCurUsingPhotoFrameId(id);
            CloseSelf();
            break;
        case ItemType::Theme_Efx:
            themes.SetCurUsingEfxId(id);
            CloseSelf();
            break;
        case ItemType::Collection: {
            // Hidden so that a second tap cannot start a second flight.
            BtnTryNow->GetObject()->SetActive(false);
            auto& rt = ImgThemeContent->Transform();
            engine::Tweens::Move(rt, BtnCollection->Transform().Position(), 0.5).SetTarget(this);
            // Move and scale run side by side for the same 0.5 seconds. Only the scale carries the
            // completion, so the close is scheduled once.
            engine::Tweens::Scale(rt, 0.0f, 0.5).SetTarget(this).OnComplete([this] {
                After(0.2, [this] { CloseSelf(); });
            });
            break;
        }
        default:
            break;
    }
}

void PanelPopReward::After(double seconds, std::function<void()> action) {
    // The id is kept even after the action has run, as the list is emptied only in Close.
    _delays.push_back(GetObject()->Delay(seconds, std::move(action)));
}

void PanelPopReward::Close(bool destroyed) {
    for (auto id : _delays) GetObject()->CancelDelay(id);
    _delays.clear();
    // The coin sequences target the popup, so they are stopped before ReturnCoins gives their
    // coins back. Otherwise they could go on moving coins that are in the pool.
    engine::Tweens::KillTarget(this);
    ReturnCoins();
    UIPanel::Close(destroyed);
}

void PanelPopReward::OnLater() {
    SoundUtil::PlaySound(SoundConfig::Eff_Click);
    CloseSelf();
}

void PanelPopReward::Update() {
    // Scaling by deltaTime keeps the turn at 10 a second at any frame rate: a frame of 0.02
    // seconds turns it by 0.2.
    if (ImgLight && ImgLight->ActiveInHierarchy())
        ImgLight->Transform().localRotationZ -=
            10.0f * static_cast<float>(engine::World::Current().Time().deltaTime);
}

void PanelPopReward::OnLanguageChange(const GEvent_Language_Change*) {
    auto& lang = LanguageService::Instance();
    // _data is tested because it is null until the popup has opened. A collection skips the title,
    // which ShowKind hides for it.
    const bool collection = _data && _data->RewardItem && _data->RewardItem->ItemType == ItemType::Collection;
    if (!collection) TextTitle->SetText(lang.GetText("reward_title"));
    BtnTryNow->TextTitle->SetText(lang.GetText(collection ? "common_ok" : "reward_claim"));
    TextLater->SetText(lang.GetText("reward_close"));
    TextHintTitle->SetText(lang.GetText("common_hint"));
}

void PanelPopReward::OnClose() {
    if (!_coinBtnBorrowing && BarManager::Exists() && BarManager::Instance().IsInitialized)
        BarManager::Instance().PopBtnBack(UIPanel::AnimationType::None);
    // Coins still in the air when the popup goes return to the pool.
    ReturnCoins();
    ClearUIComponents();
}

void PanelPopReward::ClearUIComponents() {
    if (ImgHint) engine::Tweens::KillTarget(&ImgHint->Transform());
    if (ImgThemeContent) engine::Tweens::KillTarget(&ImgThemeContent->Transform());
    _seq.Kill();
    // Drops the killed tween, so the next opening starts with an empty one.
    _seq = {};
}
