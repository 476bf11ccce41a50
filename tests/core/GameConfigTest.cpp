// Constants, tables, data paths and settings.
#include <fstream>

#include "CoreDataFixture.h"
#include "core/GameConfig.h"
#include "core/Settings.h"
#include "engine/core/Paths.h"

// Checks the constant tables, the data paths and the way settings reach GameConfig. Settings::Load
// lays the user file and the environment pairs over the shipped JSON, and
// GameConfig::ApplySettings then copies one section into static fields, emptying those whose value
// is out of form. ErrorLines gathers the logged errors, so tests can check both that a bad value
// is reported and that its content is not. The static fields outlive a test, so Init or
// ApplySettings runs before they are read.
TEST(GameConfig, SideLevelsLoopFromTwentyOn) {
    // Among these cases 0 and 2 share the opening entry; from 3 on, odd indexes give L_0_0 and
    // even ones L_1_0, so 1001 gives L_0_0.
    const std::pair<std::int64_t, SideModeStuct> cases[] = {
        {0, {1, "L_G_1", 2, 5, 0}},  {2, {1, "L_G_1", 2, 5, 0}},   {3, {1, "L_0_0", 2, 5, 1}},
        {4, {1, "L_1_0", 2, 5, 1}},  {19, {1, "L_0_0", 2, 5, 1}},  {20, {1, "L_1_0", 2, 5, 1}},
        {21, {1, "L_0_0", 2, 5, 1}}, {22, {1, "L_1_0", 2, 5, 1}},  {23, {1, "L_0_0", 2, 5, 1}},
        {24, {1, "L_1_0", 2, 5, 1}}, {1001, {1, "L_0_0", 2, 5, 1}}};
    for (const auto& [index, entry] : cases) EXPECT_EQ(GameConfig::GetSideModeStuct(index), entry) << index;
    // A negative index is refused with an exception instead of wrapping round.
    EXPECT_THROW(GameConfig::GetSideModeStuct(-1), std::out_of_range);
}

TEST(GameConfig, DefaultShapesByLevelIndex) {
    // The remainder by five turns a level index into a place in the table: 3 gives 3, and 8 would
    // give 3 again.
    EXPECT_EQ(GameConfig::DefaultFormTypeArray[0 % 5], GEnum::FormType::Triangle);
    EXPECT_EQ(GameConfig::DefaultFormTypeArray[3 % 5], GEnum::FormType::Jigsaw);
    EXPECT_EQ(static_cast<int>(GameConfig::DefaultFormTypeArray[4]), 1);
}

TEST_F(StatusTest, DataPathsLieUnderThePersistentFolder) {
    // The paths are worked out from the persistent folder here, so they must not be read before
    // this call.
    GameConfig::Init();
    EXPECT_EQ(GameConfig::BaseDataPath, folder.Path() + "/MainGame/");
    EXPECT_EQ(GameConfig::ImageCachePath, folder.Path() + "/MainGame/ImageCache");
    EXPECT_EQ(GameConfig::DBPath, folder.Path() + "/MainGame/GameData");
    EXPECT_EQ(GameConfig::GamingDataSavePath, folder.Path() + "/MainGame/GamingData.txt");
    EXPECT_EQ(GameConfig::ImageLocalPath, engine::Paths::StreamingAssetsPath() + "/LocalLevelImg");
    // The name depends on the build switch, so the expectation follows the same switch and holds
    // in both builds.
    EXPECT_EQ(GameConfig::DBName, QUILBEX_NET_PRODUCT ? "Quilbex.db" : "QuilbexTest.db");
}

// The shipped settings give every setting in its form; the build switch picks the backend.
TEST(GameConfig, ShippedSettingsAreComplete) {
    ErrorLines errors;
    auto settings =
        Settings::Load(engine::Paths::DataRoot() + "/settings.json", "/nonexistent/settings.json", {});
    // Both choices are applied by hand, so one build covers the test and the product address.
    for (bool netProduct : {false, true}) {
        GameConfig::ApplySettings(settings["GameConfig"], netProduct);
        EXPECT_EQ(GameConfig::MAIN_URL,
                  netProduct ? GameConfig::URL_PRODUCT_ROOT : GameConfig::URL_TEST_ROOT);
    }
    // A value out of form is left empty, so a filled field means that the shipped value passed its
    // check.
    for (const auto* value : {&GameConfig::CheatCode, &GameConfig::EncryptKeyWord, &GameConfig::TA_APPID,
                              &GameConfig::TA_SERVER, &GameConfig::URL_TEST_ROOT, &GameConfig::MD5_Key,
                              &GameConfig::FEEDBACK_URL, &GameConfig::GoogleClientID, &GameConfig::URL_Store,
                              &GameConfig::URL_Privacy, &GameConfig::URL_Terms})
        EXPECT_FALSE(value->empty());
    EXPECT_EQ(errors.All(), "");
    EXPECT_EQ(settings["TestManager"]["Language"], "English");
}

