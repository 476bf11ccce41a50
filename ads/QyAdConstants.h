// ads/QyAdConstants.h: the small types shared by the ad plugin bridge and the ad unit handler, and the
// conversions applied when their values cross to the plugin.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

// The numbers are what ToInt hands on, so they must not be renumbered when a position is added.
enum class AdPosition : std::int32_t {
    BottomCenter = 0,
    Centered = 1,
    TopCenter = 2,
    BottomLeft = 3,
    BottomRight = 4,
    CenterLeft = 5,
    CenterRight = 6,
    TopLeft = 7,
    TopRight = 8,
};
enum class Mediation : std::int32_t { Max = 0, Admob = 1 };
enum class GdprTool : std::int32_t { Max = 0, GoogleUmp = 1 };
// Counts from 0 here, while ToInt below gives numbers from 1.
enum class CountedEvent : std::int32_t { Top10 = 0, Top20 = 1, Top30 = 2, Top40 = 3, Top50 = 4, Top60 = 5 };

// The load state of one ad unit.
enum class LoadAdStatus : std::int32_t {
    // Also what GetStatusBydId reports for an id it has never seen, so a new unit may be loaded at
    // once.
    Idle = 0,
    // Set just before the plugin is asked, which keeps a second request for the same unit from
    // going out.
    Loading = 1,
    Success = 2,
    // Set just before the plugin's show call; loads are turned away until a later event moves the
    // unit on.
    Showing = 3,
    // The ad is on screen, and the next one may already be loaded.
    Shown = 4,
    // Counts as loadable, so a failure does not block later attempts.
    Failed = 5
};

namespace Extensions {
// Values outside the enum fall back to BottomCenter: 8 stays 8, while 9 or -1 becomes 0. A new
// position also needs the upper bound raised, or it will be sent as 0.
inline std::int32_t ToInt(AdPosition p) {
    auto v = static_cast<std::int32_t>(p);
    return v >= 1 && v <= 8 ? v : 0;
}
inline std::int32_t ToInt(Mediation m) {
    return m == Mediation::Admob ? 1 : 0;
}
// Unknown codes choose Max: 1 gives Admob, while 0, 2 or -1 give Max. A bad remote value therefore
// still yields a usable mediation.
inline Mediation ToMediation(std::int32_t code) {
    return code == 1 ? Mediation::Admob : Mediation::Max;
}
inline Mediation Rc2Mediation(std::int32_t code) {
    return ToMediation(code);
}
inline std::int32_t ToInt(GdprTool t) {
    return t == GdprTool::GoogleUmp ? 1 : 0;
}
// Shifts the value up by one: Top10 (0) becomes 1 and Top60 (5) becomes 6. Values outside the enum
// give -1, which no real event maps to.
inline std::int32_t ToInt(CountedEvent e) {
    auto v = static_cast<std::int32_t>(e);
    return v >= 0 && v <= 5 ? v + 1 : -1;
}
}  // namespace Extensions

namespace QyRemoteConfigKeys {
// The remote key differs from the pattern of the four switches below. It is read as an integer and
// converted by Rc2Mediation.
inline constexpr const char* AdSdkMediation = "ad_md_style";
inline constexpr const char* AdSdkEnableBanner = "adsdk_enable_banner";
inline constexpr const char* AdSdkEnableMRec = "adsdk_enable_mrec";
inline constexpr const char* AdSdkEnableInterstitial = "adsdk_enable_interstitial";
inline constexpr const char* AdSdkEnableRewarded = "adsdk_enable_rewarded";
}  // namespace QyRemoteConfigKeys

namespace QyAdEvents {
// These strings serve as the keys of QyAdjustTokens::GetDic and appear in the error text of Build.
// They repeat constants of GAnalyticKey and must stay equal to them.
inline constexpr const char* EventTop10 = "AdLTV_OneDay_Top10Percent";
inline constexpr const char* EventTop20 = "AdLTV_OneDay_Top20Percent";
inline constexpr const char* EventTop30 = "AdLTV_OneDay_Top30Percent";
inline constexpr const char* EventTop40 = "AdLTV_OneDay_Top40Percent";
inline constexpr const char* EventTop50 = "AdLTV_OneDay_Top50Percent";
inline constexpr const char* EventTop60 = "AdLTV_OneDay_Top60Percent";
inline constexpr const char* EventADImpressionRevenue = "Ad_Impression_Revenue";
inline constexpr const char* EventTotalAdsRevenue = "Total_Ads_Revenue_001";
inline constexpr const char* EventTotalAdsRevenueM = "Total_Ads_Revenue_m";
inline constexpr const char* EventTotalAdsRevenueN = "Total_Ads_Revenue_n";
}  // namespace QyAdEvents

