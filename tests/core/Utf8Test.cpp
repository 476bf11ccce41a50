// Popup titles in capitals across the scripts of the game's languages.
#include <gtest/gtest.h>

#include "core/Utf8.h"

// Runs one table through UpperText: Latin, Greek and Cyrillic letters gain their capitals, accents
// included, dotless ı becomes I, Chinese and Japanese stay unchanged, and an invalid byte passes
// through while the letters after it are still raised.
TEST(UpperText, CapitalisesLatinGreekAndCyrillicAndKeepsTheRest) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Daily Reward", "DAILY REWARD"},
        {"Tägliche Belohnung", "TÄGLICHE BELOHNUNG"},
        {"Récompense", "RÉCOMPENSE"},
        {"Nagroda dzienna: łódź", "NAGRODA DZIENNA: ŁÓDŹ"},
        {"Günlük ödül ı", "GÜNLÜK ÖDÜL I"},
        {"Ημερήσια ανταμοιβή", "ΗΜΕΡΉΣΙΑ ΑΝΤΑΜΟΙΒΉ"},
        {"Ежедневная награда ё", "ЕЖЕДНЕВНАЯ НАГРАДА Ё"},
        {"Phần thưởng", "PHẦN THƯỞNG"},
        {"每日奖励 デイリー", "每日奖励 デイリー"},
        {"\xff broken", "\xff BROKEN"},
    };
    for (const auto& c : cases) EXPECT_EQ(UpperText(c.in), c.out) << c.in;
}
