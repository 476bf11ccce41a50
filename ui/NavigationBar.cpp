/*
 * Fills the top bar with icon buttons, a title and a coin count. CreateBtnVC hands out hidden
 * buttons, reused from a pool or newly made, and ShowNav places them in the side rows or in the
 * central one. The clean methods return buttons to the pool, whereas refreshing a row destroys
 * whatever is still in it, so buttons meant for reuse have to be cleaned out first.
 */
#include "ui/NavigationBar.h"

#include <algorithm>
#include <cctype>

#include "core/BrynLog.h"
#include "core/LanguageService.h"
#include "core/StatusUtil.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

void NavigationBar::BindChildren(engine::ChildBinding& bind) {
    bind("", canvasGroup);
    bind("Bg", Bg);
    bind("TextTitle", TextTitle);
    bind("RTLeftBtnBg", RTLeftBtnBg);
    bind("RTRightBtnBg", RTRightBtnBg);
    bind("RTHorizontalBtnBg", RTHorizontalBtnBg);
    bind("BtnCoin", BtnCoin);
}

void NavigationBar::Awake() {
    // A fallback for when binding left the group null.
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

BtnIcon* NavigationBar::CreateBtnVC(BtnIcon::Type btnType, bool hideBG) {
    // Pooled buttons may have been destroyed meanwhile; dropping the dead handles first means that
    // the one taken from the back is live.
    std::erase_if(_btnPool, [](const engine::Handle<BtnIcon>& h) { return !h; });
    BtnIcon* btn = nullptr;
    if (!_btnPool.empty()) {
        btn = _btnPool.back().Get();
        _btnPool.pop_back();
    } else {
        std::string error;
        engine::Object* obj = _resLoader->Instantiate("btnicon", GetObject(), &error);
        btn = obj ? obj->GetComponent<BtnIcon>() : nullptr;
        if (!btn) {
            BrynLog::Log(this, "NavigationBar", "btnicon: {0}",
                         error.empty() ? "no BtnIcon on the template" : error);
            return nullptr;
        }
    }
    // A reused button still has its last type, so the icon is set only when it differs.
    if (btn->IconType() != btnType) btn->SetIconType(btnType);
    if (hideBG && btn->BtnImage) btn->BtnImage->SetAlpha(0);
    btn->GetObject()->SetActive(false);
    return btn;
}

void NavigationBar::CleanIconBtn(engine::Object* parent) {
    if (!parent) return;
    for (engine::Object* child : parent->Children()) {
        auto* btn = child->GetComponent<BtnIcon>();
        if (!btn) continue;
        child->SetActive(false);
        // Without this the button's next use would also fire its previous action.
        if (btn->Btn) btn->Btn->onClick.RemoveAllListeners();
        // Moved under the bar itself, so that clearing the row later does not destroy a pooled
        // button.
        child->SetParent(GetObject(), false);
        _btnPool.emplace_back(btn);
    }
}

void NavigationBar::CleanAllIconBtn() {
    CleanIconBtn(RTLeftBtnBg);
    CleanIconBtn(RTRightBtnBg);
}

void NavigationBar::ShowNav(const std::vector<BtnIcon*>& leftBtnList,
                            const std::vector<BtnIcon*>& rightBtnList, bool btnCoin,
                            const std::string& titleLocalizationTextKey) {
    GetObject()->SetActive(true);
    if (TextTitle) {
        std::string title = LanguageService::Instance().GetText(titleLocalizationTextKey);
        // The unsigned char parameter matters: passing a negative char to toupper is undefined
        // behaviour.
        std::transform(title.begin(), title.end(), title.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        TextTitle->SetText(title);
    }
    if (BtnCoin) BtnCoin->GetObject()->SetActive(btnCoin);
    RefreshBtn(leftBtnList, Direction::Left);
    RefreshBtn(rightBtnList, Direction::Right);
}

void NavigationBar::ShowNav(const std::vector<BtnIcon*>& btnList, bool btnCoin,
                            const std::string& titleLocalizationTextKey) {
    // The empty lists clear both side rows; the call after it shows the central row and fills it.
    ShowNav({}, {}, btnCoin, titleLocalizationTextKey);
    RefreshBtn(btnList, Direction::Center);
}

void NavigationBar::DestroyChildren(engine::Object* parent) {
    if (!parent) return;
    for (engine::Object* child : parent->Children()) engine::World::Current().Destroy(child);
}

void NavigationBar::RefreshBtn(const std::vector<BtnIcon*>& newBtnArray, Direction btnDirection) {
    engine::Object* target = RTLeftBtnBg;
    // The central row excludes the side rows and empties both. A side refresh empties the central
    // row and its own, but leaves the other side as it is.
    if (btnDirection == Direction::Center) {
        if (RTHorizontalBtnBg) RTHorizontalBtnBg->SetActive(true);
        DestroyChildren(RTLeftBtnBg);
        DestroyChildren(RTRightBtnBg);
        target = RTHorizontalBtnBg;
    } else {
        if (RTHorizontalBtnBg) RTHorizontalBtnBg->SetActive(false);
        DestroyChildren(RTHorizontalBtnBg);
        target = btnDirection == Direction::Right ? RTRightBtnBg : RTLeftBtnBg;
    }
    DestroyChildren(target);
    for (BtnIcon* btn : newBtnArray) InitBtn(btn, target);
}

void NavigationBar::InitBtn(BtnIcon* btnIcon, engine::Object* rtParent) {
    if (!btnIcon || !rtParent) return;
    engine::Object* obj = btnIcon->GetObject();
    obj->SetParent(rtParent, false);
    obj->Transform().localScale = {1, 1, 1};
    obj->Transform().localRotationZ = 0;
    obj->SetActive(true);
    if (!btnIcon->Btn) return;
    btnIcon->Btn->SetInteractable(false);
    // Held as a handle because the button may be destroyed before the delay ends.
    engine::Handle<engine::Button> btn(btnIcon->Btn);
    // A tap in the first moments would reach a screen that is still opening.
    Delay(0.6, [btn] {
        if (auto* b = btn.Get()) b->SetInteractable(true);
    });
}

std::string NavigationBar::AddKWhenExceedOneMillion(std::int32_t coins) {
    // The division truncates, and millions stay in thousands: 1500000 shows as 1500K.
    return coins > 9999 ? std::to_string(coins / 1000) + "K" : std::to_string(coins);
}

void NavigationBar::RefreshCoin(bool animation) {
    // The address of NowCoins serves as the tween's key. Ending an earlier count here keeps two of
    // them from writing the label in turn.
    engine::Tweens::KillTarget(&NowCoins);
    std::int32_t target = StatusUtil::Coin();
    auto show = [this](std::int32_t v) {
        // Updated at each step, so a count that is cut short continues from the number on display.
        NowCoins = v;
        if (BtnCoin && BtnCoin->TextContent) BtnCoin->TextContent->SetText(AddKWhenExceedOneMillion(v));
    };
    if (!animation) return show(target);
    engine::Handle<NavigationBar> self(this);
    engine::Tweens::Value(NowCoins, target, 0.5, [self, show](int v) {
        if (self) show(v);
    }).SetTarget(&NowCoins);
}
