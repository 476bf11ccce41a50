// puzzle/LevelManagerGamingData.cpp: the file of the game in progress.
#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "engine/store/SaveFile.h"
#include "puzzle/LevelManager.h"

namespace {

constexpr const char* Tag = "LevelManager";

// Written atomically, so a crash or a full disk mid-write leaves the old record whole.
void WriteWhole(const std::string& path, const std::string& text) {
    if (path.empty()) {
        BrynLog::StaticLogError(Tag, "No path for the game in progress");
        return;
    }
    std::string error;
    if (!engine::SaveFile::WriteAtomically(path, text, &error))
        BrynLog::StaticLogError(Tag, "The game in progress was not saved, {0} kept: {1}", path, error);
}

// Moves an unusable record out of the way instead of leaving it to be overwritten by the next
// save, and logs where it went or why the move failed.
void SetAside(const std::string& path, const std::string& problem) {
    std::string why;
    std::string aside = engine::SaveFile::SetAside(path, &why);
    if (aside.empty())
        BrynLog::StaticLogError(
            Tag, "The game in progress in {0} is dropped ({1}) and could not be moved aside: {2}", path,
            problem, why);
    else
        BrynLog::StaticLogError(Tag, "The game in progress in {0} is dropped ({1}); kept as {2}", path,
                                problem, aside);
}

}  // namespace

void LevelManager::SaveGamingData(const SaveData& data) {
    WriteWhole(GameConfig::GamingDataSavePath, data.ToJson());
}

void LevelManager::DeleteGamingData() {
    // The record is overwritten rather than the file removed, so clearing has the same atomic
    // write as saving.
    WriteWhole(GameConfig::GamingDataSavePath, "");
}

// Gives the saved game, or none if there is no path, no readable file, no text or no valid record.
std::optional<SaveData> LevelManager::LoadGamingData() const {
    const std::string& path = GameConfig::GamingDataSavePath;
    if (path.empty()) return std::nullopt;
    std::string text, error;
    if (!engine::SaveFile::ReadRegularFile(path, text, error)) {
        // A failed read without an error text counts as having no saved game, so nothing is moved.
        if (!error.empty()) SetAside(path, error);
        return std::nullopt;
    }
    // Empty text means no game in progress. It has to be caught before parsing, or it would be set
    // aside as a damaged record.
    if (text.empty()) return std::nullopt;
    auto save = SaveData::FromJson(text);
    if (!save) SetAside(path, "not a game record");
    return save;
}
