// progression/RewardGrant.h: how the reward popups of this folder hand out their prize: with the reward
// animation, calling `onClosed` once the player has seen it.
#pragma once
#include <functional>
#include <memory>

#include "core/RewardItem.h"

void GrantWithRewardPopup(const std::shared_ptr<RewardItem>& reward, std::function<void()> onClosed);
