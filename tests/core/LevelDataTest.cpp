// The level record: cache names from digest texts, finished flags and the picture descriptor.
#include <gtest/gtest.h>

#include "core/LevelData.h"

namespace {

// Checks what a level record derives from its public text fields: a cache file name, star flags
// with a count, and a picture descriptor. The first two tests pair each input with its result and
// print the input on failure. The descriptor test depends on call order, since the record hands
// out a stored object until told to refresh it.
TEST(LevelDataName, OnlyStrictBase64OfAnMd5DigestNamesACacheFile) {
    struct Case {
        std::string md5;
        std::string name;
    } cases[] = {
        {"1B2M2Y8AsgTpgAmY7PhCfg==", "1B2M2Y8AsgTpgAmY7PhCfg=="},
        {"ab/cd/EFgh+ijklmnopqrsA==", ""},  // 25 characters
        {"ab/cd/EFgh+ijklmnopqrQ==", "ab#cd#EFgh+ijklmnopqrQ=="},
        {"", ""},
        {"../x", ""},
        {"../../../../etc/passwdAA==", ""},
        {"1B2M2Y8AsgTpgAmY7PhCfh==", ""},  // spare bits set
        {"1B2M2Y8AsgTpgAmY7PhCfg=A", ""},
        {"1B2M2Y8Asg.pgAmY7PhCfg==", ""},
    };
    // A 16-byte digest takes 22 Base64 characters plus "==". Those carry 132 bits, so the last
    // four must be zero: 'g' is 32 and passes, 'h' is 33 and gives an empty name. Replacing '/' by
    // '#' keeps the name a single path component.
    for (const auto& c : cases) EXPECT_EQ(LevelDataExtension::Name(c.md5), c.name) << c.md5;
}

TEST(LevelDataStars, FlagsAndStarCountFromTheText) {
    struct Case {
        std::string text;
        std::array<bool, 3> flags;
        int stars;
    } cases[] = {
        {"", {false, false, false}, 0},
        {"[", {false, false, false}, 0},
        {"[true,true,false]", {true, true, false}, 2},
        {"[false,false,true]", {false, false, true}, 3},
        {"[true]", {true, false, false}, 1},
        {"not json", {false, false, false}, 0},
    };
    for (const auto& c : cases) {
        LevelData level;
        level.StarStatusStr = c.text;
        EXPECT_EQ(level.GetStarStatusList(), c.flags) << c.text;
        // The count follows the position of the last true flag, not how many are true:
        // "[false,false,true]" gives 3.
        EXPECT_EQ(level.GetStartCount(), c.stars) << c.text;
    }
}

TEST(LevelDataImageInfo, KeptUntilRefreshed) {
    LevelData level;
    level.ImageUrl = "http://a/1.jpg";
    level.ImageMD5 = "ab/cd/EFgh+ijklmnopqrQ==";
    level.ImageSize = 5;
    const auto* first = &level.GetImageInfo();
    EXPECT_EQ(first->Name, "ab#cd#EFgh+ijklmnopqrQ==");
    level.ImageUrl = "http://a/2.jpg";
    level.ImageMD5.clear();
    // The cleared digest and new address must not show yet; callers may still hold the first
    // pointer.
    EXPECT_EQ(&level.GetImageInfo(), first);
    EXPECT_EQ(level.GetImageInfo().Url, "http://a/1.jpg");
    level.RefreshImageInfo();
    EXPECT_EQ(level.GetImageInfo().Url, "http://a/2.jpg");
    EXPECT_TRUE(level.GetImageInfo().Name.empty());
}

}  // namespace
