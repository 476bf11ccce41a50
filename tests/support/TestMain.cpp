// Runs every test binary's tests; each test starts from a fresh world (see WorldTest.h).
#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Logger::SetConsoleOutput(std::getenv("QUILBEX_TEST_LOGS") != nullptr);
    return RUN_ALL_TESTS();
}
