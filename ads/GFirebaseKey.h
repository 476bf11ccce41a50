// ads/GFirebaseKey.h: remote-config keys; each constant holds its own name.
#pragma once

namespace GFirebaseKey {

// The string is what a lookup has to match, so renaming a constant alone changes nothing remotely,
// while editing its text points it at another entry. The ad plugin's own switches are kept
// separately, in QyRemoteConfigKeys.
inline constexpr const char* interstitial_ad_scene = "interstitial_ad_scene";
inline constexpr const char* ad_interstitial_interval = "ad_interstitial_interval";
inline constexpr const char* update_popup = "update_popup";
inline constexpr const char* boolean_gdpr_show = "boolean_gdpr_show";
inline constexpr const char* use_amazon_logic = "use_amazon_logic";
inline constexpr const char* stage_reward_hard_enable = "stage_reward_hard_enable";
inline constexpr const char* stage_reward_export_enable = "stage_reward_export_enable";
inline constexpr const char* complete_rv_btn_type = "complete_rv_btn_type";
inline constexpr const char* rate_pop_level_show = "rate_pop_level_show";
inline constexpr const char* show_side_level = "show_side_level";

}  // namespace GFirebaseKey
