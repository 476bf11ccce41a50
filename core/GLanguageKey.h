// core/GLanguageKey.h: the text keys that code names directly; each constant holds its own name.
// The texts live in data/Template/LanguageTemplate.txt. "collection_name_" and "collection_info_" are
// prefixes to which the collection screens append a collection number.
#pragma once

namespace GLanguageKey {

// Each constant points to a string literal that lives as long as the program, so the pointer can
// be stored without copying the text. Comparing two of these with == compares addresses, not
// characters; wrap one side in std::string_view to compare the text. The identifier and the quoted
// string are independent for the compiler: renaming the identifier leaves the requested key
// unchanged, while editing the string changes the key even though every use still compiles.
inline constexpr const char* common_Level = "common_Level";
inline constexpr const char* common_loading = "common_loading";
inline constexpr const char* common_free = "common_free";
inline constexpr const char* common_on = "common_on";
inline constexpr const char* common_off = "common_off";
inline constexpr const char* common_help = "common_help";
inline constexpr const char* common_sound = "common_sound";
inline constexpr const char* common_vibration = "common_vibration";
inline constexpr const char* common_rate = "common_rate";
inline constexpr const char* common_claim = "common_claim";
inline constexpr const char* common_yes = "common_yes";
inline constexpr const char* common_no = "common_no";
inline constexpr const char* common_later = "common_later";
inline constexpr const char* common_ok = "common_ok";
inline constexpr const char* common_got_it = "common_got_it";
inline constexpr const char* common_continue = "common_continue";
inline constexpr const char* common_diamond = "common_diamond";
inline constexpr const char* common_add_ball = "common_add_ball";
inline constexpr const char* common_remove = "common_remove";
inline constexpr const char* common_music = "common_music";
inline constexpr const char* common_likeus = "common_likeus";
inline constexpr const char* common_lose = "common_lose";
inline constexpr const char* common_cancel = "common_cancel";
inline constexpr const char* common_submit = "common_submit";
inline constexpr const char* common_menu = "common_menu";
inline constexpr const char* common_theme = "common_theme";
inline constexpr const char* common_skip = "common_skip";
inline constexpr const char* common_hint = "common_hint";
inline constexpr const char* common_upgrade = "common_upgrade";
inline constexpr const char* common_complete = "common_complete";
inline constexpr const char* common_next = "common_next";
inline constexpr const char* common_reward = "common_reward";
inline constexpr const char* common_retry = "common_retry";
inline constexpr const char* common_refresh = "common_refresh";
// Here "level" is lower case, while common_Level has a capital L. Mixing up the constants' case
// fails to compile, whereas the same slip in a hand-typed string would compile.
inline constexpr const char* common_level_title = "common_level_title";

inline constexpr const char* setting_title = "setting_title";
inline constexpr const char* setting_btn_about = "setting_btn_about";
inline constexpr const char* setting_btn_privacy = "setting_btn_privacy";

inline constexpr const char* feedback_title = "feedback_title";
// "intput" is spelled this way in both the identifier and the string. The string is the key, so
// its spelling can change only together with the matching entry in the text table.
inline constexpr const char* feedback_intput_content_place_holder = "feedback_intput_content_place_holder";
inline constexpr const char* feedback_intput_email_place_holder = "feedback_intput_email_place_holder";
inline constexpr const char* feedback_message_email = "feedback_message_email";
inline constexpr const char* feedback_message_subtitle = "feedback_message_subtitle";
// Distinct from toast_feedback_incorrect_email below: the two keys share an ending but are
// separate entries, so editing the text of one leaves the other as it was.
inline constexpr const char* feedback_incorrect_email = "feedback_incorrect_email";
inline constexpr const char* feedback_overflow_character_limit = "feedback_overflow_character_limit";
inline constexpr const char* feedback_uploading = "feedback_uploading";
inline constexpr const char* feedback_no_read_access = "feedback_no_read_access";

inline constexpr const char* toast_feedback_success = "toast_feedback_success";
inline constexpr const char* toast_feedback_content_empty = "toast_feedback_content_empty";
inline constexpr const char* toast_feedback_overflow_image_size = "toast_feedback_overflow_image_size";
inline constexpr const char* toast_feedback_incorrect_email = "toast_feedback_incorrect_email";
inline constexpr const char* toast_feedback_fail = "toast_feedback_fail";
inline constexpr const char* toast_video_preparing = "toast_video_preparing";
// This whole key is also the beginning of toast_unlock_theme_by_complete_level. A lookup has to
// compare complete keys, because a search by leading characters would match both.
inline constexpr const char* toast_unlock_theme = "toast_unlock_theme";
inline constexpr const char* toast_not_enough_coins = "toast_not_enough_coins";
inline constexpr const char* toast_unlock_theme_by_complete_level = "toast_unlock_theme_by_complete_level";
// This key and toast_level_request_no differ only after "toast_level_request_", so they can carry
// different texts for two outcomes.
inline constexpr const char* toast_level_request_failed = "toast_level_request_failed";
inline constexpr const char* toast_level_request_no = "toast_level_request_no";
inline constexpr const char* toast_download_img = "toast_download_img";
inline constexpr const char* toast_no_permission = "toast_no_permission";
inline constexpr const char* toast_save_picture_failed = "toast_save_picture_failed";

inline constexpr const char* rate_us_title = "rate_us_title";
inline constexpr const char* rate_us_content = "rate_us_content";

inline constexpr const char* about_title = "about_title";
inline constexpr const char* about_term = "about_term";
inline constexpr const char* about_privacy = "about_privacy";
inline constexpr const char* about_version_upgrade = "about_version_upgrade";

inline constexpr const char* userpolicy_title = "userpolicy_title";
inline constexpr const char* userpolicy_des = "userpolicy_des";
inline constexpr const char* userpolicy_accept = "userpolicy_accept";

inline constexpr const char* privacy_settings = "privacy_settings";
inline constexpr const char* privacy_content = "privacy_content";

inline constexpr const char* notification_title = "notification_title";
inline constexpr const char* notification_content = "notification_content";
inline constexpr const char* notification_grant = "notification_grant";

inline constexpr const char* guide_drag_pieces = "guide_drag_pieces";

inline constexpr const char* theme_back = "theme_back";
inline constexpr const char* theme_title = "theme_title";
inline constexpr const char* theme_photo_frame_tab = "theme_photo_frame_tab";
// The capital B is part of the string here and in theme_Background_eff, unlike the all-lower-case
// keys around them.
inline constexpr const char* theme_Background_tab = "theme_Background_tab";
inline constexpr const char* theme_Background_eff = "theme_Background_eff";
inline constexpr const char* theme_cell_theme_unlock = "theme_cell_theme_unlock";
inline constexpr const char* theme_total = "theme_total";

inline constexpr const char* first_complete_title = "first_complete_title";
// Separate from reward_claim and common_claim. Changing the text of one claim key doesn't carry
// over to the other two.
inline constexpr const char* first_complete_claim_btn = "first_complete_claim_btn";
inline constexpr const char* first_complete_close_btn = "first_complete_close_btn";

inline constexpr const char* reward_title = "reward_title";
inline constexpr const char* reward_claim = "reward_claim";
inline constexpr const char* reward_close = "reward_close";
inline constexpr const char* reward_coin = "reward_coin";

inline constexpr const char* net_loading_content = "net_loading_content";
inline constexpr const char* net_failed_content = "net_failed_content";

inline constexpr const char* difficult_normal = "difficult_normal";
inline constexpr const char* difficult_hard = "difficult_hard";
inline constexpr const char* difficult_expert = "difficult_expert";
inline constexpr const char* difficult_play = "difficult_play";
// The string holds "titile" exactly as the identifier does, and the table entry has to carry the
// same letters.
inline constexpr const char* difficult_titile = "difficult_titile";

// Day keys count from 1 to 8, so code holding a zero-based index must add one: index 0 takes
// daily_reward_item_day_1 and index 7 takes daily_reward_item_day_8. There is no constant for day
// 0 or day 9, and no bare prefix constant as the collection keys have.
inline constexpr const char* daily_reward_item_day_1 = "daily_reward_item_day_1";
inline constexpr const char* daily_reward_item_day_2 = "daily_reward_item_day_2";
inline constexpr const char* daily_reward_item_day_3 = "daily_reward_item_day_3";
inline constexpr const char* daily_reward_item_day_4 = "daily_reward_item_day_4";
inline constexpr const char* daily_reward_item_day_5 = "daily_reward_item_day_5";
inline constexpr const char* daily_reward_item_day_6 = "daily_reward_item_day_6";
inline constexpr const char* daily_reward_item_day_7 = "daily_reward_item_day_7";
inline constexpr const char* daily_reward_item_day_8 = "daily_reward_item_day_8";
inline constexpr const char* daily_reward_title = "daily_reward_title";
inline constexpr const char* daily_reward_des = "daily_reward_des";
// A key of its own, not a continuation that is derived from daily_reward_des; each needs its own
// entry in the table.
inline constexpr const char* daily_reward_des_b = "daily_reward_des_b";

inline constexpr const char* last_level_content = "last_level_content";
inline constexpr const char* last_level_menu = "last_level_menu";

inline constexpr const char* gift_box_title = "gift_box_title";

inline constexpr const char* water_mark_title = "water_mark_title";

inline constexpr const char* login_title = "login_title";
inline constexpr const char* login_des = "login_des";
inline constexpr const char* login_btn_fb = "login_btn_fb";
inline constexpr const char* login_btn_google = "login_btn_google";
inline constexpr const char* login_btn_apple = "login_btn_apple";
inline constexpr const char* login_delete_account = "login_delete_account";
inline constexpr const char* login_fail = "login_fail";
inline constexpr const char* login_success = "login_success";
// Three keys here contain "logout": this one, login_logout_des and login_btn_logout. They are
// easily confused, and the compiler accepts any of them where another was meant.
inline constexpr const char* login_logout = "login_logout";
inline constexpr const char* login_success_des = "login_success_des";
inline constexpr const char* login_logout_des = "login_logout_des";
inline constexpr const char* login_btn_logout = "login_btn_logout";
inline constexpr const char* login_delete_account_title = "login_delete_account_title";
// Ends in "Des" with a capital D, while login_des, login_success_des and login_logout_des end in
// lower case. A key put together by adding "_des" to login_delete_account would therefore not
// equal this string.
inline constexpr const char* login_delete_account_Des = "login_delete_account_Des";

inline constexpr const char* thanks_title = "thanks_title";
inline constexpr const char* thanks_des = "thanks_des";

inline constexpr const char* side_normal = "side_normal";
inline constexpr const char* side_side = "side_side";
inline constexpr const char* side_level_title = "side_level_title";
inline constexpr const char* side_mode_hidden = "side_mode_hidden";
// The word "rotate" also ends side_guide_rotate below; the middle part, mode or guide, is what
// tells the two keys apart.
inline constexpr const char* side_mode_rotate = "side_mode_rotate";
inline constexpr const char* side_step_left = "side_step_left";
inline constexpr const char* side_guide_gray = "side_guide_gray";
inline constexpr const char* side_guide_rotate = "side_guide_rotate";
inline constexpr const char* side_guide_lock = "side_guide_lock";
inline constexpr const char* side_guide_step = "side_guide_step";
inline constexpr const char* side_guide_out_of_moves = "side_guide_out_of_moves";
inline constexpr const char* side_more_heart = "side_more_heart";
inline constexpr const char* side_info_title = "side_info_title";
inline constexpr const char* side_info_btn = "side_info_btn";

inline constexpr const char* collection_title = "collection_title";
inline constexpr const char* collection_reward_title = "collection_reward_title";
// Convert this to a string before appending. With a std::string, adding std::to_string(7) gives
// "collection_name_7". Adding the integer 7 directly to the constant is pointer arithmetic: it
// skips seven characters and leaves "ion_name_". The text is 16 characters long, so adding 17 or
// more that way goes beyond the literal. The underscore is already included, so no separator is
// added.
inline constexpr const char* collection_name_ = "collection_name_";
// Collection numbers start at 0, unlike the daily reward days, so a zero-based index is used
// without adjustment.
inline constexpr const char* collection_name_0 = "collection_name_0";
// Also the leading part of collection_name_10 to collection_name_19, so only a comparison of the
// whole key singles out number 1.
inline constexpr const char* collection_name_1 = "collection_name_1";
inline constexpr const char* collection_name_2 = "collection_name_2";
inline constexpr const char* collection_name_3 = "collection_name_3";
inline constexpr const char* collection_name_4 = "collection_name_4";
inline constexpr const char* collection_name_5 = "collection_name_5";
inline constexpr const char* collection_name_6 = "collection_name_6";
inline constexpr const char* collection_name_7 = "collection_name_7";
inline constexpr const char* collection_name_8 = "collection_name_8";
inline constexpr const char* collection_name_9 = "collection_name_9";
// Numbers are written without leading zeros, so in plain text order this key sorts before
// collection_name_2. Walk the collections by number, not by sorted key.
inline constexpr const char* collection_name_10 = "collection_name_10";
inline constexpr const char* collection_name_11 = "collection_name_11";
inline constexpr const char* collection_name_12 = "collection_name_12";
inline constexpr const char* collection_name_13 = "collection_name_13";
inline constexpr const char* collection_name_14 = "collection_name_14";
inline constexpr const char* collection_name_15 = "collection_name_15";
inline constexpr const char* collection_name_16 = "collection_name_16";
inline constexpr const char* collection_name_17 = "collection_name_17";
inline constexpr const char* collection_name_18 = "collection_name_18";
// The names run from 0 to 19, twenty in all. These constants don't limit keys built from the
// prefix: number 20 would produce "collection_name_20", which compiles without a constant but
// still needs an entry in the table.
inline constexpr const char* collection_name_19 = "collection_name_19";
// Numbered in step with the names: collection 7 pairs "collection_name_7" with
// "collection_info_7". The rule about converting to a string before appending applies here too.
inline constexpr const char* collection_info_ = "collection_info_";
inline constexpr const char* collection_info_0 = "collection_info_0";
inline constexpr const char* collection_info_1 = "collection_info_1";
inline constexpr const char* collection_info_2 = "collection_info_2";
inline constexpr const char* collection_info_3 = "collection_info_3";
inline constexpr const char* collection_info_4 = "collection_info_4";
inline constexpr const char* collection_info_5 = "collection_info_5";
inline constexpr const char* collection_info_6 = "collection_info_6";
inline constexpr const char* collection_info_7 = "collection_info_7";
inline constexpr const char* collection_info_8 = "collection_info_8";
inline constexpr const char* collection_info_9 = "collection_info_9";
inline constexpr const char* collection_info_10 = "collection_info_10";
inline constexpr const char* collection_info_11 = "collection_info_11";
inline constexpr const char* collection_info_12 = "collection_info_12";
inline constexpr const char* collection_info_13 = "collection_info_13";
inline constexpr const char* collection_info_14 = "collection_info_14";
inline constexpr const char* collection_info_15 = "collection_info_15";
inline constexpr const char* collection_info_16 = "collection_info_16";
inline constexpr const char* collection_info_17 = "collection_info_17";
inline constexpr const char* collection_info_18 = "collection_info_18";
// The last info number matches the last name number. A further collection needs both a name and an
// info entry in the table, because neither key is derived from the other.
inline constexpr const char* collection_info_19 = "collection_info_19";

}  // namespace GLanguageKey
