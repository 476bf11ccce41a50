// ui/framework/UILevel.h: the ordered layers that panels sit on; a layer's base sorting order is its value ×
// 1000.
#pragma once
#include <cstdint>

enum class UILevel : std::int32_t {
    AlwayBottom = -3,
    Bg = -2,
    AnimationUnderPage = -1,
    Panel = 0,
    NavigationBar = 1,
    PopUI = 2,
    PopNavigationBar = 3,
    Guide = 4,
    Toast = 5,
    LocalBanner = 6,
    PointHolder = 7,
    LocalAd = 8,
    Forward = 9,
    AlwayTop = 10,
    CanvasPanel = 100,
};

// The enumerator's name ("PopUI"); layer roots are named "RT" + this + "Layer".
const char* UILevelName(UILevel level);
