/*
 * Resets one coin image and plays its sideways swing, keeping the latest sequence so that a reset
 * can stop it.
 */
#include "ui/GOCoin.h"

#include "engine/tween/Tweens.h"

void GOCoin::Init() {
    if (!ImgCoin) return;
    ImgCoin->Transform().SetLocalPosition({0, 0, 0});
    ImgCoin->GetObject()->SetActive(false);
    if (_imgCoinSequence) _imgCoinSequence.Kill();
}

void GOCoin::ImgCoinAni(float value, float duration) {
    if (!ImgCoin) return;
    auto& rt = ImgCoin->Transform();
    auto x = [&rt](float to, double seconds) { return engine::Tweens::AnchorPosX(rt, to, seconds); };
    auto seq = engine::Tweens::NewSequence();
    // For value 80 and duration 0.5, x reaches 80 after 0.35 s and is back at 0 after 0.5 s.
    seq.Append(x(value, 0.7 * duration).SetEase(engine::Ease::OutCubic));
    seq.Append(x(0, 0.3 * duration).SetEase(engine::Ease::InCubic));
    seq.SetTarget(&rt);
    _imgCoinSequence = seq;
}
