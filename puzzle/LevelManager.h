// puzzle/LevelManager.h: the level flow. So far only the file of the game in progress.
#pragma once
#include "core/BrynSingleton.h"
#include "puzzle/SaveData.h"

class LevelManager : public BrynSingleton<LevelManager> {
public:
    // Replaces "GamingData.txt" (GameConfig::GamingDataSavePath) with the record's JSON text.
    void SaveGamingData(const SaveData& data);
    // Writes an empty text; the file stays.
    void DeleteGamingData();
};
