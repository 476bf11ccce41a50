// progression/PanelPopRewardData.h: what the reward popup is opened with.
#pragma once
#include <memory>

#include "core/RewardItem.h"
#include "ui/framework/UIPanelData.h"

class PanelPopRewardData : public UIPanelData {
public:
    std::shared_ptr<::RewardItem> RewardItem;
    bool IsShowKorvelAni = true;
};
