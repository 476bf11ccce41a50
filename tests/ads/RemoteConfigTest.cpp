// Remote configuration over the scripted service: typed reads with their fallbacks, the fetch results as bus
// messages, the update check and the consent switch.
#include <gtest/gtest.h>

#include <variant>

#include "NetWait.h"
#include "WorldTest.h"
#include "ads/AdManager.h"
#include "ads/FirebaseService.h"
#include "core/GEvent.h"
#include "platform/firebase/ScriptedFirebase.h"

namespace {

using platform::LastFetchStatus;
using platform::TaskEnd;

// Runs the configuration service against a scripted Firebase and counts the success and failure
// messages it puts on the global bus. Tests first script the fetch result, then call Start, which
// initialises the service and runs the frames in which the result arrives. Anything that should
// influence the fetch has to be set before Start.
class RemoteConfig : public WorldTest {
protected:
    // Subscribes before the service starts, so that no fetch result is missed in the counts.
    RemoteConfig() {
        Loom::Initialize();
        platform::Firebase::Install(firebase);
        auto& bus = engine::EventBus::Global();
        bus.Subscribe<GEvent_Firebase_FetchSuccess>(
            [this](const GEvent_Firebase_FetchSuccess&) { ++successes; });
        bus.Subscribe<GEvent_Firebase_FetchFailed>(
            [this](const GEvent_Firebase_FetchFailed&) { ++failures; });
    }
    void Start() {
        FirebaseService::Instance().InitSDK();
        Frames(3);
    }
    std::shared_ptr<platform::ScriptedFirebase> firebase = std::make_shared<platform::ScriptedFirebase>();
    int successes = 0, failures = 0;
    LogLines logs;
};

// The type held in expected also selects the getter to test. It therefore has to be written out,
// as in std::int32_t{10} or std::string("6").
struct ReadCase {
    const char* name;
    const char* key;
    std::optional<std::string> remote;  // the fetched text; none: not fetched
    std::variant<bool, std::int32_t, float, std::string> expected;
};

class TypedRead : public RemoteConfig, public ::testing::WithParamInterface<ReadCase> {};

// The service holds the in-app defaults (as texts) and whatever a fetch activated; a read falls back to the
// table's default when the value is not of the asked type.
TEST_P(TypedRead, GivesTheValueOrTheDefault) {
    const auto& c = GetParam();
    // A pending fetch activates nothing, so each case begins with the defaults alone.
    // SetActiveValues below then stands in for what a fetch would have brought.
    firebase->ScriptFetch({TaskEnd::Completed, LastFetchStatus::Pending, {}});
    Start();
    if (c.remote) firebase->SetActiveValues({{c.key, *c.remote}});
    auto& service = FirebaseService::Instance();
    std::visit(
        [&](const auto& expected) {
            using T = std::decay_t<decltype(expected)>;
            // T has lost its const and reference, without which none of these comparisons would
            // match. The branches not taken are discarded at compile time for each type.
            if constexpr (std::is_same_v<T, bool>)
                EXPECT_EQ(service.GetBoolRemoteConfig(c.key), expected);
            else if constexpr (std::is_same_v<T, std::int32_t>)
                EXPECT_EQ(service.GetIntRemoteConfig(c.key), expected);
            else if constexpr (std::is_same_v<T, float>)
                EXPECT_FLOAT_EQ(service.GetFloatRemoteConfig(c.key), expected);
            else
                EXPECT_EQ(service.GetStringRemoteConfig(c.key), expected);
        },
        c.expected);
}

// Ill-typed texts give the table's default, not zero or false: "many" reads as 10 and "maybe" as
// true. A number too large for 32 bits is cut rather than refused: 4294967297 is 2^32 + 1, so 1
// remains. The names have no blanks because they go to GoogleTest unchanged, which accepts only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TypedRead,
    ::testing::Values(ReadCase{"SideLevelBeforeAFetch", "show_side_level", std::nullopt, std::int32_t{10}},
                      ReadCase{"SideLevelFetched", "show_side_level", "25", std::int32_t{25}},
                      ReadCase{"SideLevelNotANumber", "show_side_level", "many", std::int32_t{10}},
                      ReadCase{"SideLevelCutTo32Bits", "show_side_level", "4294967297", std::int32_t{1}},
                      ReadCase{"IntervalDefault", "ad_interstitial_interval", std::nullopt, 0.0f},
                      ReadCase{"IntervalFetched", "ad_interstitial_interval", "30.5", 30.5f},
                      ReadCase{"IntervalIllTyped", "ad_interstitial_interval", "soon", 0.0f},
                      ReadCase{"LtvDefault", "AdLTV_OneDay_Top50Percent", std::nullopt, 0.08f},
                      ReadCase{"BoolDefaultTrue", "stage_reward_export_enable", std::nullopt, true},
                      ReadCase{"BoolFetched", "stage_reward_export_enable", "false", false},
                      ReadCase{"BoolIllTypedKeepsTheDefault", "stage_reward_export_enable", "maybe", true},
                      ReadCase{"TextDefault", "rate_pop_level_show", std::nullopt, std::string("6")},
                      ReadCase{"TextFetched", "rate_pop_level_show", "6,12,30", std::string("6,12,30")}),
    [](const auto& info) { return std::string(info.param.name); });

