// ads/AdTypes.h: ad placements and the stages of a rewarded-video offer. The names of RewardedVideoType and
// InterstitialType are the placement texts the ad plugin gets.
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
