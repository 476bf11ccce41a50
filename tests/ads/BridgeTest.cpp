// The bridge as the plugin sees it: Java method names, argument order and types, the token builder, the
// Bundle of an analytics event, and the neutral answers without the plugin.
#include <functional>

#include "AdsFixture.h"
#include "ads/QyAdSdk.h"

using platform::JavaValue;

// Calls the QySdkAndroid and QyAdSdk wrappers and checks what arrives on the Java side. The
// fixture's plugin double records each method name with its arguments, and further doubles record
// the builder and Bundle objects made along the way. Most tests make a call and then compare the
// recording, or set the plugin's answer first and check how it is read. The plugin handle and the
// callback object outlive a single call, so the test that removes the plugin must also reset the
// singletons.
struct WrapperCase {
    const char* name;
    std::function<void()> call;
    const char* method;
    platform::JavaArgs args;
};

// Adds nothing to AdsTest; it gives these tests a suite of their own.
class BridgeTest : public AdsTest {};

TEST_F(BridgeTest, EachWrapperCallsItsJavaMethodWithArgumentsInOrder) {
    // The rows fix the numbers that cross the bridge: Admob is 1 and Max 0, Google UMP is 1 and
    // Max 0, Top60 is 6. Values outside an enum are replaced, so banner position 12 goes out as 0
    // and counted event 9 as -1. An absent placement is sent as a Java null, so the argument count
    // stays the same. "limited swaps" is the one row where the order changes: the wrapper takes
    // the reason before the placement, Java the placement before the reason.
    const WrapperCase cases[] = {
        {"mediation admob",
         [] { QySdkAndroid::InitializeSdk(Mediation::Admob); },
         "initializeSdkWithMediation",
         {1}},
        {"mediation max",
         [] { QySdkAndroid::InitializeSdk(Mediation::Max); },
         "initializeSdkWithMediation",
         {0}},
        {"default mediation",
         [] { QySdkAndroid::SetDefaultMediation(Mediation::Admob); },
         "setDefaultMediationPlatform",
         {1}},
        {"consent ump",
         [] { QySdkAndroid::InitConsentManager(GdprTool::GoogleUmp, "https://p"); },
         "initConsentManager",
         {1, S("https://p")}},
        {"consent max",
         [] { QySdkAndroid::InitConsentManager(GdprTool::Max, "x"); },
         "initConsentManager",
         {0, S("x")}},
        {"interstitial no placement",
         [] { QySdkAndroid::LoadInterstitial("i", std::nullopt); },
         "loadInterstitial",
         {S("i"), Null()}},
        {"show rv", [] { QySdkAndroid::ShowRv("r", std::string("Hint")); }, "showRv", {S("r"), S("Hint")}},
        {"banner position 8",
         [] { QySdkAndroid::LoadBanner("b", AdPosition::TopRight, std::nullopt); },
         "loadBanner",
         {S("b"), 8, Null()}},
        {"banner position out of range",
         [] { QySdkAndroid::LoadBanner("b", static_cast<AdPosition>(12), std::string("p")); },
         "loadBanner",
         {S("b"), 0, S("p")}},
        {"mrec",
         [] { QySdkAndroid::LoadMRec("m", AdPosition::Centered, std::nullopt); },
         "loadMRec",
         {S("m"), 1, Null()}},
        {"limited swaps",
         [] { QySdkAndroid::ReportShowAdLimitedByClient("i", "Ad Not Ready", std::string("Retry")); },
         "reportShowAdLimitedByClient",
         {S("i"), S("Retry"), S("Ad Not Ready")}},
        {"rv reload",
         [] { QySdkAndroid::SetRVReloadAfterFailed("r", true); },
         "setRVReloadAfterFailed",
         {S("r"), true}},
        {"extra max",
         [] { QySdkAndroid::SetRewardedExtraParametersForMax("r", "k", "v"); },
         "setRewardedExtraParametersForMax",
         {S("r"), S("k"), S("v")}},
        {"frequency top60",
         [] { QySdkAndroid::GetFrequencyOfEvent(CountedEvent::Top60); },
         "getFrequencyOfEvent",
         {6}},
        {"frequency other",
         [] { QySdkAndroid::GetFrequencyOfEvent(static_cast<CountedEvent>(9)); },
         "getFrequencyOfEvent",
         {-1}},
        {"rc double", [] { QySdkAndroid::GetRcDouble("k", 1.5); }, "getRcDouble", {S("k"), 1.5}},
        {"rc int", [] { QySdkAndroid::GetRcInt("ad_md_style", 0); }, "getRcInt", {S("ad_md_style"), 0}},
        {"days", [] { QyAdSdk::SetDayCountSinceInstall(4); }, "setDayCountSinceInstall", {4}},
        {"user", [] { QyAdSdk::SetUserId("u1"); }, "setUserId", {S("u1")}},
        {"track without map", [] { QyAdSdk::TrackEvent("e", nullptr); }, "trackEvent", {S("e"), Null()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one recording, and the check below expects exactly one call.
        ads.Calls().ClearCalls();
        c.call();
        auto calls = ads.Calls().Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].method, c.method);
        // Compares types as well as values: the arguments are variants, so an integer 0 does not
        // equal false or 0.0.
        EXPECT_EQ(calls[0].args, c.args);
    }
}