// Replaces the service installed by the fixture with none before the start. The defaults must then
// come from the code's own table, and the service must not count as initialised.
TEST_F(RemoteConfig, WithoutAServiceReadsGiveTheTableDefaults) {
    platform::Firebase::Install(nullptr);
    Start();
    EXPECT_EQ(FirebaseService::Instance().GetIntRemoteConfig("show_side_level"), 10);
    EXPECT_EQ(FirebaseService::Instance().GetIntRemoteConfig("interstitial_ad_scene"), 7);
    EXPECT_FALSE(FirebaseService::Instance().IsInited());
}

TEST_F(RemoteConfig, AReadInsideTheSuccessHandlerSeesTheFetchedValue) {
    firebase->ScriptFetch({TaskEnd::Completed, LastFetchStatus::Success, {{"show_side_level", "42"}}});
    int seen = 0;
    bool flagged = false;
    // The handler reads at the moment the message is sent. It would see the default 10 if the
    // message went out before activation, and a false flag if the flag were set afterwards.
    engine::EventBus::Global().Subscribe<GEvent_Firebase_FetchSuccess>(
        [&](const GEvent_Firebase_FetchSuccess&) {
            seen = FirebaseService::Instance().GetIntRemoteConfig("show_side_level");
            flagged = FirebaseService::Instance().IsFetchRemoteSuccess;
        });
    Start();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(seen, 42);
    EXPECT_TRUE(flagged);
    EXPECT_TRUE(FirebaseService::Instance().IsInited());
    EXPECT_EQ(firebase->Fetches(), 1);
}

// The fetch itself succeeds and brings 42, but a value that was not activated must not be seen:
// one failure message, no success, and the read stays at 10.
TEST_F(RemoteConfig, AFailedActivationIsAFailedFetch) {
    firebase->ScriptFetch({TaskEnd::Completed, LastFetchStatus::Success, {{"show_side_level", "42"}}});
    firebase->activationWorks = false;
    Start();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(FirebaseService::Instance().IsFetchRemoteSuccess);
    EXPECT_EQ(FirebaseService::Instance().GetIntRemoteConfig("show_side_level"), 10);
}

TEST_F(RemoteConfig, APendingFetchSendsNothing) {
    firebase->ScriptFetch({TaskEnd::Completed, LastFetchStatus::Pending, {}});
    Start();
    // The sum is zero only if neither kind of message was sent.
    EXPECT_EQ(successes + failures, 0);
}

// The ad side normally waits for the fetch; after a failure it is started by a timer instead. Its
// callback is registered before Start, because the failure already arrives there.
TEST_F(RemoteConfig, AFailedFetchLetsTheAdSideStartFiveSecondsLater) {
    firebase->ScriptFetch({TaskEnd::Faulted, LastFetchStatus::Failure, {}});
    AdManager::Instance().AddFirebaseRemoteConfigFetchCallBack();
    AdManager::Instance().StartSdkManually();
    Start();
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(logs.Has("Remote Cofig Fetch Fe"));
    // The two steps bracket the delay: 4.8 seconds is still too early, and 0.4 more makes 5.2,
    // just past five.
    Step(4.8);
    EXPECT_FALSE(logs.Has("manually start qysdk"));
    Step(0.4);
    EXPECT_TRUE(logs.Has("manually start qysdk"));
}

