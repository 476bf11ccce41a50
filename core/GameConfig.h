// core/GameConfig.h: the game's fixed numbers, names, tables and addresses. The addresses, ids, keys and the
// test tap code are settings (section "GameConfig" of data/settings.json), read by ApplySettings at start-up.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "core/GEnum.h"
#include "engine/core/Types.h"

// One entry of the side-level tables.
struct SideModeStuct {
    std::int32_t GameMode = 0;  // becomes the persisted CurrentGameMode while it is played; 0 is normal play
    std::string UsingLevelName;
    std::int32_t SpecialTileCount = 0;
    std::int32_t ExtraStep = 0;
    std::int32_t diffIndex = 0;  // 0 Normal, 1 Hard
    bool operator==(const SideModeStuct&) const = default;
};

class GameConfig {
public:
    static constexpr const char* Project_Name = "MainGame";
    static constexpr const char* Project_Name_In_Game = "Quilbex";
    static constexpr std::int32_t BoxCoinGet = 200;
    static constexpr std::int32_t SideCompleteBaseReward = 40;
    static constexpr std::int32_t StageRewardCoin = 15;
    static constexpr std::int32_t AllowNotificationAward = 300;
    static constexpr std::int32_t HintPrice = 100;
    static constexpr std::int32_t PreviewPrice = 100;
    static constexpr std::int32_t GiftBoxCoin = 200;
    static constexpr std::int32_t CoinFlyAniSubBehavour = 20;
    static constexpr std::int32_t AutoSaveSecond = 20;
    static constexpr std::int32_t CompleteAdMulti = 10;
    static constexpr std::int32_t FinishTileCountToAd = 12;
    static constexpr std::int32_t LocalImageCount = 20;
    static constexpr std::int32_t RequestLevelCount = 50;
    static constexpr std::int32_t ShouldRequestLevelCount = 5;
    static constexpr std::int32_t RequestImageCount = 5;

    // Settings (their forms are checked by ApplySettings).
    static inline std::string CheatCode;       // 8 letters: 7 of A and B, then C
    static inline std::string EncryptKeyWord;  // 32 decimal digits
    static inline std::string TA_APPID;        // 32 lower-case hexadecimal digits
    static inline std::string TA_SERVER;
    static inline std::string URL_PRODUCT_ROOT;  // ends in "/"
    static inline std::string URL_TEST_ROOT;     // ends in "/"
    static inline std::string MAIN_URL;          // URL_PRODUCT_ROOT in NetProduct builds, else URL_TEST_ROOT
    static inline std::string MD5_Key;           // 16 of letters, digits and "_"
    static inline std::string FEEDBACK_URL;
    static inline std::string GoogleClientID;
    static inline std::string URL_Store;
    static inline std::string URL_Privacy;
    static inline std::string URL_Terms;

    static inline const std::string Culture = "en-US";
    static constexpr engine::Vector2 BgTextureSize{975, 1300};
    static constexpr engine::Vector2 LevelBgSize{975, 1300};
    static inline const std::vector<std::string> GuideLevelBgName = {"L_G_0", "L_G_1", "L_G_2", "L_G_2",
                                                                     "L_G_3"};
    static constexpr GEnum::FormType GuideLevelType = GEnum::FormType::Square;
    static constexpr engine::Vector3 TileIdelScale{1.005f, 1.005f, 0};
    static constexpr engine::Vector3 TileFixedlScale{1, 1, 0};
    static constexpr float TileMoveDuration = 0.2f;
    static constexpr std::int32_t GrayGuidLevelIndex = 0;
    static constexpr std::int32_t _standardExtraStep = 5;
    static const std::map<std::int64_t, SideModeStuct> SideModeDic;
    static const std::array<SideModeStuct, 4> SideModeLoop;
    static constexpr std::int32_t SideContinueCost = 500;
    static constexpr std::array<std::int32_t, 3> CompleteRaward = {5, 5, 5};
    static constexpr std::array<GEnum::FormType, 5> DefaultFormTypeArray = {
        GEnum::FormType::Triangle, GEnum::FormType::Trapezoid, GEnum::FormType::Square,
        GEnum::FormType::Jigsaw, GEnum::FormType::Hexagon};
    static inline std::int32_t GiftBoxThemeRate = 20;  // the test panel sets it
    static constexpr std::array<std::int32_t, 5> DifArrA = {0, 0, 0, 0, 1};
    static constexpr std::array<std::int32_t, 5> DifArrB = {0, 2, 0, 0, 1};
    static constexpr std::int32_t DifSubLevelIndex = 20;
    static constexpr std::int32_t StartShowINLevel = 7;
    static inline std::vector<std::int32_t> RateShowLevelIndexList = {6};  // replaced by remote config
    static inline bool CheatMode = false;
    static inline bool CheatGiftBox = false;
    static constexpr const char* AccountUserId = "AccountUserId";
    static constexpr std::int32_t FeedbackCharacterLimit = 800;
    static constexpr std::int32_t FeedbackImgLimit = 3;

    // Data paths, set by InitBaseDataPath at start-up.
    static inline std::string BaseDataPath;  // persistent + "/MainGame/"
    static inline std::string ImageCachePath;
    static inline std::string DBPath;
    static inline std::string DBName;  // "Quilbex.db" in NetProduct builds, else "QuilbexTest.db"
    static inline std::string ImageLocalPath;
    static inline std::string GamingDataSavePath;

    static void Init();
    // Reads TestManager.NetProduct (the build option when no TestManager has woken).
    static void InitBaseDataPath();
    // Takes the "GameConfig" section of the settings; fixes MAIN_URL from `netProduct`. A value missing or
    // not of its form is logged by name and left empty.
    static void ApplySettings(const nlohmann::json& section, bool netProduct);
    // The entry of side level `index`: SideModeDic below 20, SideModeLoop[index % 4] from there on.
    static const SideModeStuct& GetSideModeStuct(std::int64_t index);

    GameConfig() = delete;
};
