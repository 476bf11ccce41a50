/*
 * Shows the coin balance, moves it in and out with the panels, plays a short gain label and lends
 * out flying coins. BindChildren fills the pointers that Awake and the other methods read, so it
 * has to run first. PopAnim animates the whole button through CanvasGroup and its own transform,
 * while PlayToast works on the label's separate canvas group, so neither stops the other. Coins go
 * out through AllocateObjCoin and come back through RecycleObjCoin into the pool that the next
 * allocation draws from.
 */
#include "ui/BtnCoin.h"

#include "core/BrynLog.h"
#include "core/Util.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Screen.h"
#include "ui/UIExtension.h"
#include "ui/framework/UIRoot.h"

using Anim = UIPanel::AnimationType;

void BtnCoin::BindChildren(engine::ChildBinding& bind) {
    bind("", CanvasGroup);
    bind("ImgBg", ImgBg);
    bind("ImgBg/RTContent/ImgIcon", ImgIcon);
    bind("ImgBg/RTContent/TextContent", TextContent);
    bind("ImgToast", ImgToast);
    bind("ImgToast/TextAddCoin", TextAddCoin);
    bind("RTCoinParent", RTCoinParent);
}

void BtnCoin::Awake() {
    if (ImgToast) _toastCanvasGroup = ImgToast->GetComponent<engine::CanvasGroup>();
}

void BtnCoin::Start() {
    if (ImgBg) {
        UIExtension::Border(ImgBg->Transform(), engine::Vector4{-57, -57, 391, -391});
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(ImgBg->Transform());
    }
    if (_toastCanvasGroup) _toastCanvasGroup->SetAlpha(0);
}

void BtnCoin::OnEnable() {
    // A hide in PopAnim ends with alpha 0 and the object still active, so enabling the button has
    // to make it visible again.
    if (CanvasGroup) CanvasGroup->SetAlpha(1);
}

void BtnCoin::RefreshColorType(GEnum::ColorType colorType) {
    bool dark = colorType == GEnum::ColorType::Dark;
    if (ImgBg) ImgBg->SetColor(dark ? Util::ColorHtmlString("333333", 1) : engine::Color::White());
    if (TextContent)
        TextContent->SetColorType(dark ? TextBase::TextColor::White : TextBase::TextColor::MainBlack);
}

void BtnCoin::RebuildLayout() {
    engine::Handle<engine::Image> bg(ImgBg);
    // The lambda captures nothing and takes the handle as a parameter: a coroutine keeps its
    // parameters across co_await, while captures would be gone with the temporary lambda. The
    // handle is checked after the wait because the image may be destroyed by then.
    StartRoutine([](engine::Handle<engine::Image> bg) -> engine::Routine {
        co_await engine::EndOfFrame{};
        if (auto* image = bg.Get(); image && image->GetObject()->ChildCount() > 0)
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(image->GetObject()->Child(0)->Transform());
    }(bg));
}

void BtnCoin::PlayToast(int coinCount) {
    if (!ImgToast || !_toastCanvasGroup || !TextAddCoin) return;
    _toastCanvasGroup->SetAlpha(0);
    TextAddCoin->SetText("+ " + std::to_string(coinCount));
    auto& rt = ImgToast->Transform();
    rt.anchoredPosition.y = -133;
    // Built once and replayed: 0.5 s fade-in, 1 s hold, then 0.3 s in which the fade-out and the
    // rise from -133 to -51 run together, 1.8 s in all. SetAutoKill(false) keeps the finished
    // sequence for the next Restart.
    if (!_toastSequence) {
        auto seq = engine::Tweens::NewSequence();
        seq.Append(engine::Tweens::Fade(*_toastCanvasGroup, 1, 0.5));
        seq.AppendInterval(1);
        seq.Append(engine::Tweens::Fade(*_toastCanvasGroup, 0, 0.3));
        seq.Join(engine::Tweens::AnchorPosY(rt, -51, 0.3));
        seq.SetAutoKill(false);
        seq.SetTarget(this);
        _toastSequence = seq;
    }
    _toastSequence.Restart();
}

