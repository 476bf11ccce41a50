// puzzle/LevelManagerGamingData.cpp: the file of the game in progress.
#include <filesystem>
#include <fstream>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "puzzle/LevelManager.h"

namespace {

// Written through a temporary file and a rename, so a crash mid-write leaves the old record whole.
void WriteWhole(const std::string& path, const std::string& text) {
    if (path.empty()) {
        BrynLog::StaticLogError("LevelManager", "No path for the game in progress");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) {
            BrynLog::StaticLogError("LevelManager", "Cannot write {0}", temp);
            return;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) BrynLog::StaticLogError("LevelManager", "Cannot replace {0}: {1}", path, ec.message());
}

}  // namespace

void LevelManager::SaveGamingData(const SaveData& data) {
    WriteWhole(GameConfig::GamingDataSavePath, data.ToJson());
}

void LevelManager::DeleteGamingData() {
    WriteWhole(GameConfig::GamingDataSavePath, "");
}
