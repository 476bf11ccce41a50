/*
 * Opens the stage-reward popup when the board reports a stage and the gate allows it, and does the
 * arithmetic of its prizes. Init subscribes to the message, the handler gathers ads, remote
 * switches and game mode, and ShouldShow decides on those plain values.
 */
#include "progression/StageRewardManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdManager.h"
#include "ads/FirebaseService.h"
#include "ads/GFirebaseKey.h"
#include "core/GEvent.h"
#include "core/StatusUtil.h"
#include "engine/event/EventBus.h"
#include "progression/PanelPopStageReward.h"
#include "ui/framework/Tarvik.h"

void StageRewardManager::Init() {
    // A second Init would otherwise replace the subscription for no gain.
    if (_inited) return;
    _inited = true;
    _subscription = engine::Subscription(engine::EventBus::Global().Subscribe<GEvent_Stage_Reward>(
        [this](const GEvent_Stage_Reward& message) { OnStageRewardAction(message); }));
}

bool StageRewardManager::ShouldShow(bool interstitialLoaded, std::int32_t diffIndex, bool hardEnable,
                                    bool exportEnable, bool sideMode) {
    if (!interstitialLoaded) return false;
    // Only difficulties 1 and 2 can show the popup, each under its own switch; any other index is
    // refused.
    switch (diffIndex) {
        case 1:
            if (!hardEnable) return false;
            break;
        case 2:
            if (!exportEnable) return false;
            break;
        default:
            return false;
    }
    return !sideMode;
}

void StageRewardManager::OnStageRewardAction(const GEvent_Stage_Reward& message) {
    auto& remote = FirebaseService::Instance();
    if (!ShouldShow(AdManager::Instance().InterstitialLoaded(), message.DiffIndex,
                    remote.GetBoolRemoteConfig(GFirebaseKey::stage_reward_hard_enable),
                    remote.GetBoolRemoteConfig(GFirebaseKey::stage_reward_export_enable),
                    StatusUtil::CurrentGameMode() != 0))
        return;
    auto data = std::make_shared<PanelPopStageRewardData>();
    data->TilePosition = message.Pos;
    Tarvik::OpenPanel<PanelPopStageReward>(UILevel::PopUI, data);
}

std::int32_t StageRewardManager::VideoPrize(bool side, int index) {
    const auto& multi = side ? RewardSliderDataArray_Side : RewardSliderDataArray;
    // Clamping also covers -1, which counts as the first cell. Index 2 pays 15 * 10 = 150 after a
    // normal stage and 40 * 5 = 200 after a side level.
    index = std::clamp(index, 0, static_cast<int>(multi.size()) - 1);
    return (side ? SideBaseCoin : BaseCoin) * multi[static_cast<std::size_t>(index)];
}

int StageRewardManager::CellIndex(float x, float width, int cells) {
    if (width <= 0 || cells <= 0) return 0;
    // Shifts x so the left edge is 0, then scales to cells: width 500, 5 cells and x 60 give 310 /
    // 500 * 5 = 3.1, so cell 3. The right edge, x 250, gives 5 and is clamped to 4.
    int index = static_cast<int>(std::floor((x + width / 2) / width * static_cast<float>(cells)));
    return std::clamp(index, 0, std::min(cells, 5) - 1);
}
