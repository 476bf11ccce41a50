// core/RewardData.h: a list of rewards, made empty.
#pragma once
#include <memory>
#include <vector>

#include "core/RewardItem.h"

class RewardData {
public:
    std::vector<std::shared_ptr<RewardItem>> RewardItems;
};
