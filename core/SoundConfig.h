// core/SoundConfig.h: the names of the sound effects (files data/sounds/<name>.wav).
#pragma once

// Gives the sound effects compile-time names, so that a key is spelled in one place and a mistyped
// constant fails to compile instead of failing to play. The value, not the constant's name,
// selects the sound: EFF_Get_Coin stands for get_coins.wav. Renaming a constant therefore affects
// callers alone, while changing a value needs the sound file renamed with it.
class SoundConfig {
public:
    static constexpr const char* Eff_Btn_Negative = "click_btn_0";
    static constexpr const char* Eff_piece_correct = "piece_correct";
    static constexpr const char* Eff_piece_wrong = "piece_wrong";
    static constexpr const char* EFF_Get_Coin = "get_coins";
    static constexpr const char* EFF_Hint = "hint";
    static constexpr const char* EFF_Complete_Jigsaw = "jigsaw_complete";
    static constexpr const char* Eff_Award_Show = "award_show";
    static constexpr const char* Eff_Finish_Level = "finish_level";
    static constexpr const char* Eff_Click = "click";
    static constexpr const char* Eff_Star_Collect = "star_collcet";
    static constexpr const char* Eff_Star_Show = "star_show";
    static constexpr const char* Eff_Star_Total = "star";
    static constexpr const char* Eff_Pick = "pick";
    static constexpr const char* Eff_Power_Up = "power_up";
    static constexpr const char* Eff_Box_Bubble = "box_bubble";
    static constexpr const char* Eff_Box_Show = "box_show";
    static constexpr const char* Eff_Box_Get = "box_get";
    static constexpr const char* Eff_Side_Start = "effect_speciallevel_start";
    static constexpr const char* Eff_Hidden_Seen = "effect_hidden_seen";
    static constexpr const char* Eff_Rotated_Round = "effect_rotated_round";
    static constexpr const char* Eff_Side_Lose = "effect_level_lose";
    static constexpr const char* Eff_Heart_Break = "effect_heart_break";

    // The class is just a scope for constants, so creating an object of it is a compile error.
    SoundConfig() = delete;
};
