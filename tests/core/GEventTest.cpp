// The game's messages travel on the engine's bus with their defaults and payloads.
#include "WorldTest.h"
#include "core/GEvent.h"

// Sends the game's messages over the global event bus and checks what the subscribers receive,
// including the defaults of messages sent without values. The handlers write into local variables
// that are compared right after the last Send, with no frame in between, so delivery has to happen
// within Send.
class GEventTest : public WorldTest {};

TEST_F(GEventTest, MessagesCarryDefaultsAndPayloads) {
    auto& bus = engine::EventBus::Global();
    std::vector<bool> merges;
    std::vector<engine::Vector3> positions;
    int updates = 0, retries = 0;
    bus.Subscribe<GEvent_Merge_Data_Complete>(
        [&](const auto& e) { merges.push_back(e.CloseToStartNewLevel); });
    bus.Subscribe<GEvent_Stage_Reward>([&](const auto& e) { positions.push_back(e.Pos); });
    bus.Subscribe<GEvent_Item_Info_Update>([&](const auto&) { ++updates; });
    // The message carries the retry as a function and the listener calls it, so `retries` rises
    // only if the function arrives intact.
    bus.Subscribe<GEvent_Net_Loaded_Failed>([&](const auto& e) { e.Callback(); });

    bus.Send(GEvent_Merge_Data_Complete{});
    bus.Send(GEvent_Merge_Data_Complete{true});
    bus.Send(GEvent_Stage_Reward{});
    // The braces fill the fields in order: 1 goes to the first, {3, 4, 0} to Pos.
    bus.Send(GEvent_Stage_Reward{1, {3, 4, 0}});
    bus.Send(GEvent_Item_Info_Update{});
    bus.Send(GEvent_Item_Info_Update{});  // nothing is merged
    bus.Send(GEvent_Net_Loaded_Failed{[&] { ++retries; }});
    bus.Send(GEvent_Refresh_Collection{});  // no listener: sent into nothing

    EXPECT_EQ(merges, (std::vector<bool>{false, true}));
    EXPECT_EQ(positions, (std::vector<engine::Vector3>{{0, 0, 0}, {3, 4, 0}}));
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(retries, 1);
}