// Failed dependencies stop the fetch and leave the service uninitialised, but do not block reads.
// The result is the active 3 and not the default 10, so reads must not depend on IsInited.
TEST_F(RemoteConfig, UnavailableDependenciesMeanNoFetchButReadsStillAnswer) {
    firebase->dependencyStatus = platform::DependencyStatus::UnavailableMissing;
    firebase->SetActiveValues({{"show_side_level", "3"}});
    Start();
    EXPECT_TRUE(logs.Has("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_EQ(firebase->Fetches(), 0);
    EXPECT_FALSE(FirebaseService::Instance().IsInited());
    EXPECT_EQ(FirebaseService::Instance().GetIntRemoteConfig("show_side_level"), 3);
}

TEST_F(RemoteConfig, TheInstanceIdBecomesTheCrashReportUser) {
    Start();
    EXPECT_EQ(FirebaseService::Instance().UserPseudoId(), *firebase->instanceId);
    auto lines = firebase->CrashLines();
    // Guards the call to back(), which is undefined on an empty list.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "userId:" + *firebase->instanceId);
}

// Unlike the general bool read, which falls back to the table's default, an unreadable text here
// gives false and logs an error. A plain "false" gives the same answer without the error.
TEST_F(RemoteConfig, TheConsentSwitchIsReadStrictly) {
    Start();
    struct Case {
        const char* remote;
        bool expected;
        bool error;
    } cases[] = {{"true", true, false}, {"false", false, false}, {"perhaps", false, true}};
    for (const auto& c : cases) {
        firebase->SetActiveValues({{"boolean_gdpr_show", c.remote}});
        // A new log capture in each round, so that an error line from one case cannot count for
        // another.
        LogLines local;
        EXPECT_EQ(FirebaseService::Instance().GDPRCheck(), c.expected) << c.remote;
        EXPECT_EQ(local.Has("GDPR Remote Config Error"), c.error) << c.remote;
    }
}

// canClose matters only when an update is due; in the other rows it is never compared.
struct UpdateCase {
    const char* name;
    std::string record;
    const char* local;
    bool due;
    bool canClose;
};

class UpdateCheck : public RemoteConfig, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateCheck, OffersOnlyANewerVersion) {
    const auto& c = GetParam();
    auto info = FirebaseService::UpdateCheck(c.record, c.local);
    ASSERT_EQ(info.has_value(), c.due);
    // No update was expected here, as the assertion above has already checked, so there are no
    // details to compare.
    if (!info) return;
    EXPECT_EQ(info->CanClose, c.canClose);
    EXPECT_EQ(info->UpdateText, "Better pictures");
}

// The key is spelled "upgdate_to_version" in the record that UpdateCheck reads, so it must stay
// that way here. The forced flag is sent as text, not as a number.
std::string Record(const std::string& version, const std::string& forced) {
    return R"({"upgdate_to_version":")" + version + R"(","forced_updating":")" + forced +
           R"(","update_text":"Better pictures"})";
}

// Versions are compared number by number. As text, "1.0.12" would sort before "1.0.9" and the
// update would be missed; with the digits run together, 1.2.10 would give 1210 against 130 and an
// older version would be offered. The flag "1" takes away the option to close. Records that are
// malformed, incomplete or without usable numbers mean no update, not an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    ::testing::Values(UpdateCase{"Empty", "", "1.0.0", false, false},
                      UpdateCase{"PatchTwoDigits", Record("1.0.12", "0"), "1.0.9", true, true},
                      UpdateCase{"Forced", Record("1.0.12", "1"), "1.0.9", true, false},
                      UpdateCase{"OlderOnlineVersion", Record("1.2.10", "0"), "1.3.0", false, false},
                      UpdateCase{"SameVersion", Record("1.3.0", "0"), "1.3.0", false, false},
                      UpdateCase{"NotJson", "update soon", "1.0.0", false, false},
                      UpdateCase{"ForcedNotANumber", Record("2.0.0", "yes"), "1.0.0", false, false},
                      UpdateCase{"VersionWithoutDigits", Record("next", "0"), "1.0.0", false, false},
                      UpdateCase{"MissingField", R"({"upgdate_to_version":"2.0.0"})", "1.0.0", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A due update opens its popup, which calls back when it closes (end to end in MenuEndToEnd); without an
// update, or without a popup to show it, the start goes on at once.
TEST_F(RemoteConfig, TheUpdateCheckCallsBackAtOnceWhenNoPopupWillShow) {
    Start();
    // The first record holds no update; the second holds one that is due, but there is no popup to
    // show it.
    for (auto record : {std::string(), Record("99.0.0", "0")}) {
        firebase->SetActiveValues({{"update_popup", record}});
        int calls = 0;
        // False tells the caller that no popup opened. The callback has already run by then, and
        // exactly once, so the caller must not continue the start a second time on its own.
        EXPECT_FALSE(FirebaseService::Instance().CheckUpdatePanel([&] { ++calls; }));
        EXPECT_EQ(calls, 1);
    }
}

}  // namespace
