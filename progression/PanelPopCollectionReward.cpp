/*
 * Plays the opening of a collection box as a chain of timed steps. OnOpen hides the parts and
 * waits half a second, FlyIn brings the box from its place on the earlier popup, and OpenBox plays
 * the opening clip. Then either ShowCollection reveals the item and waits for OnCollect, or
 * GiveCoins hands over to the coin popup. Both ways end in CloseSelf. Delayed steps check that the
 * panel still lives, and tweens carry it as their target so that OnClose can stop them.
 */
#include "progression/PanelPopCollectionReward.h"

#include "core/GEvent.h"
#include "core/LanguageService.h"
#include "core/SoundConfig.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "engine/resources/Resources.h"
#include "engine/skeletal/SkeletalAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/ItemTool.h"
#include "progression/RewardPopupUtil.h"
#include "ui/BtnCommon.h"
#include "ui/TextBase.h"

using engine::Tweens;

void PanelPopCollectionReward::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopCollectionReward>("PanelPopCollectionReward");
}

void PanelPopCollectionReward::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseBg", _imgBaseBg);
    bind("ImgBox", _imgBox);
    bind("BtnCollection", _btnCollection);
    bind("ImgLight", _imgLight);
    bind("KorvelBox", _korvelBox);
    bind("ImgCollectionIcon", _imgCollectionIcon);
    bind("TextCollectionName", _textCollectionName);
    bind("TextTitle", _textTitle);
    bind("BtnCollect", _btnCollect);
}

void PanelPopCollectionReward::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopCollectionRewardData>(uiData);
    _collecting = false;
    // The box starts small and hidden, to match the little box it appears to come from.
    _imgBox->Transform().localScale = {0.19f, 0.19f, 1};
    _imgBox->GetObject()->SetActive(false);
    _btnCollection->SetActive(false);
    _imgLight->GetObject()->SetActive(false);
    _korvelBox->GetObject()->SetActive(false);
    RewardPopupUtil::SetAlpha(_imgBaseBg, 0);
    if (_data->CollectionData) {
        _imgCollectionIcon->SetSprite(engine::Resources::LoadSprite(_data->CollectionData->ImgName));
        _textCollectionName->SetText(LanguageService::Instance().GetText(
            "collection_name_" + std::to_string(_data->CollectionData->ID)));
    }
    _imgCollectionIcon->GetObject()->SetActive(false);
    _textTitle->GetObject()->SetActive(false);
    _btnCollect->GetObject()->SetActive(false);
    if (!_bound) {
        _bound = true;
        _btnCollect->Btn->onClick.AddListener([this] { OnCollect(); });
    }
    // The delay is not a tween, so OnClose does not stop it. The token tells the callback whether
    // the panel still exists before it touches a member.
    auto life = LifeOf();
    Delay(0.5, [this, life] {
        if (!life.expired()) FlyIn();
    });
}

void PanelPopCollectionReward::FlyIn() {
    SoundUtil::PlaySound(SoundConfig::Eff_Box_Show);
    RewardPopupUtil::FlyBoxIn(this, *_imgBox, _data->AniStartPos, _data->OriginBoxPos, *_imgBaseBg,
                              [this] { OpenBox(); });
}

// Swaps the flat box image for the skeletal one and times the next step by the length of its
// opening clip.
void PanelPopCollectionReward::OpenBox() {
    _imgBox->GetObject()->SetActive(false);
    _korvelBox->GetObject()->SetActive(true);
    SoundUtil::PlaySound(SoundConfig::Eff_Box_Get);
    // PanelPopComplete listens for this and remembers the claim, which its Next button later uses
    // to decide the wait and the interstitial.
    engine::EventBus::Global().Send(GEvent_Gift_Box_Claim{});
    _korvelBox->Play("Open", false);
    // A negative clip length is raised to 0, so the next step follows without a negative delay.
    float length = std::max(0.0f, _korvelBox->ClipLength("Open"));
    auto life = LifeOf();
    // The collection is shown only when there are no coins, and it appears before the clip ends: a
    // 2 second clip gives 1.6 seconds. Otherwise the coin path waits for the full clip. With
    // neither a collection nor coins, that path grants 0, which ItemTool completes at once, and
    // the panel closes.
    if (_data->CollectionData && _data->CoinReward == 0)
        Delay(0.8 * length, [this, life] {
            if (!life.expired()) ShowCollection();
        });
    else
        Delay(length, [this, life] {
            if (!life.expired()) GiveCoins();
        });
}

void PanelPopCollectionReward::ShowCollection() {
    auto& icon = _imgCollectionIcon->Transform();
    _imgCollectionIcon->GetObject()->SetActive(true);
    icon.localScale = {0, 0, 1};
    Tweens::Scale(icon, 1.0f, 0.5).SetTarget(this);
    _imgLight->GetObject()->SetActive(true);
    RewardPopupUtil::SetAlpha(_imgLight, 0);
    Tweens::Fade(*_imgLight, 1, 0.5).SetTarget(this);
    Tweens::Scale(_korvelBox->Transform(), 0.0f, 0.5).SetTarget(this);
    _textTitle->GetObject()->SetActive(true);
    _btnCollect->GetObject()->SetActive(true);
}

// With 500 coins stored and a reward of 200, the balance drops to 300 here and returns to 500
// through the animated grant. The two steps must use the same number, or the player's total would
// change.
void PanelPopCollectionReward::GiveCoins() {
    // The coins were stored when the level ended; taken out and granted again, the counter shows the gain.
    StatusUtil::Coin(StatusUtil::Coin() - _data->CoinReward);
    auto life = LifeOf();
    ItemTool::AddCoin(_data->CoinReward, true, [this, life] {
        if (!life.expired() && !IsClosing()) CloseSelf();
    });
}

// Sends the icon into the album button, then closes. The flag makes a second call harmless while
// the icon is still flying.
void PanelPopCollectionReward::OnCollect() {
    if (_collecting) return;
    _collecting = true;
    _btnCollect->GetObject()->SetActive(false);
    _textCollectionName->GetObject()->SetActive(false);
    _btnCollection->SetActive(true);
    auto& icon = _imgCollectionIcon->Transform();
    // The panel closes when the move ends after 0.5 seconds; the shrink takes as long and the
    // light's fade only 0.3, so both fit within it.
    Tweens::Move(icon, _btnCollection->Transform().Position(), 0.5).SetTarget(this).OnComplete([this] {
        if (!IsClosing()) CloseSelf();
    });
    Tweens::Scale(icon, 0.0f, 0.5).SetTarget(this);
    Tweens::Fade(*_imgLight, 0, 0.3).SetTarget(this);
}

// Turns the light while it is visible. Scaling by the frame time keeps the speed at 10 per second
// whatever the frame rate.
void PanelPopCollectionReward::Update() {
    if (_imgLight && _imgLight->GetObject()->ActiveSelf())
        _imgLight->Transform().localRotationZ -=
            10.0f * static_cast<float>(engine::World::Current().Time().deltaTime);
}

void PanelPopCollectionReward::OnLanguageChange(const GEvent_Language_Change*) {
    if (_btnCollect->TextTitle) RewardPopupUtil::SetText(_btnCollect->TextTitle, "common_claim");
    RewardPopupUtil::SetText(_textTitle, "collection_reward_title", true);
}

void PanelPopCollectionReward::OnClose() {
    // The tweens' completion callbacks use this without a life check, so they have to be stopped
    // here.
    engine::Tweens::KillTarget(this);
}

void PanelPopCollectionReward::ClearUIComponents() {
    _data.reset();
    mUIData.reset();
}
