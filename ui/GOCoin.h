// ui/GOCoin.h: a flying coin of the coin button's pool.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "ui/framework/ViewController.h"

class GOCoin : public ViewController {
public:
    engine::Image* ImgCoin = nullptr;

    // Back at the centre, hidden, not swinging.
    void Init();
    // A swing of the coin: local X to `value` over 0.7 x duration, back to 0 over the rest.
    void ImgCoinAni(float value, float duration);

    void BindChildren(engine::ChildBinding& bind) { bind("ImgCoin", ImgCoin); }

private:
    engine::Tween _imgCoinSequence;
};
