// core/StatusConfig.h: every key of the save file with its type and default, in one table. StatusConfig holds
// the defaults (StatusConfig::Hint == 1), StatusUtil the typed properties, StatusConfig::Keys() the table.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/DateTime.h"
#include "engine/store/SaveFile.h"

using StatusList = engine::SaveList;

// X(type, key, default, kind): kind Protected keeps the value in the credential store, not in the file.
#define QUILBEX_STATUS_KEYS(X)                                             \
    X(std::int32_t, LaunchTime, 0, Plain)                                  \
    X(std::int32_t, LaunchDay, 0, Plain)                                   \
    X(engine::DateTime, LaunchDate, (engine::DateTime{1970, 1, 1}), Plain) \
    X(std::string, InstallVersion, "0.0.0", Plain)                         \
    X(std::string, CurrentVersion, "0.0.0", Plain)                         \
    X(std::string, UpdateFromVersion, "0.0.0", Plain)                      \
    X(bool, GetInstallReferrerInfo, false, Plain)                          \
    X(std::string, AnalyticsDicStr, "", Plain)                             \
    X(std::string, IOSPushToken, "", Plain)                                \
    X(std::string, UserInfoData, "{}", Plain)                              \
    X(double, lt_ad_Value, 0.0, Plain)                                     \
    X(std::int32_t, lt_lv_count, 0, Plain)                                 \
    X(std::int32_t, lt_currency_use, 0, Plain)                             \
    X(bool, CheckReadPermission, false, Plain)                             \
    X(std::int32_t, PREF_IAA_VALUE, 0, Plain)                              \
    X(std::string, PREF_IAA_LTV_VALUE, "", Plain)                          \
    X(std::int64_t, PREF_IAA_LAST_TIME, 0, Plain)                          \
    X(bool, GDPR, true, Plain)                                             \
    X(bool, IsShowGdpr, false, Plain)                                      \
    X(float, PREF_TaichiTroasCache, 0.0f, Plain)                           \
    X(bool, GDPRUserAnalytic, false, Plain)                                \
    X(bool, MusicOn, true, Plain)                                          \
    X(bool, SoundOn, true, Plain)                                          \
    X(bool, VibrateOn, true, Plain)                                        \
    X(bool, Notifaction, false, Plain)                                     \
    X(bool, IsNewPlayer, true, Plain)                                      \
    X(bool, IsRequestAtt, false, Plain)                                    \
    X(bool, LastAttState, false, Plain)                                    \
    X(bool, PopGDPR, false, Plain)                                         \
    X(std::int32_t, Coin, 0, Plain)                                        \
    X(std::int32_t, Hint, 1, Plain)                                        \
    X(std::int32_t, Preview, 1, Plain)                                     \
    X(std::int32_t, CurrentLevelDataID, -1, Plain)                         \
    X(std::int32_t, CurrentDiffIndex, 0, Plain)                            \
    X(std::int64_t, CurrentNormalLevelIndex, 0, Plain)                     \
    X(std::int64_t, HighestNormalLevelIndex, 0, Plain)                     \
    X(std::int32_t, UnlockPreviewLevelID, 0, Plain)                        \
    X(std::int32_t, StartGameCount, 0, Plain)                              \
    X(std::int32_t, FinishGameCount, 0, Plain)                             \
    X(std::int32_t, DefaultPanel, 0, Plain)                                \
    X(std::int32_t, GiftBoxProgress, 0, Plain)                             \
    X(bool, FirstGiftBoxClaim, false, Plain)                               \
    X(StatusList, RateShownLevelList, {}, Plain)                           \
    X(std::int32_t, HintUse, 0, Plain)                                     \
    X(std::int32_t, CheckInDays, 0, Plain)                                 \
    X(std::int32_t, CurrentGameMode, 0, Plain)                             \
    X(std::int64_t, CurrentSpecialLevelIndex, -1, Plain)                   \
    X(std::int64_t, HighestSpecialLevelIndex, -1, Plain)                   \
    X(std::int64_t, MinSideLevelStartLevel, -1, Plain)                     \
    X(std::int32_t, StepAddTimes, 0, Plain)                                \
    X(std::int32_t, StepAddRetryTimes, 0, Plain)                           \
    X(std::int32_t, MaxHeart, 0, Plain)                                    \
    X(std::int32_t, CurrentHeart, 0, Plain)                                \
    X(std::int32_t, SideLevelGuideState, 0, Plain)                         \
    X(bool, SpecialLock, false, Plain)                                     \
    X(bool, SideGuideShown, false, Plain)                                  \
    X(bool, NewSide, false, Plain)                                         \
    X(std::string, AccountToken, "", Protected)                            \
    X(std::string, AppleIdToken, "", Protected)                            \
    X(std::string, CredentialState, "", Plain)                             \
    X(std::string, AppleAuthorizationCode, "", Protected)                  \
    X(std::string, GoogleIdToken, "", Protected)                           \
    X(std::int32_t, CompletedSideLevelProgress, 0, Plain)                  \
    X(StatusList, UnlockCollectionID, {}, Plain)                           \
    X(bool, CompleteNewSide, false, Plain)                                 \
    X(StatusList, NewUnlockCollectionList, {}, Plain)                      \
    X(std::string, DailyRewardDataStr, "", Plain)                          \
    X(StatusList, GotBoardIdList, {}, Plain)                               \
    X(StatusList, GotPhotoFrameIdList, {}, Plain)                          \
    X(StatusList, GotEfxIdList, {}, Plain)                                 \
    X(std::int32_t, CurUsingBoardId, 0, Plain)                             \
    X(std::int32_t, CurUsingPhotoFrameId, 0, Plain)                        \
    X(std::int32_t, CurUsingEfxId, 0, Plain)                               \
    X(std::int32_t, FirstCompleteRewardTimes, 0, Plain)                    \
    X(bool, RateShown, false, Plain)                                       \
    X(bool, PopPrivacy, false, Plain)                                      \
    X(std::int32_t, StarRewardStarCount, 0, Plain)

