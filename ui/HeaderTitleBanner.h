// ui/HeaderTitleBanner.h: a screen's title that fades in and springs open sideways.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Sequence.h"
#include "ui/framework/ViewController.h"

class TextBase;

class HeaderTitleBanner : public ViewController {
public:
    TextBase* TextTitle = nullptr;
    void BindChildren(engine::ChildBinding& bind);
    // Ends with the banner, which owns it.
    engine::Sequence ScaleAnim();
};
