// A fixture that gives each test a fresh world, event bus, singletons and main-thread queue.
#pragma once
#include <gtest/gtest.h>

#include "ads/AnalyticUtil.h"
#include "ads/FirebaseUtil.h"
#include "core/BrynSingleton.h"
#include "core/Loom.h"
#include "engine/backend/headless/HeadlessApp.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/event/EventBus.h"
#include "platform/analytics/Analytics.h"
#include "platform/firebase/Firebase.h"
#include "platform/links/LinkOpener.h"
#include "platform/messaging/Messaging.h"

// Resets in the constructor and again in the destructor. By C++ order the first reset runs before
// a derived fixture sets anything up, and the second after that fixture's members are gone, so a
// derived fixture may install services and listeners in its own constructor.
class WorldTest : public ::testing::Test {
protected:
    WorldTest() { ResetAll(); }
    ~WorldTest() override { ResetAll(); }

    static void ResetAll() {
        engine::World::Reset();
        engine::EventBus::Global().Clear();
        // A LogLines made as a derived fixture's member or in a test body registers after this
        // call, so it keeps its listener during the test.
        engine::Logger::RemoveAllListeners();
        engine::Logger::SetEnabled(true);
        Loom::ResetForTests();
        SingletonRegistry::ResetAll();
        platform::Firebase::Install(nullptr);
        platform::analytics::Services::Install({});
        platform::Messaging::Install(nullptr);
        platform::LinkOpener::Install(std::make_shared<platform::RecordingLinkOpener>());
        // These callbacks are static and outlast a test; a subscriber left in one could be called
        // after the objects it captured are gone.
        Qarn_Firebase::FirebaseUtil::FirebaseInitSuccessCallBack.Clear();
        Qarn_Firebase::FirebaseUtil::RemoteConfigFetchSuccessCallBack.Clear();
        Qarn_Firebase::FirebaseUtil::RemoteConfigFetchFailedCallBack.Clear();
        Qarn_Firebase::FirebaseUtil::MessageReceiveSuccessCallBack.Clear();
        Qarn_Analytics::AnalyticUtil::AdjustGetGoogleAdIdCallback.Clear();
        Qarn_Analytics::AnalyticUtil::AdjustAttributionChangedCallback.Clear();
    }
    engine::World& World() { return engine::World::Current(); }
    // Runs frames of 1/60 s covering `seconds`.
    void Step(double seconds) { engine::HeadlessApp().Step(seconds); }
    void Frames(int n) { engine::HeadlessApp().RunFrames(n); }
};