// The last column of the table is pasted after "StatusKeyKind::" when Keys() builds its rows, so
// these names must match the words used there. Renaming one without changing the table breaks the
// build.
enum class StatusKeyKind { Plain, Protected };

// One row of the table, for code that walks every key (tests, tools).
struct StatusKeyInfo {
    // Points at the literal made from the row's name, which lives as long as the program, so
    // nobody frees it. Compare it by content, as IsProtected does by comparing it with a
    // std::string.
    const char* Key;
    // Wrapped in SaveValue so that rows of different types, such as a bool and a StatusList, fit
    // in one list. It is built from the StatusConfig constant of the same name, so the two cannot
    // drift apart.
    engine::SaveValue Default;
    // Set per row and not derived from the key's name: AccountToken is Protected, while
    // CredentialState is Plain.
    StatusKeyKind Kind;
};

// Turns the table into constants at compile time and offers the same rows at run time through
// Keys(). A new row in the table therefore appears in both without further edits; an integer key
// that needs limits also needs an entry in ValueRange.
class StatusConfig {
public:
// Turns one row into one constant: X(std::int32_t, Hint, 1, Plain) becomes "static inline const
// std::int32_t Hint = std::int32_t(1);". The inline lets the definition stand in a header that
// several sources include. A default with commas in braces, such as the LaunchDate one, needs its
// own parentheses in the table, because the preprocessor would otherwise split it into several
// arguments. Kind plays no part here.
#define QUILBEX_STATUS_DEFAULT(Type, Name, Default, Kind) static inline const Type Name = Type(Default);
    // Every row becomes a member of this class, so its name must be a valid identifier, must occur
    // once, and must not clash with the other members, such as Keys or Range. A duplicate key is
    // thus caught by the compiler. The name is also the key's text, so renaming a row changes the
    // key that Keys() reports.
    QUILBEX_STATUS_KEYS(QUILBEX_STATUS_DEFAULT)
#undef QUILBEX_STATUS_DEFAULT

    // Every key in declaration order.
    static std::span<const StatusKeyInfo> Keys();
    // Whether `key` is kept in the credential store.
    static bool IsProtected(const std::string& key);
    // The values an integer key may hold; a stored value outside them is damage and reads the default.
    // Keys without a range take any value of their type.
    struct Range {
        // The lowest value allowed, itself included. It is signed because some keys use -1:
        // CurrentSpecialLevelIndex starts at -1, so a minimum of 0 would reject its own default.
        std::int64_t Min;
        // The highest value allowed, itself included. It is 64 bits wide to serve both integer
        // sizes: the keys bounded by MaxLevelIndex are all std::int64_t, since 1'000'000'000'000
        // does not fit in 32 bits, while CurrentLevelDataID stops at the std::int32_t maximum,
        // 2147483647.
        std::int64_t Max;
    };
    // Looks the key up by its exact name, case included. A range must contain the key's default,
    // because that is what replaces a value outside it; with {0, 2} for CurrentDiffIndex, a stored
    // 3 reads as 0. Nullopt means the key has no range, which is also the answer for a name that
    // is not in the table, so it does not prove that a key exists.
    static std::optional<Range> ValueRange(const std::string& key);
    // The highest level index a save file may hold: far beyond any catalogue, far below where the next
    // index would overflow.
    static constexpr std::int64_t MaxLevelIndex = 1'000'000'000'000;

    // Everything here is static, so there is no state for an object to hold.
    StatusConfig() = delete;
};
