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
    // before is replaced.
    void Init();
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
};
