// core/SqliteService.h: the one connection to the level database and typed operations on whole records.
// Every operation holds the service's lock, and RunInTransaction holds it for the whole transaction, so a
// background merge and the main thread never interleave statements on the shared connection.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/BrynSingleton.h"
#include "engine/store/ObjectMapper.h"

class SqliteService : public BrynSingleton<SqliteService> {
public:
    // Absent until Init.
    std::unique_ptr<engine::SqliteConnection> Connection;

    // Creates GameConfig::DBPath when missing and opens (creating) DBPath + "/" + DBName; a connection held
    // before is replaced. A file there that is no database (damaged, a folder, a link) is set aside as
    // "<name>.damaged-<time>", logged, and a new database takes its place. One that another process keeps
    // locked past the busy time-out is logged and the run goes on with a database in memory.
    void Init();
    // Whether the connection is the in-memory stand-in for a locked file.
    bool InMemory() const { return _inMemory; }
    // How long a statement waits for another process's lock.
    static constexpr int BusyTimeoutMilliseconds = 2000;
    void SQLClose();
    static std::string DatabaseFile();

    template <class T>
    void CreateDataTable() {
        Locked([&](auto& c) { c.template CreateTable<T>(); });
    }
    template <class T>
    void InsertData(const T& data) {
        Locked([&](auto& c) { c.Insert(data); });
    }
    template <class T>
    void InsertDataAll(const std::vector<T>& datas) {
        Locked([&](auto& c) { c.InsertAll(datas); });
    }
    template <class T>
    void UpdateData(const T& data) {
        Locked([&](auto& c) { c.Update(data); });
    }
    template <class T>
    void UpdateAllData(const std::vector<T>& datas) {
        Locked([&](auto& c) { c.UpdateAll(datas); });
    }
    template <class T>
    void DeleteData(const T& data) {
        Locked([&](auto& c) { c.Delete(data); });
    }
    template <class T>
    void DeleteDataByKey(std::int64_t primaryKey) {
        Locked([&](auto& c) { c.template DeleteByKey<T>(engine::SqlValue(primaryKey)); });
    }
    template <class T, class K>
    void DeleteAllData(const std::vector<K>& primaryKeyList) {
        Locked([&](auto& c) { c.template DeleteAllByKeys<T>(primaryKeyList); });
    }
    template <class T>
    std::vector<T> SelectAllData() {
        std::vector<T> out;
        Locked([&](auto& c) { out = c.template SelectAll<T>(); });
        return out;
    }
    template <class T>
    std::optional<T> SelectFirstData() {
        std::optional<T> out;
        Locked([&](auto& c) { out = c.template SelectFirst<T>(); });
        return out;
    }
    // Adds every column that T maps and T's table lacks (names compared without regard to case).
    template <class T>
    void UpdateColumn() {
        Locked([&](auto& c) {
            const auto& mapping = T::Mapping();
            auto existing = c.GetTableInfo(mapping.TableName);
            for (const auto& column : mapping.Columns) {
                bool present = false;
                for (const auto& e : existing)
                    present = present || engine::SameNameIgnoringCase(e.Name, column.Name);
                if (!present) c.AddColumn(column);
            }
        });
    }
    // Whether T's table holds at least one row and has T's primary-key column.
    template <class T>
    bool HasUsableTable() {
        bool usable = false;
        Locked([&](auto& c) {
            const auto& mapping = T::Mapping();
            const auto* key = mapping.PrimaryKey();
            bool keyed = false;
            for (const auto& e : c.GetTableInfo(mapping.TableName))
                keyed = keyed || (key && engine::SameNameIgnoringCase(e.Name, key->Name));
            usable = keyed &&
                     !c.Execute("SELECT 1 FROM " + engine::QuoteIdentifier(mapping.TableName) + " LIMIT 1")
                          .empty();
        });
        return usable;
    }
    template <class T>
    void DropDataTable() {
        Locked([&](auto& c) {
            c.Execute("DROP TABLE IF EXISTS " + engine::QuoteIdentifier(T::Mapping().TableName));
        });
    }
    // Runs `work` as one transaction on the connection, holding the lock throughout.
    void RunInTransaction(const std::function<void()>& work);

private:
    template <class F>
    void Locked(F&& f) {
        std::lock_guard lock(_mutex);
        if (!Connection) throw engine::SqliteError("level database used before Init");
        f(*Connection);
    }
    std::recursive_mutex _mutex;
    bool _inMemory = false;
};
