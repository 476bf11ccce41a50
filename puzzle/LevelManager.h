// puzzle/LevelManager.h: the level catalogue (every level record, by list and position), the pages of the
// backend's puzzle lists merged into it and into the level database, and the player's place in the lists.
//
// Threads: the dictionaries, the records in them and the set of ids change on the main thread only, and
// always together with the database. A page is planned on the main thread, written to the database in one
// transaction on a background worker, and applied to memory on the main thread only once that transaction
// has been kept; merges run one after the other, each planned against the memory its predecessor left.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "core/BrynSingleton.h"
#include "core/GEnum.h"
#include "core/LevelData.h"
#include "engine/core/Routine.h"
#include "online/NetPuzzleData.h"
#include "puzzle/SaveData.h"

namespace engine {
class Texture;
}

class LevelManager : public BrynSingleton<LevelManager> {
public:
    using LevelDic = std::map<std::int64_t, std::shared_ptr<LevelData>>;
    using Puzzles = std::shared_ptr<const std::vector<NetPuzzleData>>;

    // Main thread only.
    const LevelDic& NormalLevelDataDic() const { return _normalLevelDataDic; }
    const LevelDic& SideLevelDataDic() const { return _sideLevelDataDic; }
    bool IsInit() const { return _isInit; }
    std::int32_t DiffIndex = 0;

    // Opens the level database (creating, seeding and migrating it as needed) and loads every record.
    void Init();

    // Asks for `count` puzzles of list `type` (0 normal, 1 side) from `startIndex` and merges them; the
    // callback runs once on the main thread: true when a page with puzzles was merged, false when none came,
    // the page was empty or the database refused it (then nothing changed). `callback` may be empty.
    void RequestLevelData(std::int32_t type, std::int64_t startIndex, std::int32_t count,
                          std::function<void(bool)> callback);
    // The merge of an arrived page (absent: no payload). Main thread.
    void MergePage(std::int32_t type, std::int64_t startIndex, Puzzles puzzles,
                   std::function<void(bool)> callback);

    void RefreshPlayingLevel(const LevelData& levelData, std::int32_t diffIndex);

    // Replaces "GamingData.txt" (GameConfig::GamingDataSavePath) with the record's JSON text.
    void SaveGamingData(const SaveData& data);
    // Writes an empty text; the file stays.
    void DeleteGamingData();
    // The record in "GamingData.txt"; nothing when there is none (no file, an empty one). A file that is not
    // a readable record is logged and set aside.
    std::optional<SaveData> LoadGamingData() const;
    // The progression after a finished level; may wait for the side list before it ends.
    engine::Routine RefreshHighestLevel_New();
    // The progression step without side unlock.
    GEnum::DefaultPanel RefreshHighestLevel(bool noMoreSide);
    // The normal record at `levelIndex` or the nearest lower one; null when none down to 0.
    std::shared_ptr<LevelData> LevelDataWithIndex(std::int64_t levelIndex) const;

    // The level flow (LevelManagerFlow.cpp): what follows a level and starting one.
    // `type`/`nextTpye`: 0 the normal list, anything else the side list. Every callback may be empty.
    void NextPanel(std::int32_t nextTpye, std::function<void()> callback);
    void StartGame(std::int32_t type, std::function<void()> callback);
    void StartGame(std::shared_ptr<LevelData> levelData, bool restart, std::function<void()> callback);
    std::int32_t JudgeDifIndex(std::int64_t levelIndex, GEnum::LevelType levelType) const;
    void RequestSpecificLevelDatas(std::int32_t type, std::int64_t levelIndex,
                                   std::function<void(bool)> callBack, std::int32_t count, bool showToast);
    void UpdateLevelData(std::int32_t type, bool autoNext, std::function<void()> callback);
    // Test-panel jumps. `levelType` 0 the normal list, else the side list; a missing level is asked for
    // (20 puzzles from it) and started when it came.
    void StartLevel(std::int32_t levelType, std::int64_t levelIndex);
    // The normal level at `levelIndex`, else the present one with the highest key below the count; it becomes
    // the highest level reached.
    void StartExistLevel(std::int64_t levelIndex);

    // The mode number of side level `sideIndex`.
    static std::int32_t SideGameMode(std::int64_t sideIndex);
    static std::vector<LevelData> SeedRows();

private:
    struct Change {
        // Vacate: a record outside the page that holds an id the page brings takes a free negative id.
        enum class Kind { Add, Picture, Rekey, Vacate } What;
        std::int32_t Type;  // the dictionary: 0 normal, 1 side
        LevelData Value;    // the record as it is to be after the merge, unless it is one of the inserts
        static constexpr std::size_t NotInserted = static_cast<std::size_t>(-1);
        std::size_t Inserted = NotInserted;  // the record is plan.Inserts[Inserted]
    };
    struct MergePlan {
        std::int32_t Type = 0;
        std::vector<Change> Changes;
        std::vector<LevelData> Inserts;
        std::vector<std::int32_t> Deletes;
        std::vector<LevelData> Updates;
        bool WritesNothing() const { return Inserts.empty() && Deletes.empty() && Updates.empty(); }
    };
    struct PendingMerge {
        std::int32_t Type;
        std::int64_t StartIndex;
        Puzzles Page;
        std::function<void(bool)> Callback;
    };

    MergePlan Plan(std::int32_t type, std::int64_t startIndex,
                   const std::vector<NetPuzzleData>& puzzles) const;
    static void Write(const MergePlan& plan);
    void Apply(MergePlan& plan);
    void StartNextMerge();
    void MigratePictureFields();
    LevelDic& DicFor(std::int32_t type) { return type == 0 ? _normalLevelDataDic : _sideLevelDataDic; }
    void AdvanceNormal(bool setLastLevelAtCurrent);
    void OpenGame(std::shared_ptr<engine::Texture> texture, std::shared_ptr<LevelData> levelData,
                  std::int32_t diffIndex, bool restart, std::function<void()> callback);
    void UpdateLevelDataAndImage();

    LevelDic _normalLevelDataDic;
    LevelDic _sideLevelDataDic;
    std::set<std::int32_t> _allIds;  // every ID in the table, Category rows included
    bool _isInit = false;
    std::deque<PendingMerge> _mergeQueue;
    bool _merging = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
