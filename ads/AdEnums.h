// ads/AdEnums.h: the placements and offer stages that screens pass to the ad manager. The names of the first
// two are the placement texts sent to the ad plugin.
#pragma once
#include <cstdint>

enum class RewardedVideoType : std::int32_t {
    None = 0,
    FirstComplete = 1,
    Theme = 2,
    Hint = 3,
    GiftComplete = 4,
    StageReward = 5,
    RemoveWaterMark = 6,
    Continue = 7,
    NewestSideComplete = 8,
};

enum class InterstitialType : std::int32_t {
    None = 0,
    Normal = 1,
    GameComplete = 2,
    StageReward = 3,
    Retry = 4
};

enum class AdStatus : std::int32_t {
    UIShow = 0,
    Ready = 1,
    Click = 2,
    Show = 3,
    Showing = 4,
    ClickAd = 5,
    End = 6
};

inline const char* Name(RewardedVideoType type) {
    static const char* names[] = {
        "None",     "FirstComplete",     "Theme", "Hint", "GiftComplete", "StageReward", "RemoveWaterMark",
        "Continue", "NewestSideComplete"};
    auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i <= 8 ? names[i] : "None";
}

inline const char* Name(InterstitialType type) {
    static const char* names[] = {"None", "Normal", "GameComplete", "StageReward", "Retry"};
    auto i = static_cast<std::int32_t>(type);
    return i >= 0 && i <= 4 ? names[i] : "None";
}