void BtnCoin::PopAnim(bool show, UIPanel::AnimationType type) {
    GetObject()->SetActive(true);
    if (!CanvasGroup) return;
    const float d = _aniDuration, y = _y;
    auto& rt = Transform();
    // Puts the faded button back at its resting height after a hide has moved it away. `y` is a
    // copy, so a SetYAttribute call during the animation does not change where this run ends.
    auto back = [this, y] { Transform().anchoredPosition.y = y; };
    // A show or hide still running would write the same alpha and position as the new one, so both
    // targets are stopped first.
    engine::Tweens::KillTarget(CanvasGroup);
    engine::Tweens::KillTarget(&rt);
    if (type == Anim::PanelPop) {
        if (show) {
            CanvasGroup->SetAlpha(0);
            engine::Tweens::Fade(*CanvasGroup, 1, d).SetEase(engine::Ease::OutQuad);
            rt.anchoredPosition.y = y - PanelPopDrop;
            engine::Tweens::AnchorPosY(rt, y, d).SetEase(engine::Ease::OutBack);
        } else {
            auto seq = engine::Tweens::NewSequence();
            seq.Append(engine::Tweens::Fade(*CanvasGroup, 0, d).SetEase(engine::Ease::OutQuad));
            seq.Join(engine::Tweens::Fade(*CanvasGroup, 0, 0.75 * d).SetEase(engine::Ease::OutQuad));
            seq.SetTarget(CanvasGroup);
            rt.anchoredPosition.y = y;
            engine::Tweens::AnchorPosY(rt, y - PanelPopDrop, 0.5 * d)
                .SetEase(engine::Ease::InSine)
                .OnComplete(back);
        }
    } else if (type == Anim::Panel) {
        // Half the screen height in whole pixels.
        float h = static_cast<float>(engine::Screen::Height() / 2);
        if (show) {
            CanvasGroup->SetAlpha(0);
            engine::Tweens::Fade(*CanvasGroup, 1, 0.5 * d).SetEase(engine::Ease::OutQuad);
            rt.anchoredPosition.y = y - h;
            engine::Tweens::AnchorPosY(rt, y, 0.5 * d).SetEase(engine::Ease::OutQuad);
        } else {
            engine::Tweens::Fade(*CanvasGroup, 0, 0.5 * d).SetEase(engine::Ease::OutQuad);
            rt.anchoredPosition.y = y;
            engine::Tweens::AnchorPosY(rt, y - h, 0.5 * d).SetEase(engine::Ease::InSine).OnComplete(back);
        }
    }
}

GOCoin* BtnCoin::AllocateObjCoin() {
    // Pooled coins hang under another parent and can be destroyed there, which leaves empty
    // handles; these are dropped first so that back() yields a live coin.
    std::erase_if(_objCoinPool, [](const engine::Handle<GOCoin>& h) { return !h; });
    GOCoin* coin = nullptr;
    if (!_objCoinPool.empty()) {
        coin = _objCoinPool.back().Get();
        _objCoinPool.pop_back();
    } else {
        std::string error;
        engine::Object* obj = _resLoader->Instantiate("gocoin", nullptr, &error);
        coin = obj ? obj->GetComponent<GOCoin>() : nullptr;
        if (!coin) {
            BrynLog::Log(this, "BtnCoin", "gocoin: {0}", error.empty() ? "no GOCoin on the template" : error);
            return nullptr;
        }
        obj->SetActive(false);
    }
    coin->GetObject()->SetParent(RTCoinParent ? RTCoinParent : GetObject(), false);
    coin->GetObject()->SetActive(true);
    coin->Init();
    return coin;
}

void BtnCoin::RecycleObjCoin(GOCoin* objCoin) {
    if (!objCoin) return;
    UIRoot* root = UIRoot::Instance();
    objCoin->GetObject()->SetParent(root && root->RTPool ? root->RTPool : nullptr, false);
    _objCoinPool.emplace_back(objCoin);
}