TEST_F(BridgeTest, EnableDebugSwitchesTheBridgeLogFirst) {
    // Starts from off, so the switch to true has to come from EnableDebug itself.
    QyLogger::LogEnabled = false;
    // Runs inside the Java call, which is the only moment that shows the order: the bridge's own
    // flag must already have the new value when the plugin is told.
    ads.Calls().OnCall("enableDebug", [](const platform::JavaArgs& a) {
        EXPECT_EQ(QyLogger::LogEnabled.load(), platform::JavaBool(a[0]));
        return JavaValue{};
    });
    QyAdSdk::EnableDebug(true);
    EXPECT_EQ(ads.Count("enableDebug"), 1u);
    QyAdSdk::EnableDebug(false);
    EXPECT_FALSE(QyLogger::LogEnabled);
}

TEST_F(BridgeTest, TrackEventPutsEachValueByItsType) {
    ParamMap p;
    p.Add("s", ParamValue(std::string("t")));
    p.Add("i", ParamValue(std::int32_t{3}));
    p.Add("l", ParamValue(std::int64_t{1} << 40));
    p.Add("f", ParamValue(1.5f));
    p.Add("d", ParamValue(2.25));
    p.Add("b", ParamValue(true));
    QyAdSdk::TrackEvent("evt", &p);
    // One event fills one Bundle, with one put for each parameter in the order they were added.
    ASSERT_EQ(ads.bundle->Made().size(), 1u);
    auto puts = ads.bundle->Made()[0]->Calls();
    const std::pair<const char*, JavaValue> expected[] = {
        {"putString", S("t")}, {"putInt", std::int32_t{3}}, {"putLong", std::int64_t{1} << 40},
        {"putFloat", 1.5f},    {"putDouble", 2.25},         {"putBoolean", true}};
    ASSERT_EQ(puts.size(), 6u);
    for (std::size_t i = 0; i < puts.size(); ++i) {
        EXPECT_EQ(puts[i].method, expected[i].first);
        // The key is the first argument of a put and the value the second. Since the value is a
        // variant, 1.5f must arrive as a float and not as a double.
        EXPECT_EQ(puts[i].args[1], expected[i].second);
    }
    auto args = LastArgs("trackEvent");
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], S("evt"));
    // A map is sent as a Java object, whereas the row "track without map" above expects a null in
    // this place.
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<platform::JavaObject>>(args[1]));
}

TEST_F(BridgeTest, TrackEventWithAnAbsentValueFailsAndSendsNothing) {
    ParamMap p;
    p.Add("s", ParamValue(std::string("t")));
    // The absent value comes after a valid one on purpose: the error then arises with the Bundle
    // partly filled, and still no trackEvent may go out.
    p.Add("none", ParamValue());
    try {
        QyAdSdk::TrackEvent("evt", &p);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        // The separators are ideographic commas (U+3001) and belong to the exact text compared.
        EXPECT_STREQ(e.what(),
                     "Only string\u3001int\u3001long\u3001float\u3001double\u3001bool are supported");
    }
    EXPECT_EQ(ads.Count("trackEvent"), 0u);
}

TEST_F(BridgeTest, TokensGoThroughTheBuilderInOrderThenBuild) {
    auto tokens = QyAdjustTokens::Builder()
                      .TokenOfTop10("a")
                      .TokenOfTop20("b")
                      .TokenOfTop30("c")
                      .TokenOfTop40("d")
                      .TokenOfTop50("e")
                      .TokenOfTop60("f")
                      .TokenOfAdImpressionRevenue("g")
                      .TokenOfTotalAdsRevenue001("h")
                      .TokenOfTotalAdsRevenueM("i")
                      .TokenOfTotalAdsRevenueN("j")
                      .Build();
    QyAdSdk::SetAdjustTokens(tokens);
    ASSERT_EQ(ads.builder->Made().size(), 1u);
    auto calls = ads.builder->Made()[0]->Calls();
    // The order is that of the bridge's calls. The FB token was never set, yet its method is still
    // called, with a null, between the 001 and M tokens.
    const std::pair<const char*, JavaValue> expected[] = {{"tokenOfTop10", S("a")},
                                                          {"tokenOfTop20", S("b")},
                                                          {"tokenOfTop30", S("c")},
                                                          {"tokenOfTop40", S("d")},
                                                          {"tokenOfTop50", S("e")},
                                                          {"tokenOfTop60", S("f")},
                                                          {"tokenOfAdImpressionRevenue", S("g")},
                                                          {"tokenOfTotalAdsRevenue001", S("h")},
                                                          {"tokenOfTotalAdsRevenueFB", Null()},
                                                          {"tokenOfTotalAdsRevenueM", S("i")},
                                                          {"tokenOfTotalAdsRevenueN", S("j")},
                                                          {"build", JavaValue{}}};
    ASSERT_EQ(calls.size(), std::size(expected));
    // Stops before the last call, because build takes no argument and would not match a list
    // holding one value.
    for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].args, platform::JavaArgs{expected[i].second});
    }
    EXPECT_EQ(calls.back().method, "build");
    auto args = LastArgs("setAdjustTokens");
    ASSERT_EQ(args.size(), 1u);
    // Compares identity: the object passed to the plugin must be the very one recorded above, not
    // another with the same tokens.
    EXPECT_EQ(std::get<std::shared_ptr<platform::JavaObject>>(args[0]).get(), ads.builder->Made()[0].get());
}