namespace QyAdShowLimitation {
inline constexpr const char* ADNotReady = "Ad Not Ready";
}

// Which ad formats remote config switches on; fixed once built.
class QyEnabledAdFormats {
public:
    class Builder {
    public:
        Builder& BannerEnabled(bool on) {
            _banner = on;
            return *this;
        }
        Builder& MRecEnabled(bool on) {
            _mrec = on;
            return *this;
        }
        Builder& InterEnabled(bool on) {
            _inter = on;
            return *this;
        }
        Builder& RewardedEnabled(bool on) {
            _rewarded = on;
            return *this;
        }
        QyEnabledAdFormats Build() const { return QyEnabledAdFormats(_banner, _mrec, _inter, _rewarded); }

    private:
        // A format whose setter is not called stays on, so an untouched builder yields everything
        // enabled. QyAdHandler relies on this before its start-up has read remote config.
        bool _banner = true, _mrec = true, _inter = true, _rewarded = true;
    };

    bool IsBannerEnabled, IsMRecEnabled, IsInterEnabled, IsRewardedEnabled;
    // QyAdHandler::InitSDK skips the plugin start when this is false.
    bool IsAnyEnabled() const {
        return IsBannerEnabled || IsMRecEnabled || IsInterEnabled || IsRewardedEnabled;
    }

private:
    // Private, so that formats are set through the Builder's named setters. Four bools in a row
    // could be swapped without the compiler noticing.
    QyEnabledAdFormats(bool banner, bool mrec, bool inter, bool rewarded)
        : IsBannerEnabled(banner), IsMRecEnabled(mrec), IsInterEnabled(inter), IsRewardedEnabled(rewarded) {}
};

// The eleven tokens; a token may be absent.
struct QyAdjustTokenValues {
    using Token = std::optional<std::string>;
    // An absent optional and an empty string are treated alike by Build: either one counts as
    // missing.
    Token Top10Token, Top20Token, Top30Token, Top40Token, Top50Token, Top60Token, ADImpressionRevenueToken,
        TotalAdsRevenue001Token, TotalAdsRevenueFbToken, TotalAdsRevenueMToken, TotalAdsRevenueNToken;
};

// The attribution service's tokens of the revenue events that the plugin reports.
class QyAdjustTokens : public QyAdjustTokenValues {
public:
    // Collects the tokens by name, in no required order. Nothing is checked until Build, and
    // setting a token twice keeps the later value.
    class Builder {
    public:
        Builder& TokenOfTop10(Token t) { return Set(_t.Top10Token, std::move(t)); }
        Builder& TokenOfTop20(Token t) { return Set(_t.Top20Token, std::move(t)); }
        Builder& TokenOfTop30(Token t) { return Set(_t.Top30Token, std::move(t)); }
        Builder& TokenOfTop40(Token t) { return Set(_t.Top40Token, std::move(t)); }
        Builder& TokenOfTop50(Token t) { return Set(_t.Top50Token, std::move(t)); }
        Builder& TokenOfTop60(Token t) { return Set(_t.Top60Token, std::move(t)); }
        Builder& TokenOfAdImpressionRevenue(Token t) {
            return Set(_t.ADImpressionRevenueToken, std::move(t));
        }
        Builder& TokenOfTotalAdsRevenue001(Token t) { return Set(_t.TotalAdsRevenue001Token, std::move(t)); }
        Builder& TokenOfTotalAdsRevenueFb(Token t) { return Set(_t.TotalAdsRevenueFbToken, std::move(t)); }
        Builder& TokenOfTotalAdsRevenueM(Token t) { return Set(_t.TotalAdsRevenueMToken, std::move(t)); }
        Builder& TokenOfTotalAdsRevenueN(Token t) { return Set(_t.TotalAdsRevenueNToken, std::move(t)); }
        // Throws std::invalid_argument "Lack of token for event:<event>" for the first missing token; the
        // Facebook one may be missing.
        QyAdjustTokens Build() const;

    private:
        // Shared by the setters: moves the token into its field and returns the builder so that
        // calls can be chained.
        Builder& Set(Token& field, Token t) {
            field = std::move(t);
            return *this;
        }
        QyAdjustTokenValues _t;
    };

    // Event name to token for the ten checked events.
    std::map<std::string, std::string> GetDic() const;

private:
    // Private, so a new set comes from Build, after its check for missing tokens.
    explicit QyAdjustTokens(const QyAdjustTokenValues& values) : QyAdjustTokenValues(values) {}
};
