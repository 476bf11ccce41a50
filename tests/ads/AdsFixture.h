// The ad tests' fixture: a game test with the recording ad plugin installed.
#pragma once
#include "AdPluginDouble.h"
#include "GameFixture.h"
#include "ads/QyLogger.h"

class AdsTest : public GameTest {
protected:
    using Args = platform::JavaArgs;
    AdPluginDouble ads;

    Args LastArgs(const std::string& method) {
        auto calls = ads.Calls().CallsOf(method);
        return calls.empty() ? Args{} : calls.back().args;
    }
    static platform::JavaValue S(const char* s) { return std::string(s); }
    static platform::JavaValue Null() { return platform::JavaNull{}; }
};
