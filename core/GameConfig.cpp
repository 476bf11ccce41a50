/*
 * Fills the settings and data paths of GameConfig and answers side-level lookups from two fixed
 * tables. The tables are built during static initialisation, while the strings stay empty until
 * start-up code calls Init and ApplySettings. Both calls write static fields shared by the whole
 * program, so readers must come after them.
 */
#include "core/GameConfig.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>

#include "core/BrynLog.h"
#include "core/TestManager.h"
#include "engine/core/Paths.h"

namespace {
// Both tables go through this helper, so their entries share mode 1, 2 special tiles and the
// standard 5 extra steps, and differ in layout and difficulty alone.
SideModeStuct Side(const char* layout, std::int32_t diff) {
    return SideModeStuct{1, layout, 2, GameConfig::_standardExtraStep, diff};
}

std::map<std::int64_t, SideModeStuct> MakeSideModeDic() {
    std::map<std::int64_t, SideModeStuct> dic;
    for (std::int64_t i = 0; i < 3; ++i) dic[i] = Side("L_G_1", 0);
    // Odd indexes take "L_0_0" and even ones "L_1_0". Index 19 is odd and 20 % 4 is 0 in
    // SideModeLoop, "L_1_0", so the alternation runs on across the border.
    for (std::int64_t i = 3; i < 20; ++i) dic[i] = Side(i % 2 ? "L_0_0" : "L_1_0", 1);
    return dic;
}
}  // namespace

const std::map<std::int64_t, SideModeStuct> GameConfig::SideModeDic = MakeSideModeDic();
const std::array<SideModeStuct, 4> GameConfig::SideModeLoop = {Side("L_1_0", 1), Side("L_0_0", 1),
                                                               Side("L_1_0", 1), Side("L_0_0", 1)};

void GameConfig::Init() {
    InitBaseDataPath();
}

void GameConfig::InitBaseDataPath() {
    bool netProduct = TestManager::Instance() ? TestManager::Instance()->NetProduct : QUILBEX_NET_PRODUCT;
    BaseDataPath = engine::Paths::PersistentDataPath() + "/" + Project_Name + "/";
    ImageCachePath = BaseDataPath + "ImageCache";
    DBPath = BaseDataPath + "GameData";
    DBName = netProduct ? "Quilbex.db" : "QuilbexTest.db";
    ImageLocalPath = engine::Paths::StreamingAssetsPath() + "/LocalLevelImg";
    GamingDataSavePath = BaseDataPath + "GamingData.txt";
}

void GameConfig::ApplySettings(const nlohmann::json& section, bool netProduct) {
    struct Entry {
        const char* name;
        std::string* field;
        const char* pattern;  // the form the value must have
    };
    const Entry entries[] = {
        // Every tap on the app name (C) checks the code and clears a mismatch, so C can only end it.
        {"CheatCode", &CheatCode, "[AB]{7}C"},
        {"EncryptKeyWord", &EncryptKeyWord, "[0-9]{32}"},
        {"TA_APPID", &TA_APPID, "[0-9a-f]{32}"},
        {"TA_SERVER", &TA_SERVER, "https?://.+"},
        {"URL_PRODUCT_ROOT", &URL_PRODUCT_ROOT, "https?://.+/"},
        {"URL_TEST_ROOT", &URL_TEST_ROOT, "https?://.+/"},
        {"MD5_Key", &MD5_Key, "[A-Za-z0-9_]{16}"},
        {"FEEDBACK_URL", &FEEDBACK_URL, "https?://.+/api/v2/feedbackinsert"},
        {"GoogleClientID", &GoogleClientID, ".+"},
        {"URL_Store", &URL_Store, "https?://.+"},
        {"URL_Privacy", &URL_Privacy, "https?://.+"},
        {"URL_Terms", &URL_Terms, "https?://.+"},
    };
    for (const auto& e : entries) {
        // Cleared before the checks, so a rejected value leaves the field empty instead of keeping
        // an earlier call's text.
        e.field->clear();
        auto it = section.is_object() ? section.find(e.name) : section.end();
        if (it == section.end() || !it->is_string()) {
            BrynLog::StaticLogError("GameConfig", "setting {0} is missing or not a text", e.name);
            continue;
        }
        const auto& value = it->get_ref<const std::string&>();
        // regex_match must cover the whole value, so the patterns need no anchors.
        if (!std::regex_match(value, std::regex(e.pattern))) {
            BrynLog::StaticLogError("GameConfig", "setting {0} does not have its form; left empty", e.name);
            continue;
        }
        *e.field = value;
    }
    // Has to follow the loop, which fills both roots; a rejected root leaves MAIN_URL empty too.
    MAIN_URL = netProduct ? URL_PRODUCT_ROOT : URL_TEST_ROOT;
}

const SideModeStuct& GameConfig::GetSideModeStuct(std::int64_t index) {
    // A negative index would give a negative remainder below, which the cast turns into a huge
    // array position.
    if (index < 0) throw std::out_of_range("side level index " + std::to_string(index) + " is negative");
    if (index < 20) return SideModeDic.at(index);
    return SideModeLoop[static_cast<std::size_t>(index % 4)];
}