TEST(GameConfig, SettingOutOfFormIsLoggedByNameAndLeftEmpty) {
    auto settings =
        Settings::Load(engine::Paths::DataRoot() + "/settings.json", "/nonexistent/settings.json", {});
    auto section = settings["GameConfig"];
    section["EncryptKeyWord"] = "1234secret";
    section["URL_TEST_ROOT"] = "http://127.0.0.1:8090";  // no final "/"
    // A number where text is expected counts as out of form too.
    section["MD5_Key"] = 42;
    ErrorLines errors;
    GameConfig::ApplySettings(section, false);
    EXPECT_TRUE(GameConfig::EncryptKeyWord.empty());
    EXPECT_TRUE(GameConfig::URL_TEST_ROOT.empty());
    EXPECT_TRUE(GameConfig::MD5_Key.empty());
    // One bad setting does not stop the others from being applied.
    EXPECT_FALSE(GameConfig::CheatCode.empty());
    EXPECT_TRUE(errors.Any("EncryptKeyWord"));
    EXPECT_TRUE(errors.Any("URL_TEST_ROOT"));
    // The error names the setting but must not repeat its value, which could be a secret.
    EXPECT_FALSE(errors.Any("1234secret"));
}

TEST(Settings, UserFileAndEnvironmentOverrideTheShippedOnes) {
    TempFolder dir;
    std::ofstream(dir / "shipped.json")
        << R"({"A": {"Url": "http://a/", "On": true, "N": 3, "F": 0.5}, "B": {"K": "k"}})";
    std::ofstream(dir / "user.json") << R"({"A": {"Url": "http://user/"}})";
    ErrorLines errors;
    // A variable is named by prefix, section and key, joined by double underscores. Its text is
    // converted to the type of the shipped value, so "7" for N becomes the number 7 and "false"
    // for On a bool.
    auto s = Settings::Load(dir / "shipped.json", dir / "user.json",
                            {{"QUILBEX__A__On", "false"},
                             {"QUILBEX__A__N", "7"},
                             {"QUILBEX__A__F", "2"},
                             {"QUILBEX__B__K", "from-env"},
                             {"QUILBEX__A__N2", "1"},            // unknown: ignored
                             {"QUILBEX__A__On", "secretvalue"},  // not a bool: ignored
                             {"QUILBEX__Nosection", "x"},
                             {"HOME", "/elsewhere"}});
    EXPECT_EQ(s["A"]["Url"], "http://user/");
    // Two pairs set On: the first gives false, the second is no bool and leaves that in place.
    EXPECT_EQ(s["A"]["On"], false);
    EXPECT_EQ(s["A"]["N"], 7);
    // F was 0.5 in the shipped file; JSON numbers compare by value, so 2 and 2.0 are equal here.
    EXPECT_EQ(s["A"]["F"], 2);
    EXPECT_EQ(s["B"]["K"], "from-env");
    // The environment can change shipped keys but not add new ones.
    EXPECT_FALSE(s["A"].contains("N2"));
    EXPECT_TRUE(errors.Any("QUILBEX__A__N2"));
    EXPECT_TRUE(errors.Any("QUILBEX__Nosection"));
    EXPECT_FALSE(errors.Any("secretvalue"));
}

TEST(Settings, BrokenUserFileIsIgnored) {
    TempFolder dir;
    std::ofstream(dir / "shipped.json") << R"({"A": {"K": "v"}})";
    std::ofstream(dir / "user.json") << "{broken";
    ErrorLines errors;
    auto s = Settings::Load(dir / "shipped.json", dir / "user.json", {});
    // A user file that cannot be parsed is dropped as a whole and the shipped values remain, with
    // the file named in the log.
    EXPECT_EQ(s["A"]["K"], "v");
    EXPECT_TRUE(errors.Any("user.json"));
}
