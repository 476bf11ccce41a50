/*
 * Keeps the typed fallback of each remote-config key and turns the table into the text map that
 * FirebaseService hands on when Firebase is ready. FirebaseUtil looks up the same table when a
 * remote read fails, so one entry feeds both paths and its variant type decides the conversion.
 */
#include "ads/FirebaseConfig.h"

#include "engine/core/Format.h"

const OrderedDictionary<std::string, ParamValue>& FirebaseConfig::RemoteConfigDefaultDic() {
    // Built on the first call and kept for the rest of the run, so callers may hold the reference
    // or pointers into it.
    static const OrderedDictionary<std::string, ParamValue> defaults = {
        {"interstitial_ad_scene", std::int32_t{7}},
        {"ad_interstitial_interval", 0.0f},
        {"update_popup", std::string()},
        {"boolean_gdpr_show", false},
        {"stage_reward_hard_enable", false},
        {"stage_reward_export_enable", true},
        {"complete_rv_btn_type", std::int32_t{0}},
        {"rate_pop_level_show", std::string("6")},
        {"AdLTV_OneDay_Top10Percent", 0.4f},
        {"AdLTV_OneDay_Top20Percent", 0.3f},
        {"AdLTV_OneDay_Top30Percent", 0.2f},
        {"AdLTV_OneDay_Top40Percent", 0.1f},
        {"AdLTV_OneDay_Top50Percent", 0.08f},
        {"AdLTV_OneDay_Top60Percent", 0.05f},
        {"adsdk_enable_banner", true},
        {"adsdk_enable_mrec", true},
        {"adsdk_enable_interstitial", true},
        {"adsdk_enable_rewarded", true},
        {"show_side_level", std::int32_t{10}},
    };
    return defaults;
}

// Picks the branch by the type held, not by the value: int 7 becomes "7", false becomes "false", a
// text passes unchanged and an unset value gives an empty text.
std::string FirebaseConfig::TextOf(const ParamValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return "";
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return v;
            else
                return engine::Format("{0}", v);
        },
        value);
}

std::map<std::string, std::string> FirebaseConfig::DefaultTexts() {
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : RemoteConfigDefaultDic()) texts[key] = TextOf(value);
    return texts;
}
