// progression/StageRewardManager.h: turns the board's stage-reward message into the stage-reward popup, under
// its gate: an interstitial loaded, the difficulty's remote switch on, a normal level.
#pragma once
#include <array>
#include <cstdint>

#include "core/BrynSingleton.h"
#include "engine/event/EventBus.h"

struct GEvent_Stage_Reward;

class StageRewardManager : public BrynSingleton<StageRewardManager> {
public:
    // The base prizes and the multipliers of the five cells, after a stage of a normal level and after a
    // side level.
    static constexpr std::int32_t BaseCoin = 15;
    static constexpr std::int32_t SideBaseCoin = 40;
    static constexpr std::array<std::int32_t, 5> RewardSliderDataArray = {2, 6, 10, 8, 4};
    static constexpr std::array<std::int32_t, 5> RewardSliderDataArray_Side = {1, 3, 5, 3, 1};

    // Listens to GEvent_Stage_Reward for the rest of the run; once.
    void Init();
    void OnStageRewardAction(const GEvent_Stage_Reward& message);

    // The gate, on its inputs.
    static bool ShouldShow(bool interstitialLoaded, std::int32_t diffIndex, bool hardEnable,
                           bool exportEnable, bool sideMode);
    // The prize of a video watched with the marker over cell `index` (clamped to the five cells).
    static std::int32_t VideoPrize(bool side, int index);
    // The cell under the marker at local x of a bar `width` wide, centred on 0.
    static int CellIndex(float x, float width, int cells);

private:
    // Ends with the manager, so a fresh manager in a test does not leave a listener on a dead one.
    engine::Subscription _subscription;
    bool _inited = false;
};
