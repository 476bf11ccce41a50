/*
 * Loads the level table into two dictionaries keyed by position, merges backend pages into both,
 * and moves the player's stored progress on after a level. A page passes from RequestLevelData to
 * MergePage and its queue; StartNextMerge then has Plan work out the changes, Write store them and
 * Apply repeat them in memory. _allIds covers the ids of the whole table, so Plan can see clashes
 * across both lists. The progress methods look in the dictionaries to tell whether the next level
 * exists, which is why Init has to run before them.
 */
#include "puzzle/LevelManager.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "ads/FirebaseService.h"
#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/Loom.h"
#include "core/SqliteService.h"
#include "core/StatusUtil.h"
#include "engine/resources/Resources.h"
#include "online/NetWorkData.h"
#include "online/NetworkRequest.h"
#include "online/UserInfoManager.h"
#include "puzzle/NetImgService.h"

namespace {
constexpr const char* Tag = "LevelManager";

void SetDefaultPanel(GEnum::DefaultPanel panel) {
    StatusUtil::DefaultPanel(static_cast<std::int32_t>(panel));
}
}  // namespace

// Id and position start out equal, from 0 to LocalImageCount - 1, which leaves the negative ids
// free for levels that Plan moves aside.
std::vector<LevelData> LevelManager::SeedRows() {
    std::vector<LevelData> rows;
    for (std::int32_t i = 0; i < GameConfig::LocalImageCount; ++i) {
        LevelData row;
        row.ID = i;
        row.Index = i;
        row.FormType = GEnum::FormType::Defalut;
        row.LevelType = GEnum::LevelType::Normal;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::int32_t LevelManager::SideGameMode(std::int64_t sideIndex) {
    // No side level below 0 has a mode: normal play.
    return sideIndex < 0 ? 0 : GameConfig::GetSideModeStuct(sideIndex).GameMode;
}

void LevelManager::Init() {
    auto& db = SqliteService::Instance();
    db.Init();
    // Table and seed rows come in one transaction: a table that exists has been seeded, so one without rows
    // or without its key is damage and is made again.
    if (!db.HasUsableTable<LevelData>()) {
        if (!db.Connection->GetTableInfo(LevelData::Mapping().TableName).empty())
            BrynLog::StaticLogError(Tag, "the level table has no rows or no key; seeded again");
        db.RunInTransaction([&] {
            db.DropDataTable<LevelData>();
            db.CreateDataTable<LevelData>();
            db.InsertDataAll(SeedRows());
        });
    }
    // The picture migration changes database rows only, so it has to finish before the rows are
    // read into memory below.
    db.UpdateColumn<LevelData>();
    MigratePictureFields();

    _normalLevelDataDic.clear();
    _sideLevelDataDic.clear();
    _allIds.clear();
    for (auto& row : db.SelectAllData<LevelData>()) {
        // Rows that belong to neither list still count here: their ids are in use in the table,
        // and a page that brings one must not insert it again.
        _allIds.insert(row.ID);
        auto record = std::make_shared<LevelData>(std::move(row));
        if (record->LevelType == GEnum::LevelType::Normal) {
            _normalLevelDataDic[record->Index] = record;
        } else if (record->LevelType == GEnum::LevelType::Side) {
            _sideLevelDataDic[record->Index] = record;
        }
    }
    _isInit = true;
}

void LevelManager::MigratePictureFields() {
    auto& db = SqliteService::Instance();
    auto first = db.SelectFirstData<LevelData>();
    // The first row stands for the whole table. An empty picture address, as well as one longer
    // than four characters, means there is nothing to migrate; one to four characters mark the old
    // form.
    if (!first || first->ImageUrl.empty() || first->ImageUrl.size() > 4) return;
    std::string error;
    auto text = engine::Resources::LoadText("response", &error);
    if (!text) {
        BrynLog::StaticLogError(Tag, "picture fields not migrated: {0}", error);
        return;
    }
    NetWorkData::NetPuzzleResponseData response;
    try {
        response.FromJson(nlohmann::json::parse(*text));
    } catch (const std::exception& e) {
        BrynLog::StaticLogError(Tag, "picture fields not migrated: {0}", std::string(e.what()));
        return;
    }
    if (!response.payload) return;
    auto rows = db.SelectAllData<LevelData>();
    const auto& puzzles = response.payload->puzzles;
    for (auto& row : rows) {
        // The row's position picks its entry in the bundled list. Rows outside the list, or with
        // an invalid entry, keep their old fields and are written back unchanged.
        if (row.Index < 0 || row.Index >= static_cast<std::int64_t>(puzzles.size()) ||
            !puzzles[static_cast<std::size_t>(row.Index)].Valid)
            continue;
        const auto& data = puzzles[static_cast<std::size_t>(row.Index)].data;
        row.ImageMD5 = data.md5;
        row.ImageSize = data.size;
        row.ImageUrl = data.resource;
    }
    db.UpdateAllData(rows);
}

void LevelManager::RequestLevelData(std::int32_t type, std::int64_t startIndex, std::int32_t count,
                                    std::function<void(bool)> callback) {
    NetworkRequest::RequestLevelData(
        type, startIndex, count,
        [type, startIndex,
         callback = std::move(callback)](std::shared_ptr<NetWorkData::NetPuzzleResponseData> reply) {
            if (!reply) {
                Loom::QueueOnMainThread([callback] {
                    if (callback) callback(false);
                });
                return;
            }
            // The puzzles are moved out of the reply into a shared constant list, so the queued
            // calls pass a pointer rather than copy the page. A reply without payload leaves the
            // pointer null, which MergePage turns into a false result.
            Puzzles page;
            if (reply->payload)
                page = std::make_shared<const std::vector<NetPuzzleData>>(std::move(reply->payload->puzzles));
            Loom::QueueOnMainThread([type, startIndex, page, callback] {
                LevelManager::Instance().MergePage(type, startIndex, page, callback);
            });
        });
}

void LevelManager::MergePage(std::int32_t type, std::int64_t startIndex, Puzzles puzzles,
                             std::function<void(bool)> callback) {
    if (!puzzles || puzzles->empty()) {
        // Queued even though this is the main thread already, so the callback never runs inside
        // the call that asked for the merge.
        Loom::QueueOnMainThread([callback] {
            if (callback) callback(false);
        });
        return;
    }
    _mergeQueue.push_back({type, startIndex, std::move(puzzles), std::move(callback)});
    if (!_merging) StartNextMerge();
}

// Takes the oldest waiting page and plans it only now, because merges applied while it waited may
// have changed the ids and positions it has to be compared with.
void LevelManager::StartNextMerge() {
    if (_mergeQueue.empty()) return;
    _merging = true;
    PendingMerge next = std::move(_mergeQueue.front());
    _mergeQueue.pop_front();
    auto plan = std::make_shared<MergePlan>(Plan(next.Type, next.StartIndex, *next.Page));
    // Closes a merge on the main thread. Memory follows only if the database took the plan, and
    // before the callback, so the callback already finds the new records. The weak token is tested
    // before the manager is touched, as the manager may have gone while the worker was busy.
    auto finish = [alive = std::weak_ptr<bool>(_alive), plan,
                   callback = std::move(next.Callback)](bool written) {
        if (alive.expired()) return;
        auto& self = LevelManager::Instance();
        if (written) self.Apply(*plan);
        self._merging = false;
        if (callback) callback(written);
        self.StartNextMerge();
    };
    // With nothing to store, the worker is skipped, but the finish is still queued, so the
    // callback comes later in this case too.
    if (plan->WritesNothing()) {
        Loom::QueueOnMainThread([finish] { finish(true); });
        return;
    }
    // The worker sees only the shared plan, never the dictionaries. The main thread leaves that
    // plan alone until finish runs, so the two need no lock. A throw from Write becomes written =
    // false and memory stays as it was.
    Loom::RunAsync([plan, finish] {
        bool written = false;
        try {
            Write(*plan);
            written = true;
        } catch (const std::exception& e) {
            BrynLog::StaticLogError(Tag, "merge not written: {0}", std::string(e.what()));
        }
        Loom::QueueOnMainThread([finish, written] { finish(written); });
    });
}

// Compares a page with memory and lists what to delete, insert and update, changing nothing
// itself. Each puzzle belongs at startIndex plus its place in the page: the third puzzle of a page
// from 20 is level 22. There it is a new level, the same puzzle with perhaps a new picture, or a
// different puzzle whose id replaces the old one.
LevelManager::MergePlan LevelManager::Plan(std::int32_t type, std::int64_t startIndex,
                                           const std::vector<NetPuzzleData>& puzzles) const {
    MergePlan plan;
    plan.Type = type;
    // DicFor takes any type but 0 for the side list, so an unknown type must end here with an
    // empty plan.
    if (type != 0 && type != 1) return plan;
    const LevelDic& dic = type == 0 ? _normalLevelDataDic : _sideLevelDataDic;
    auto at = [&](std::size_t k) -> const LevelData* {
        auto it = dic.find(startIndex + static_cast<std::int64_t>(k));
        return it == dic.end() ? nullptr : it->second.get();
    };
    auto build = [&](std::size_t k) {
        LevelData level =
            LevelDataExtension::ToLevelData(puzzles[k], startIndex + static_cast<std::int64_t>(k));
        if (type == 1) level.LevelType = GEnum::LevelType::Side;
        return level;
    };
    // A puzzle whose id a level outside the page keeps takes the id, and that level (stale: the backend
    // moved its puzzle) keeps its place under a free negative id until its own page comes. A puzzle whose id
    // nothing in memory can give up (a twin in the page, a row of neither list) is left out, and the plan is
    // made again, because leaving it out keeps the old id of its position in use.
    std::int64_t endIndex = startIndex + static_cast<std::int64_t>(puzzles.size());
    // Searches both dictionaries from the start, so it is asked only after an id has clashed. A
    // null record means the id belongs to a row that is in neither list.
    auto holderOf = [&](std::int32_t id) -> std::pair<std::int32_t, const LevelData*> {
        for (std::int32_t t : {0, 1}) {
            for (const auto& [k, r] : t == 0 ? _normalLevelDataDic : _sideLevelDataDic)
                if (r->ID == id) return {t, r.get()};
        }
        return {0, nullptr};
    };
    // An inserted record is kept once, in the inserts, and its change points at it.
    auto insert = [&plan](Change::Kind kind, std::int32_t t, LevelData value) {
        plan.Inserts.push_back(std::move(value));
        plan.Changes.push_back({kind, t, LevelData{}, plan.Inserts.size() - 1});
    };
    std::set<std::size_t> skipped;
    for (std::size_t k = 0; k < puzzles.size(); ++k)
        if (!puzzles[k].Valid) skipped.insert(k);
    // Every new pass follows one more position being added to skipped, so the loop ends after at
    // most one pass more than the page has puzzles. The plan starts empty each time, because
    // entries from a broken-off pass may rest on ids that are no longer given up.
    for (;;) {
        plan = MergePlan{};
        plan.Type = type;
        plan.Inserts.reserve(puzzles.size());
        plan.Changes.reserve(puzzles.size());
        std::unordered_set<std::int32_t> taken(_allIds.begin(), _allIds.end());
        taken.reserve(_allIds.size() + puzzles.size());
        // Starts at 0 or at the lowest id in use if that is below 0, and is lowered before each
        // use: with -3 as the lowest, the next free id is -4.
        std::int32_t nextFree = std::min(_allIds.empty() ? 0 : *_allIds.begin(), 0);
        // Ids that positions in the page are about to give up are released before any is claimed.
        // If levels 10 and 11 hold ids 5 and 6 and the page brings 6 and 5, both are free by the
        // time they are asked for, and the swap goes through. A skipped position releases nothing,
        // as its level keeps its id.
        for (std::size_t k = 0; k < puzzles.size(); ++k) {
            const LevelData* held = at(k);
            if (!skipped.count(k) && held && held->ID != puzzles[k].id) taken.erase(held->ID);
        }
        bool again = false;
        for (std::size_t k = 0; k < puzzles.size() && !again; ++k) {
            if (skipped.count(k)) continue;
            LevelData level = build(k);
            const LevelData* held = at(k);
            if (held && held->ID == level.ID) {
                // With the same id, the address alone decides: when it is unchanged, a different
                // checksum or size is not taken over. Otherwise a copy of the held record gets the
                // three picture fields and keeps the rest.
                if (held->ImageUrl == level.ImageUrl) continue;
                LevelData updated = *held;
                updated.ImageUrl = level.ImageUrl;
                updated.ImageMD5 = level.ImageMD5;
                updated.ImageSize = level.ImageSize;
                plan.Updates.push_back(updated);
                plan.Changes.push_back({Change::Kind::Picture, type, std::move(updated)});
                continue;
            }
            if (!taken.insert(level.ID).second) {
                auto [holderType, holder] = holderOf(level.ID);
                // For a holder in front of the page this difference is negative and wraps to a
                // huge number. It is used only after the range tests in the next statement have
                // passed, so their order matters.
                std::size_t holderAt = holder ? static_cast<std::size_t>(holder->Index - startIndex) : 0;
                bool inPage = holder && holderType == type && holder->Index >= startIndex &&
                              holder->Index < endIndex && !skipped.count(holderAt);
                if (!holder || inPage) {
                    BrynLog::StaticLog(Tag, "puzzle {0} at {1} left out: its id is held by another level",
                                       level.ID, level.Index);
                    skipped.insert(k);
                    again = true;
                    break;
                }
                LevelData vacated = *holder;
                vacated.ID = --nextFree;
                taken.insert(vacated.ID);
                plan.Deletes.push_back(holder->ID);
                insert(Change::Kind::Vacate, holderType, std::move(vacated));
            }
            if (!held) {
                insert(Change::Kind::Add, type, std::move(level));
            } else {
                // Starts from the held record, so whatever CopyValue does not set is carried over.
                // The id is the row's key, so the change is stored as a delete of the old row and
                // an insert of the new one.
                LevelData rekeyed = *held;
                LevelDataExtension::CopyValue(rekeyed, level);
                plan.Deletes.push_back(held->ID);
                insert(Change::Kind::Rekey, type, std::move(rekeyed));
            }
        }
        if (!again) return plan;
    }
}

// Runs on the worker and reads nothing but the plan. In a swap of ids 5 and 6, both rows are
// deleted before either is inserted; the other way round, the first insert would meet a key still
// in use. If any step throws, the transaction keeps none of them.
void LevelManager::Write(const MergePlan& plan) {
    auto& db = SqliteService::Instance();
    // Old ids leave before new ones come, so levels that moved within the page never clash.
    db.RunInTransaction([&] {
        db.DeleteAllData<LevelData>(plan.Deletes);
        db.InsertDataAll(plan.Inserts);
        if (!plan.Updates.empty()) db.UpdateAllData(plan.Updates);
    });
}

void LevelManager::Apply(MergePlan& plan) {
    // Erased before the changes add theirs, because the same id can be in both: after a swap of 5
    // and 6, erasing last would drop two ids that are in use.
    for (auto id : plan.Deletes) _allIds.erase(id);
    // The plan is spent once applied: added records move out of it.
    for (auto& change : plan.Changes) {
        LevelData& v = change.Inserted == Change::NotInserted ? change.Value : plan.Inserts[change.Inserted];
        LevelDic& dic = DicFor(change.Type);
        switch (change.What) {
            case Change::Kind::Add: {
                // A page comes in order: its records go at the end of the dictionary and the id set.
                std::int64_t index = v.Index;
                // The end is only a hint that makes ordered inserts cheap; a record that belongs
                // elsewhere still lands in its right place. The position is read beforehand
                // because the record is moved away in the next statement.
                _allIds.insert(_allIds.end(), v.ID);
                dic.insert_or_assign(dic.end(), index, std::make_shared<LevelData>(std::move(v)));
                continue;
            }
            case Change::Kind::Picture: {
                // Picture, rekey and vacate change the record in place rather than replace it, so
                // whoever holds a pointer to it sees the new values. The dictionary must still
                // have that position, or at() throws.
                auto& record = *dic.at(v.Index);
                record.ImageUrl = v.ImageUrl;
                record.ImageMD5 = v.ImageMD5;
                record.ImageSize = v.ImageSize;
                record.RefreshImageInfo();
                break;
            }
            case Change::Kind::Rekey:
            case Change::Kind::Vacate:
                LevelDataExtension::CopyValue(*dic.at(v.Index), v);
                break;
        }
        _allIds.insert(v.ID);
    }
}

// The difficulty and id are stored for every level, the position only for its own list; a level of
// neither type leaves both positions alone.
void LevelManager::RefreshPlayingLevel(const LevelData& levelData, std::int32_t diffIndex) {
    StatusUtil::CurrentDiffIndex(diffIndex);
    StatusUtil::CurrentLevelDataID(levelData.ID);
    if (levelData.LevelType == GEnum::LevelType::Side) {
        StatusUtil::CurrentSpecialLevelIndex(levelData.Index);
    } else if (levelData.LevelType == GEnum::LevelType::Normal) {
        StatusUtil::CurrentNormalLevelIndex(levelData.Index);
    }
}

// Moves one normal level on and raises the highest level only when the player passes it: from 9
// with highest 9 both become 10, while a replay of 3 just moves to 4. With the flag set, LastLevel
// depends on the current level and can also follow a replay; without it, only a newly raised
// highest level that has no record leads there.
void LevelManager::AdvanceNormal(bool setLastLevelAtCurrent) {
    StatusUtil::CurrentNormalLevelIndex(StatusUtil::CurrentNormalLevelIndex() + 1);
    if (StatusUtil::HighestNormalLevelIndex() < StatusUtil::CurrentNormalLevelIndex()) {
        StatusUtil::HighestNormalLevelIndex(StatusUtil::HighestNormalLevelIndex() + 1);
        StatusUtil::MinSideLevelStartLevel(StatusUtil::HighestNormalLevelIndex());
        UserInfoManager::Instance().UpdateUserProperties();
        if (!setLastLevelAtCurrent && !_normalLevelDataDic.count(StatusUtil::HighestNormalLevelIndex())) {
            SetDefaultPanel(GEnum::DefaultPanel::LastLevel);
        }
    }
    if (setLastLevelAtCurrent && !_normalLevelDataDic.count(StatusUtil::CurrentNormalLevelIndex())) {
        SetDefaultPanel(GEnum::DefaultPanel::LastLevel);
    }
}

engine::Routine LevelManager::RefreshHighestLevel_New() {
    std::int32_t showSideLevel = FirebaseService::Instance().GetIntRemoteConfig("show_side_level");
    StatusUtil::CompleteNewSide(false);

    // Side play. A replayed side level steps to the next one until the highest is reached. If the
    // lock is set, the side level was just unlocked, so finishing it clears the lock and makes the
    // normal step that was held back when it opened. Without the lock, play returns to the highest
    // normal level.
    if (StatusUtil::CurrentGameMode() != 0) {
        if (StatusUtil::CurrentSpecialLevelIndex() < StatusUtil::HighestSpecialLevelIndex()) {
            StatusUtil::CurrentSpecialLevelIndex(StatusUtil::CurrentSpecialLevelIndex() + 1);
        } else if (StatusUtil::SpecialLock()) {
            StatusUtil::SpecialLock(false);
            StatusUtil::CurrentGameMode(0);
            StatusUtil::HighestNormalLevelIndex(StatusUtil::HighestNormalLevelIndex() + 1);
            StatusUtil::CurrentNormalLevelIndex(StatusUtil::HighestNormalLevelIndex());
            UserInfoManager::Instance().UpdateUserProperties();
            if (!_normalLevelDataDic.count(StatusUtil::HighestNormalLevelIndex()))
                SetDefaultPanel(GEnum::DefaultPanel::LastLevel);
            StatusUtil::CompleteNewSide(true);
        } else {
            StatusUtil::CurrentGameMode(0);
            StatusUtil::CurrentNormalLevelIndex(StatusUtil::HighestNormalLevelIndex());
        }
        co_return;
    }

    std::int64_t n = StatusUtil::CurrentNormalLevelIndex() + 1;
    // A side level opens only in front of a normal level not reached before, at 10, 15, 20 and so
    // on, and not below the remote minimum. From normal level 9, with 9 also the highest and the
    // start mark, n is 10 and a remote value of 10 lets it open; a value of 12 delays it until 15.
    bool unlock = StatusUtil::HighestNormalLevelIndex() < n && n % 5 == 0 &&
                  StatusUtil::MinSideLevelStartLevel() < n && n > 9 && n >= showSideLevel;
    if (!unlock) {
        AdvanceNormal(true);
        co_return;
    }

    // Empty until the callback answers, which the wait below relies on. The callback holds its own
    // share, so the value outlives this routine if the answer comes late.
    auto answer = std::make_shared<std::optional<bool>>();
    bool pending = StatusUtil::SpecialLock();
    // A set lock here means a side level was opened but not finished, so that same one is asked
    // for again. With 3 as the highest side level, the request is for 3 when locked and for 4
    // otherwise.
    std::int64_t wanted = StatusUtil::HighestSpecialLevelIndex() + (pending ? 0 : 1);
    RequestLevelData(1, wanted, 1, [answer](bool ok) { *answer = ok; });
    engine::WaitUntil answered{[answer] { return answer->has_value(); }};
    co_await answered;
    bool ok = **answer;

    if (pending) {
        if (ok) {
            StatusUtil::CurrentSpecialLevelIndex(StatusUtil::HighestSpecialLevelIndex());
            StatusUtil::SpecialLock(true);
            StatusUtil::CurrentGameMode(SideGameMode(StatusUtil::CurrentSpecialLevelIndex()));
        }
        // Asked of memory, not of the answer: a merge can succeed and still leave this puzzle out.
        // Without a record there is no level to play, and the last-level panel is set.
        if (_sideLevelDataDic.count(StatusUtil::HighestSpecialLevelIndex())) co_return;
        StatusUtil::CurrentGameMode(SideGameMode(StatusUtil::CurrentSpecialLevelIndex()));
        SetDefaultPanel(GEnum::DefaultPanel::LastLevel);
        co_return;
    }

    if (ok) {
        if (auto* images = NetImgService::Instance()) images->DownloadImage(1, 1, wanted);
        // A true answer says that the page was merged, not that this level is in it, since Plan
        // may have skipped its puzzle. Progress moves to the side level only if its record exists;
        // otherwise the normal step below is taken.
        if (_sideLevelDataDic.count(wanted)) {
            StatusUtil::HighestSpecialLevelIndex(wanted);
            StatusUtil::CurrentSpecialLevelIndex(wanted);
            StatusUtil::SpecialLock(true);
            StatusUtil::CurrentGameMode(SideGameMode(wanted));
            StatusUtil::NewSide(true);
            co_return;
        }
    }
    AdvanceNormal(false);
}

// Returns the panel to its caller instead of storing it, and its argument has no effect. Both
// places that raise the highest normal level end in normalPanel, which gives LastLevel when that
// level has no record.
GEnum::DefaultPanel LevelManager::RefreshHighestLevel(bool) {
    auto normalPanel = [this] {
        return _normalLevelDataDic.count(StatusUtil::HighestNormalLevelIndex())
                   ? GEnum::DefaultPanel::Game
                   : GEnum::DefaultPanel::LastLevel;
    };
    if (StatusUtil::CurrentGameMode() != 0) {
        if (StatusUtil::CurrentSpecialLevelIndex() < StatusUtil::HighestSpecialLevelIndex()) {
            StatusUtil::CurrentSpecialLevelIndex(StatusUtil::CurrentSpecialLevelIndex() + 1);
            return GEnum::DefaultPanel::Game;
        }
        if (StatusUtil::SpecialLock()) {
            StatusUtil::SpecialLock(false);
            StatusUtil::CurrentGameMode(0);
            StatusUtil::HighestNormalLevelIndex(StatusUtil::HighestNormalLevelIndex() + 1);
            StatusUtil::CurrentNormalLevelIndex(StatusUtil::HighestNormalLevelIndex());
            UserInfoManager::Instance().UpdateUserProperties();
            return normalPanel();
        }
        StatusUtil::CurrentGameMode(0);
        return GEnum::DefaultPanel::Game;
    }
    // A replay stops at the first test: from 3 with highest 7 the current level becomes 4 and
    // nothing else changes. From 7 with highest 7 the highest becomes 8 too, and the start mark
    // for side levels follows it.
    StatusUtil::CurrentNormalLevelIndex(StatusUtil::CurrentNormalLevelIndex() + 1);
    if (StatusUtil::HighestNormalLevelIndex() >= StatusUtil::CurrentNormalLevelIndex())
        return GEnum::DefaultPanel::Game;
    StatusUtil::HighestNormalLevelIndex(StatusUtil::HighestNormalLevelIndex() + 1);
    StatusUtil::MinSideLevelStartLevel(StatusUtil::HighestNormalLevelIndex());
    UserInfoManager::Instance().UpdateUserProperties();
    return normalPanel();
}

// Steps down one position at a time: with levels 0 to 9 loaded, 12 gives level 9. A negative
// position gives null at once. The result is the shared record itself, so later merges show
// through it.
std::shared_ptr<LevelData> LevelManager::LevelDataWithIndex(std::int64_t levelIndex) const {
    for (std::int64_t i = levelIndex; i >= 0; --i) {
        auto it = _normalLevelDataDic.find(i);
        if (it != _normalLevelDataDic.end()) return it->second;
    }
    return nullptr;
}
