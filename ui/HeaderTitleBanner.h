// ui/HeaderTitleBanner.h: a screen's title that fades in and springs open sideways.
#pragma once
#include "engine/tween/Sequence.h"
#include "ui/framework/ViewController.h"

class TextBase;

class HeaderTitleBanner : public ViewController {
public:
    TextBase* TextTitle = nullptr;
    // Ends with the banner, which owns it.
    engine::Sequence ScaleAnim();
};
