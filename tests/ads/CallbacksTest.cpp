// Callback texts of the plugin to events and their arguments.
#include <vector>

#include "AdsFixture.h"

namespace {
using C = QySdkCallbacks;

// Feeds callback texts to QySdkCallbacks and checks which event comes out and with what arguments.
// Listen subscribes to the events, and each one raised adds a line such as "InterLoaded(u)" to a
// Heard object. The type in the JSON text picks the event, and the other keys supply its arguments
// or stop it from being raised. The listeners keep a reference to the Heard object, so it has to
// live as long as events can still be raised. The last tests cover the JSON readers and the
// delivery by object name.
struct Heard {
    std::vector<std::string> lines;
    std::vector<std::uint64_t> ids;
};

// Records every event of the callback object as "Event(args)".
void Listen(Heard& h) {
    auto id = [&h](const char* name, C::IdEvent& e) {
        e.Add([&h, name](const std::string& a) { h.lines.push_back(std::string(name) + "(" + a + ")"); });
    };
    // An absent error text is written as "null", which keeps it apart from an empty one.
    auto err = [&h](const char* name, C::ErrorEvent& e) {
        e.Add([&h, name](const std::string& a, const AdErrorText& er) {
            h.lines.push_back(std::string(name) + "(" + a + "," + er.value_or("null") + ")");
        });
    };
    C::OnSdkInitializedCallback.Add([&h] { h.lines.push_back("Init()"); });
    C::OnConsentCheckResultCallback.Add(
        [&h](bool s) { h.lines.push_back(std::string("Consent(") + (s ? "true" : "false") + ")"); });
    C::OnConsentDialogDismissCallback.Add([&h] { h.lines.push_back("Dismiss()"); });
    id("InterLoaded", C::Interstitial::OnInterstitialAdLoadedCallback);
    err("InterLoadFailed", C::Interstitial::OnInterstitialAdLoadFailedCallback);
    err("InterDisplayFailed", C::Interstitial::OnInterstitialAdFailedToDisplayCallback);
    id("InterClosed", C::Interstitial::OnInterstitialAdClosedCallback);
    id("RvOpened", C::Rv::OnRvAdOpenedCallback);
    C::Rv::OnRvAdRewardedCallback.Add([&h](const std::string& a, const std::string& l, std::int32_t n) {
        h.lines.push_back("Reward(" + a + "," + l + "," + std::to_string(n) + ")");
    });
    err("BannerLoadFailed", C::Banner::OnBannerLoadFailedCallback);
    id("BannerCollapsed", C::Banner::OnBannerCollapsedCallback);
    id("MRecExpanded", C::MRec::OnMRecExpandedCallback);
}
}  // namespace

// One callback text and the line it should produce; the name becomes part of the test's name.
struct TextCase {
    const char* name;
    const char* text;
    const char* heard;  // empty: nothing raised
};

class CallbackTextTest : public AdsTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(CallbackTextTest, RaisesItsEventOrNothing) {
    Heard h;
    Listen(h);
    // Creates the callback object; without it the next line would have no instance to call.
    QySdkAndroid::AndroidPlugin();
    QySdkCallbacks::Instance()->OnQyCallback(GetParam().text);
    // All lines are joined before comparing, so a second, unwanted event fails the case as surely
    // as a wrong one.
    std::string all;
    for (auto& l : h.lines) all += l;
    EXPECT_EQ(all, GetParam().heard);
}

