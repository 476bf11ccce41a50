// Runs every test binary's tests; each test starts from a fresh world (see WorldTest.h). The upward
// callbacks of core/ are set as the game's start-up sets them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "startup/StartupSeams.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Logger::SetConsoleOutput(std::getenv("QUILBEX_TEST_LOGS") != nullptr);
    StartupSeams::Install();
    return RUN_ALL_TESTS();
}
