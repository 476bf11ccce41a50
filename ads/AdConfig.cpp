/*
 * Keeps one shared table of ad units, where a row ties a placement type to a unit id and a
 * mediation, and answers lookups on it. Configure fills the table from a settings section; the
 * first lookup does this by itself, so no start-up call is needed. Lookups by type or id search
 * the rows of the current mediation, so the same question can give another unit once the mediation
 * changes.
 */
#include "ads/AdConfig.h"

#include <nlohmann/json.hpp>

#include "ads/QyAdSdk.h"
#include "core/Settings.h"

const AdType::Banner AdType::Banner::Default{"Default"};
const AdType::Interstitial AdType::Interstitial::Default{"Default"};
const AdType::Interstitial AdType::Interstitial::Open{"Open"};
const AdType::RewardedVideo AdType::RewardedVideo::MainRewarded{"MainRewarded"};
const AdType::MRec AdType::MRec::Default{"Default"};

namespace {
struct Table {
    AdDataList rows;
    std::string appAdId;
    bool loaded = false;
};
// Built on the first call, so it is ready even if asked for during static initialization.
Table& State() {
    static Table table;
    return table;
}

// A missing key or a value that is no string gives an empty id, so an incomplete section still
// yields all the rows.
std::string Text(const nlohmann::json& section, const char* key) {
    auto it = section.find(key);
    return it != section.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool OfCurrent(const AdData& row, Mediation current) {
    return row.Mediation == current;
}
}  // namespace

void AdConfig::Configure(const nlohmann::json& section) {
    auto& t = State();
    // Each type appears once per mediation, so filtering by mediation leaves at most one row for a
    // type.
    t.rows = {
        std::make_shared<BannerData>(AdType::Banner::Default, Text(section, "MaxBannerId"), Mediation::Max,
                                     AdPosition::BottomCenter),
        std::make_shared<InterstitialData>(AdType::Interstitial::Default, Text(section, "MaxInterstitialId"),
                                           Mediation::Max),
        std::make_shared<RewardedVideoData>(AdType::RewardedVideo::MainRewarded,
                                            Text(section, "MaxRewardedId"), Mediation::Max),
        std::make_shared<BannerData>(AdType::Banner::Default, Text(section, "AdmobBannerId"),
                                     Mediation::Admob, AdPosition::BottomCenter),
        std::make_shared<InterstitialData>(AdType::Interstitial::Default,
                                           Text(section, "AdmobInterstitialId"), Mediation::Admob),
        std::make_shared<RewardedVideoData>(AdType::RewardedVideo::MainRewarded,
                                            Text(section, "AdmobRewardedId"), Mediation::Admob),
    };
    t.appAdId = Text(section, "AndroidAppAdId");
    // Set last: if a first load throws, the next lookup reads the settings again.
    t.loaded = true;
}

// The reference stays valid after another Configure, but the rows behind it are replaced.
const AdDataList& AdConfig::AndroidAdDataList() {
    if (!State().loaded) Configure(Settings::Section("AdConfig"));
    return State().rows;
}

const std::string& AdConfig::AndroidAppAdId() {
    // Called for its side effect of loading the table.
    AndroidAdDataList();
    return State().appAdId;
}

AdDataList AdConfig::CurrMediationAdUnitConfigArray() {
    AdDataList out;
    for (const auto& row : AndroidAdDataList())
        if (OfCurrent(*row, QyAdSdk::GetMediation())) out.push_back(row);
    return out;
}

AdDataList AdConfig::OppMediationAdUnitConfigArray() {
    AdDataList out;
    for (const auto& row : AndroidAdDataList())
        if (!OfCurrent(*row, QyAdSdk::GetMediation())) out.push_back(row);
    return out;
}

// Null for a type with no row under the current mediation, such as MRec. The returned pointer
// shares the row, so it outlives the temporary list.
std::shared_ptr<const AdData> AdConfig::GetAdData(const AdType& type) {
    for (const auto& row : CurrMediationAdUnitConfigArray())
        if (row->AdType == &type) return row;
    return nullptr;
}

std::shared_ptr<const AdData> AdConfig::GetAdDataById(const std::string& id) {
    for (const auto& row : CurrMediationAdUnitConfigArray())
        if (row->Id == id) return row;
    return nullptr;
}

const AdType* AdConfig::GetAdTypeById(const std::string& id) {
    auto row = GetAdDataById(id);
    return row ? row->AdType : nullptr;
}