// An ad event needs a text ad_id. A failure event also needs its error key: null is passed on as
// an absent text, but a missing key or a number raises nothing. A reward needs its label, while a
// bad amount only turns into -1. 4294967296 is 2 to the power of 32, which does not fit the 32-bit
// amount; cutting it down would have given 0. Types are matched with case, and a text that is not
// a JSON object is ignored.
INSTANTIATE_TEST_SUITE_P(
    Texts, CallbackTextTest,
    ::testing::Values(
        TextCase{"init", R"({"type":"OnSdkInitializedCallback"})", "Init()"},
        TextCase{"inter_loaded", R"({"type":"OnInterstitialLoadedCallback","ad_id":"u"})", "InterLoaded(u)"},
        TextCase{"inter_closed", R"({"type":"OnInterstitialClosedCallback","ad_id":"u"})", "InterClosed(u)"},
        TextCase{"load_failed",
                 R"({"type":"OnInterstitialLoadFailedCallback","ad_id":"u","error":"no fill"})",
                 "InterLoadFailed(u,no fill)"},
        TextCase{"display_failed_null_error",
                 R"({"type":"OnInterstitialDisplayFailedCallback","ad_id":"u","error":null})",
                 "InterDisplayFailed(u,null)"},
        TextCase{"banner_null_error", R"({"type":"OnBannerLoadFailedCallback","ad_id":"b","error":null})",
                 "BannerLoadFailed(b,null)"},
        TextCase{"banner_no_error_key", R"({"type":"OnBannerLoadFailedCallback","ad_id":"b"})", ""},
        TextCase{"error_wrong_type", R"({"type":"OnBannerLoadFailedCallback","ad_id":"b","error":5})", ""},
        TextCase{"banner_collapsed", R"({"type":"OnBannerCollapsedCallback","ad_id":"b"})",
                 "BannerCollapsed(b)"},
        TextCase{"mrec_expanded", R"({"type":"OnMRecExpandedCallback","ad_id":"m"})", "MRecExpanded(m)"},
        TextCase{"rv_opened", R"({"type":"OnRvOpenedCallback","ad_id":"r"})", "RvOpened(r)"},
        TextCase{"missing_id", R"({"type":"OnRvOpenedCallback"})", ""},
        TextCase{"id_not_text", R"({"type":"OnRvOpenedCallback","ad_id":7})", ""},
        TextCase{"reward",
                 R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"hint","reward_amount":5})",
                 "Reward(r,hint,5)"},
        TextCase{"reward_without_amount",
                 R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"hint"})", "Reward(r,hint,-1)"},
        TextCase{"reward_amount_text",
                 R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"hint","reward_amount":"5"})",
                 "Reward(r,hint,-1)"},
        TextCase{
            "reward_amount_too_big",
            R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_label":"hint","reward_amount":4294967296})",
            "Reward(r,hint,-1)"},
        TextCase{"reward_without_label", R"({"type":"OnRvRewardedCallback","ad_id":"r","reward_amount":5})",
                 ""},
        TextCase{"consent_true", R"({"type":"OnConsentCheckResult","isSubjectToGDPR":true})",
                 "Consent(true)"},
        TextCase{"consent_false", R"({"type":"OnConsentCheckResult","isSubjectToGDPR":false})",
                 "Consent(false)"},
        TextCase{"dismiss", R"({"type":"OnConsentDialogDismiss"})", "Dismiss()"},
        TextCase{"other_case", R"({"type":"onsdkinitializedcallback"})", ""},
        TextCase{"ad_event_ignored", R"({"type":"OnAdEventCallback","ad_event_key":"k"})", ""},
        TextCase{"unknown_type", R"({"type":"Whatever","ad_id":"u"})", ""},
        TextCase{"no_type", R"({"ad_id":"u"})", ""},
        TextCase{"array", R"([{"type":"OnSdkInitializedCallback"}])", ""},
        TextCase{"not_json", "OnSdkInitializedCallback", ""}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A consent answer whose flag is missing or not a boolean asks the plugin instead of meaning "not subject".
TEST_F(AdsTest, AMalformedConsentAnswerAsksThePlugin) {
    Heard h;
    Listen(h);
    // The plugin answers true, so "Consent(true)" below can only come from asking it; reading a
    // malformed flag as false would show at once.
    ads.Calls().Answer("isSubjectToGDPR", true);
    ads.Send({{"type", "OnConsentCheckResult"}});
    // The first message lacks the flag and this one has a text in its place; both must still raise
    // the event.
    ads.Send({{"type", "OnConsentCheckResult"}, {"isSubjectToGDPR", "yes"}});
    ASSERT_EQ(h.lines.size(), 2u);
    EXPECT_EQ(h.lines[0], "Consent(true)");
    EXPECT_EQ(h.lines[1], "Consent(true)");
}

TEST(QySdkUtilsTest, Json2DictAndReaders) {
    // No text at all counts as an empty object, whereas valid JSON that is not an object, such as
    // [1] or 3, gives no result.
    EXPECT_EQ(*QySdkUtils::Json2Dict(std::nullopt), nlohmann::json::object());
    EXPECT_FALSE(QySdkUtils::Json2Dict(std::string("[1]")));
    EXPECT_FALSE(QySdkUtils::Json2Dict(std::string("3")));
    auto d = *QySdkUtils::Json2Dict(std::string(R"({"ad_event_key":"k","ad_event_params":[1]})"));
    EXPECT_EQ(*QySdkUtils::AdEventKey(d), "k");
    // The params are an array here, and the reader answers with an empty object, so callers can
    // look up keys without checking the type.
    EXPECT_EQ(QySdkUtils::AdEventParams(d), nlohmann::json::object());
    // The key is missing from d, which reads as false.
    EXPECT_FALSE(QySdkUtils::ShouldShow(d));
}

TEST_F(AdsTest, AMessageToTheNamedObjectReachesTheCallbacks) {
    Heard h;
    Listen(h);
    QySdkAndroid::AndroidPlugin();
    // Takes the plugin's own route, by object and method name, where the cases above call
    // OnQyCallback directly.
    platform::ScriptedJavaClass::Deliver("QySdkCallbacks", "OnQyCallback",
                                         R"({"type":"OnSdkInitializedCallback"})");
    EXPECT_TRUE(h.lines.empty());  // never inside the call
    // The message is held until the next frame, so one frame must pass before the event is heard.
    Frames(1);
    ASSERT_EQ(h.lines.size(), 1u);
}
