// The automation agent's command lines: any line gets exactly one reply, now or after the frames it waits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/automation/AutomationAgent.h"
#include "engine/core/World.h"
#include "engine/input/EventSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::AutomationAgent* agent = [] {
        engine::EventSystem::Current();
        return engine::World::Current().CreateObject("Agent")->AddComponent<engine::AutomationAgent>();
    }();
    int replies = 0;
    agent->Execute(std::string(reinterpret_cast<const char*>(data), size),
                   [&](const nlohmann::json&) { ++replies; });
    for (int i = 0; i < 3 && agent->Busy(); ++i) engine::World::Current().RunFrame(1.0 / 60);
    if (!agent->Busy() && replies != 1) std::abort();
    agent->DropPending();
    return 0;
}
