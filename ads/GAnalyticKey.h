// ads/GAnalyticKey.h: the analytics event names; each constant holds its own name. The Adjust tokens and
// the checklist flags of the events live in data/Template/AdanalyticTemplate.txt and AnalyticTemplate.txt.
#pragma once
#include <string>

#include "ads/AdEnums.h"
#include "core/OrderedDictionary.h"

namespace GAnalyticKey {

// One line of the debug checklist: whether the event must be seen, and whether it was logged.
struct AnalyticKeyItem {
    // AllKeyDic stores the same text here as it uses for the dictionary key, so an item taken out
    // of the checklist still tells which event it belongs to.
    std::string Name;
    // Stays false when neither table has a row for the event. The ad-analytic row wins even when
    // its flag is false: with false there and true in the analytic table, the item ends up false.
    bool Necessary = false;
    // False in a newly built checklist, because AllKeyDic carries nothing over from an earlier
    // one.
    bool Logged = false;
    // Compares the three members, so two items for the same event differ once only one of them is
    // marked as logged.
    bool operator==(const AnalyticKeyItem&) const = default;
};
using AnalyticKeyDic = OrderedDictionary<std::string, AnalyticKeyItem>;

// The event of a rewarded-video offer's stage; empty for the stages and placements that log nothing.
std::string RewardedLog(RewardedVideoType type, AdStatus status);
// Interstitial stages log nothing.
std::string InterstitialLog(InterstitialType type, AdStatus status);
// A new checklist: every name below, Necessary from the ad-analytic table's row, else the analytic table's.
AnalyticKeyDic AllKeyDic();

// A new event needs two edits: its constant here and its entry in AllKeys below. Nothing checks
// this at compile time, and a name left out of the array is simply absent from the checklist. This
// string and the next one are repeated in QyAdEvents as EventTotalAdsRevenueM and
// EventTotalAdsRevenueN, so change them together.
inline constexpr const char* Total_Ads_Revenue_m = "Total_Ads_Revenue_m";
inline constexpr const char* Total_Ads_Revenue_n = "Total_Ads_Revenue_n";
inline constexpr const char* Ad_total_interstitial_show = "Ad_total_interstitial_show";
// RewardedLog does not return this name or the three that follow; it returns the names tied to a
// placement, further down.
inline constexpr const char* Ad_rewarded_video_click = "Ad_rewarded_video_click";
inline constexpr const char* Ad_rewarded_video_show = "Ad_rewarded_video_show";
inline constexpr const char* Ad_rewarded_video_showing = "Ad_rewarded_video_showing";
inline constexpr const char* Ad_rewarded_video_end = "Ad_rewarded_video_end";
// The hint placement has no matching show name, and RewardedLog returns an empty string for that
// stage.
inline constexpr const char* Ad_hint_click = "Ad_hint_click";
// Belongs to RewardedVideoType::StageReward, together with Ad_coin_click; the enum name and the
// event name share no word, so the switch in RewardedLog is the only link.
inline constexpr const char* Ad_coin_show = "Ad_coin_show";
// Belongs to RewardedVideoType::GiftComplete, with Ad_endgift_click as its partner.
inline constexpr const char* Ad_endgift_show = "Ad_endgift_show";
inline constexpr const char* Ad_theme_show = "Ad_theme_show";
// Belongs to RewardedVideoType::FirstComplete, with Ad_firstwin_click as its partner.
inline constexpr const char* Ad_firstwin_show = "Ad_firstwin_show";
inline constexpr const char* Ad_coin_click = "Ad_coin_click";
inline constexpr const char* Ad_theme_click = "Ad_theme_click";
inline constexpr const char* Ad_firstwin_click = "Ad_firstwin_click";
inline constexpr const char* Ad_endgift_click = "Ad_endgift_click";
inline constexpr const char* Ad_watermark_show = "Ad_watermark_show";
inline constexpr const char* Ad_watermark_click = "Ad_watermark_click";
// This name and the next belong to RewardedVideoType::Continue.
inline constexpr const char* Ad_branch_show = "Ad_branch_show";
inline constexpr const char* Ad_branch_click = "Ad_branch_click";
// This name and the next belong to RewardedVideoType::NewestSideComplete.
inline constexpr const char* special_levelend_rv_show = "special_levelend_rv_show";
inline constexpr const char* special_levelend_rv_click = "special_levelend_rv_click";
// Same text as QyAdEvents::EventTotalAdsRevenue, one of the events for which
// QyAdjustTokens::Builder demands a token.
inline constexpr const char* Total_Ads_Revenue_001 = "Total_Ads_Revenue_001";
inline constexpr const char* Ad_Impression_Revenue = "Ad_Impression_Revenue";
// The six names from here to Top60 equal QyAdEvents::EventTop10 to EventTop60. They are separate
// literals, so a change on one side does not reach the other.
inline constexpr const char* AdLTV_OneDay_Top10Percent = "AdLTV_OneDay_Top10Percent";
inline constexpr const char* AdLTV_OneDay_Top20Percent = "AdLTV_OneDay_Top20Percent";
inline constexpr const char* AdLTV_OneDay_Top30Percent = "AdLTV_OneDay_Top30Percent";
inline constexpr const char* AdLTV_OneDay_Top40Percent = "AdLTV_OneDay_Top40Percent";
inline constexpr const char* AdLTV_OneDay_Top50Percent = "AdLTV_OneDay_Top50Percent";
inline constexpr const char* AdLTV_OneDay_Top60Percent = "AdLTV_OneDay_Top60Percent";
// PanelPopGDPR logs this on opening, using its own literal instead of this constant. The consent
// names down to consent_gdpr_no are likewise spelled out where they are logged, so a rename has to
// cover both places.
inline constexpr const char* show_sdk_consent_privacy = "show_sdk_consent_privacy";
// Logged each time PanelPopPersonalize opens, whether or not it was reached from the consent
// notice.
inline constexpr const char* show_sdk_consent_option = "show_sdk_consent_option";
// The personalise popup logs this or the reject name according to its toggle, and only when it was
// not opened from the consent notice.
inline constexpr const char* click_sdk_consent_save_accept = "click_sdk_consent_save_accept";
inline constexpr const char* click_sdk_consent_save_reject = "click_sdk_consent_save_reject";
// Logged for the notice's close button as well as its accept button, since both run the same
// handler.
inline constexpr const char* click_sdk_consent_accept = "click_sdk_consent_accept";
inline constexpr const char* click_sdk_consent_more = "click_sdk_consent_more";
// GdprManager sends this or consent_gdpr_no, depending on the stored answer, and then sets a flag
// so that neither is sent again.
inline constexpr const char* consent_gdpr_yes = "consent_gdpr_yes";
inline constexpr const char* consent_gdpr_no = "consent_gdpr_no";
inline constexpr const char* ATT_start = "ATT_start";
inline constexpr const char* ATT_authorized = "ATT_authorized";
inline constexpr const char* ATT_denied = "ATT_denied";
inline constexpr const char* idfa_user = "idfa_user";
inline constexpr const char* Nonidfa_user = "Nonidfa_user";
inline constexpr const char* Ad_open_request = "Ad_open_request";
inline constexpr const char* Ad_open_show = "Ad_open_show";
inline constexpr const char* Ad_open_showing = "Ad_open_showing";
// The capital O in "Open" sets this apart from the three names before it. String comparison is
// case-sensitive, so the spelling has to be kept wherever the name is repeated.
inline constexpr const char* Ad_Open_restricted = "Ad_Open_restricted";
// The bare stem with its trailing underscore is an entry of AllKeys in its own right, distinct
// from stage_end further down.
inline constexpr const char* stage_end_ = "stage_end_";
// Numbers run singly from 1 to 15, then thin out. A name put together from the stem and a number
// is on the checklist only if it is declared here: 15 gives a listed name, 16 gives stage_end_16,
// which is not.
inline constexpr const char* stage_end_1 = "stage_end_1";
inline constexpr const char* stage_end_2 = "stage_end_2";
inline constexpr const char* stage_end_3 = "stage_end_3";
inline constexpr const char* stage_end_4 = "stage_end_4";
inline constexpr const char* stage_end_5 = "stage_end_5";
inline constexpr const char* stage_end_6 = "stage_end_6";
inline constexpr const char* stage_end_7 = "stage_end_7";
inline constexpr const char* stage_end_8 = "stage_end_8";
inline constexpr const char* stage_end_9 = "stage_end_9";
inline constexpr const char* stage_end_10 = "stage_end_10";
inline constexpr const char* stage_end_11 = "stage_end_11";
inline constexpr const char* stage_end_12 = "stage_end_12";
inline constexpr const char* stage_end_13 = "stage_end_13";
inline constexpr const char* stage_end_14 = "stage_end_14";
inline constexpr const char* stage_end_15 = "stage_end_15";
// From here the steps are tens up to 100, followed by 120, 140 and 200 alone.
inline constexpr const char* stage_end_20 = "stage_end_20";
inline constexpr const char* stage_end_30 = "stage_end_30";
inline constexpr const char* stage_end_40 = "stage_end_40";
inline constexpr const char* stage_end_50 = "stage_end_50";
inline constexpr const char* stage_end_60 = "stage_end_60";
inline constexpr const char* stage_end_70 = "stage_end_70";
inline constexpr const char* stage_end_80 = "stage_end_80";
inline constexpr const char* stage_end_90 = "stage_end_90";
inline constexpr const char* stage_end_100 = "stage_end_100";
inline constexpr const char* stage_end_120 = "stage_end_120";
inline constexpr const char* stage_end_140 = "stage_end_140";
inline constexpr const char* stage_end_200 = "stage_end_200";
inline constexpr const char* first_install = "first_install";
inline constexpr const char* app_startup = "app_startup";
inline constexpr const char* stage_start = "stage_start";
// No trailing underscore and no number: a different key from stage_end_ above, and both appear in
// AllKeys.
inline constexpr const char* stage_end = "stage_end";
inline constexpr const char* stage_end_suc_next_cli = "stage_end_suc_next_cli";
inline constexpr const char* level_list_button = "level_list_button";
inline constexpr const char* hint_use = "hint_use";
inline constexpr const char* hint_get_rv_cli = "hint_get_rv_cli";
inline constexpr const char* hint_get_coins_cli = "hint_get_coins_cli";
inline constexpr const char* daily_first_win_show = "daily_first_win_show";
inline constexpr const char* daily_first_win_rv_cli = "daily_first_win_rv_cli";
inline constexpr const char* daily_first_win_notnow = "daily_first_win_notnow";
inline constexpr const char* theme_get_by_coins = "theme_get_by_coins";
inline constexpr const char* theme_coins_get_rv_cli = "theme_coins_get_rv_cli";
inline constexpr const char* daily_login_show = "daily_login_show";
// The ending "cil" is part of the key, unlike the "cli" of its neighbours; a table row for this
// event must use the same spelling to be found.
inline constexpr const char* rate_us_cil = "rate_us_cil";
inline constexpr const char* rate_us_show = "rate_us_show";
inline constexpr const char* rate_us_show_5star_cli = "rate_us_show_5star_cli";
inline constexpr const char* daily_login_claim = "daily_login_claim";
inline constexpr const char* newuser_award_claim = "newuser_award_claim";
inline constexpr const char* stage_end_gift_show = "stage_end_gift_show";
inline constexpr const char* stage_end_gift_rv_cli = "stage_end_gift_rv_cli";
inline constexpr const char* Notification_granted = "Notification_granted";
inline constexpr const char* Notification_rejected = "Notification_rejected";
inline constexpr const char* Notification_click = "Notification_click";
inline constexpr const char* Debug_SaveTexture_Err = "Debug_SaveTexture_Err";
inline constexpr const char* stage_end_lose = "stage_end_lose";
inline constexpr const char* step_add_rv_cli = "step_add_rv_cli";
inline constexpr const char* splv_skip_rv_cli = "splv_skip_rv_cli";
inline constexpr const char* step_add_use = "step_add_use";
inline constexpr const char* retry_add_use = "retry_add_use";
inline constexpr const char* collection_get = "collection_get";
// Declared apart from its show and click partners, and not returned by RewardedLog.
inline constexpr const char* special_levelend_rv_claim = "special_levelend_rv_claim";

// Every name above, in declaration order, for code that walks all events (the debug checklist).
inline constexpr const char* AllKeys[] = {
    Total_Ads_Revenue_m,
    Total_Ads_Revenue_n,
    Ad_total_interstitial_show,
    Ad_rewarded_video_click,
    Ad_rewarded_video_show,
    Ad_rewarded_video_showing,
    Ad_rewarded_video_end,
    Ad_hint_click,
    Ad_coin_show,
    Ad_endgift_show,
    Ad_theme_show,
    Ad_firstwin_show,
    Ad_coin_click,
    Ad_theme_click,
    Ad_firstwin_click,
    Ad_endgift_click,
    Ad_watermark_show,
    Ad_watermark_click,
    Ad_branch_show,
    Ad_branch_click,
    special_levelend_rv_show,
    special_levelend_rv_click,
    Total_Ads_Revenue_001,
    Ad_Impression_Revenue,
    AdLTV_OneDay_Top10Percent,
    AdLTV_OneDay_Top20Percent,
    AdLTV_OneDay_Top30Percent,
    AdLTV_OneDay_Top40Percent,
    AdLTV_OneDay_Top50Percent,
    AdLTV_OneDay_Top60Percent,
    show_sdk_consent_privacy,
    show_sdk_consent_option,
    click_sdk_consent_save_accept,
    click_sdk_consent_save_reject,
    click_sdk_consent_accept,
    click_sdk_consent_more,
    consent_gdpr_yes,
    consent_gdpr_no,
    ATT_start,
    ATT_authorized,
    ATT_denied,
    idfa_user,
    Nonidfa_user,
    Ad_open_request,
    Ad_open_show,
    Ad_open_showing,
    Ad_Open_restricted,
    stage_end_,
    stage_end_1,
    stage_end_2,
    stage_end_3,
    stage_end_4,
    stage_end_5,
    stage_end_6,
    stage_end_7,
    stage_end_8,
    stage_end_9,
    stage_end_10,
    stage_end_11,
    stage_end_12,
    stage_end_13,
    stage_end_14,
    stage_end_15,
    stage_end_20,
    stage_end_30,
    stage_end_40,
    stage_end_50,
    stage_end_60,
    stage_end_70,
    stage_end_80,
    stage_end_90,
    stage_end_100,
    stage_end_120,
    stage_end_140,
    stage_end_200,
    first_install,
    app_startup,
    stage_start,
    stage_end,
    stage_end_suc_next_cli,
    level_list_button,
    hint_use,
    hint_get_rv_cli,
    hint_get_coins_cli,
    daily_first_win_show,
    daily_first_win_rv_cli,
    daily_first_win_notnow,
    theme_get_by_coins,
    theme_coins_get_rv_cli,
    daily_login_show,
    rate_us_cil,
    rate_us_show,
    rate_us_show_5star_cli,
    daily_login_claim,
    newuser_award_claim,
    stage_end_gift_show,
    stage_end_gift_rv_cli,
    Notification_granted,
    Notification_rejected,
    Notification_click,
    Debug_SaveTexture_Err,
    stage_end_lose,
    step_add_rv_cli,
    splv_skip_rv_cli,
    step_add_use,
    retry_add_use,
    collection_get,
    special_levelend_rv_claim,
};

// The event of a rewarded-video offer's step; empty for the steps and placements that log nothing.

}  // namespace GAnalyticKey
