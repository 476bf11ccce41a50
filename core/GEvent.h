// core/GEvent.h: the game's event-bus messages. Each is a plain payload; a sender makes a new one per send:
// engine::EventBus::Global().Send(GEvent_Item_Info_Update{}).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Types.h"

namespace engine {
class Object;
}
class RewardItem;

struct GEvent_Application_Quit {};
struct GEvent_Ad_Rewarded_Video_Loaded {};
struct GEvent_Ad_Rewarded_Check {};
struct GEvent_Firebase_FetchSuccess {};
struct GEvent_Firebase_FetchFailed {};
struct GEvent_Net_Loaded_Failed {
    std::function<void()> Callback;  // the retry
};
struct GEvent_Login_Third_Part_Logined_State_Changed {};
struct GEvent_Sync_Data_Success {};
struct GEvent_Merge_Data_Complete {
    bool CloseToStartNewLevel = false;
};
struct GEvent_AdDemo_Log {
    std::string logStr;
};
struct GEvent_Check_Mode_Refresh {};
struct GEvent_Cur_Using_Board_Change {};
struct GEvent_Cur_Using_PhotoFrame_Change {};
struct GEvent_Cur_Using_Efx_Change {};
struct GEvent_Item_Info_Update {};
struct GEvent_Game_Progress {
    std::int32_t StarCount = 0;
};
struct GEvent_Game_Level_Select {
    std::int32_t levelIndex = 0;
};
struct GEvent_Stage_Reward {
    std::int32_t DiffIndex = 0;
    engine::Vector3 Pos{};  // world position of the tile that triggered it
};
struct GEvent_CGCoin_Refresh {
    bool Show = false;
    std::shared_ptr<RewardItem> rewardItem;
};
struct GEvent_IDFA_End {};
struct GEvent_Gift_Box_Claim {};
struct GEvent_Unlock_Tile {
    engine::Handle<engine::Object> KeyPos;  // the key tile; its transform gives the position
};
struct GEvent_Step_Refresh {};
struct GEvent_RestoreHeart {};
struct GEvent_Refresh_Collection {};