TEST(AdjustTokensTest, TheFirstMissingTokenNamesItsEvent) {
    // A complete set to start from, so a case lacks only the tokens it spoils. The FB token is
    // left unset here and Build still succeeds, which makes it optional.
    auto all = [] {
        return QyAdjustTokens::Builder()
            .TokenOfTop10("a")
            .TokenOfTop20("b")
            .TokenOfTop30("c")
            .TokenOfTop40("d")
            .TokenOfTop50("e")
            .TokenOfTop60("f")
            .TokenOfAdImpressionRevenue("g")
            .TokenOfTotalAdsRevenue001("h")
            .TokenOfTotalAdsRevenueM("i")
            .TokenOfTotalAdsRevenueN("j");
    };
    EXPECT_NO_THROW(all().Build());
    // Both an absent and an empty token count as missing. The first case lacks Top40 and N
    // together, and the message names Top40, the earlier of the two.
    struct Case {
        std::function<void(QyAdjustTokens::Builder&)> spoil;
        const char* message;
    } cases[] = {
        {[](auto& b) { b.TokenOfTop40(std::nullopt).TokenOfTotalAdsRevenueN(""); },
         "Lack of token for event:AdLTV_OneDay_Top40Percent"},
        {[](auto& b) { b.TokenOfTop10(""); }, "Lack of token for event:AdLTV_OneDay_Top10Percent"},
        {[](auto& b) { b.TokenOfTotalAdsRevenueN(std::nullopt); },
         "Lack of token for event:Total_Ads_Revenue_n"},
    };
    for (auto& c : cases) {
        auto b = all();
        c.spoil(b);
        try {
            b.Build();
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(BridgeTest, GetAdDataFollowsThePlatformCode) {
    struct Case {
        int code;
        const char* banner;
    } cases[] = {
        {1, AdPluginDouble::AdmobBanner}, {0, AdPluginDouble::MaxBanner}, {7, AdPluginDouble::MaxBanner}};
    // Only code 1 selects the AdMob row; 0 and the unknown 7 both give the Max row. The answer
    // changes within one test, so each lookup has to follow the current code and not one
    // remembered from before.
    for (auto c : cases) {
        ads.Calls().Answer("getPlatform", c.code);
        auto row = AdConfig::GetAdData(AdType::Banner::Default);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Id, c.banner);
        // These two placements have no row under either mediation, and the lookup answers with an
        // empty result.
        EXPECT_FALSE(AdConfig::GetAdData(AdType::MRec::Default));
        EXPECT_FALSE(AdConfig::GetAdData(AdType::Interstitial::Open));
    }
    EXPECT_EQ(AdType::RewardedVideo::MainRewarded.ToString(), "RewardedVideo_MainRewarded");
}

TEST_F(BridgeTest, WithoutThePluginEveryCallAnswersNeutrally) {
    platform::JavaRuntime::SetClass(QySdkAndroid::PluginClass, nullptr);
    // Without this reset the handle taken earlier could still be in use, and removing the class
    // would have no effect.
    SingletonRegistry::ResetAll();  // a new run: the handle is taken again
    EXPECT_FALSE(QyAdSdk::IsSdkInitialized());
    EXPECT_EQ(QyAdSdk::GetSdkVersion(), "vantor_editor_placeholder");
    EXPECT_EQ(QyAdSdk::GetFrequencyOfEvent(CountedEvent::Top10), -1);
    EXPECT_EQ(QySdkAndroid::GetRcString("k", "d"), "d");
    EXPECT_EQ(QySdkAndroid::GetRcInt("k", 4), 4);
    // The text and integer readers give back the caller's default; this one answers false even
    // when the default is true.
    EXPECT_FALSE(QySdkAndroid::GetRcBool("k", true));
    EXPECT_EQ(QyAdSdk::GetLtAdValue(), 0);
    EXPECT_EQ(QyAdSdk::GetMediation(), Mediation::Max);
    ParamMap p;
    EXPECT_NO_THROW(QyAdSdk::TrackEvent("e", &p));
    // The callback object exists without the plugin too, so code that uses it needs no separate
    // case.
    EXPECT_NE(QySdkCallbacks::Instance(), nullptr);
}

TEST_F(BridgeTest, ASecondCallbackObjectIsReportedAndLeftInPlace) {
    // The first use of the plugin creates the callback object, which makes the InitCallbacks call
    // below the second attempt.
    QySdkAndroid::AndroidPlugin();
    auto* first = QySdkCallbacks::Instance();
    QySdkBase::InitCallbacks();
    EXPECT_EQ(QySdkCallbacks::Instance(), first);
    EXPECT_TRUE(logs.Any("a second copy of QySdkCallbacks"));
}
