// engine/store/ObjectMapper.h: records as rows of SQLite tables. A record type describes its table once
// (name, columns, SQL types, primary key, how each column reads and writes a field); the connection builds
// every statement from that description, quotes every identifier and binds every value.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteError : public std::runtime_error {
public:
    // `code`: SQLite's extended result code, 0 for a fault found here.
    explicit SqliteError(const std::string& message, int code = 0)
        : std::runtime_error(message), _code(code) {}
    int Code() const { return _code; }
    // The primary result code (SQLITE_BUSY, SQLITE_CORRUPT, ...).
    int PrimaryCode() const { return _code & 0xff; }

private:
    int _code;
};

// A column value as SQLite holds it here: NULL, an integer or a text.
using SqlValue = std::variant<std::monostate, std::int64_t, std::string>;

// One mapped field of record type T.
template <class T>
struct ColumnMapping {
    std::string Name;
    std::string SqlType;  // "integer", "bigint", "varchar"
    bool PrimaryKey = false;
    std::function<SqlValue(const T&)> Get;
    std::function<void(T&, const SqlValue&)> Set;
};

// T's table. Record types provide `static const engine::TableMapping<T>& Mapping()`.
template <class T>
struct TableMapping {
    std::string TableName;
    std::vector<ColumnMapping<T>> Columns;

    const ColumnMapping<T>* PrimaryKey() const {
        for (const auto& c : Columns)
            if (c.PrimaryKey) return &c;
        return nullptr;
    }
    // By name without regard to case; null when T does not map it.
    const ColumnMapping<T>* FindColumn(const std::string& name) const;
};

// A row of SQLite's table information.
struct ColumnInfo {
    std::string Name;
    std::string Type;
    bool NotNull = false;
    bool PrimaryKey = false;
};

// Field helpers for mappings: integers (and enumerations) and texts; an empty text is stored as NULL.
template <class T, class F>
ColumnMapping<T> IntColumn(std::string name, std::string sqlType, F T::*field, bool primaryKey = false) {
    return {std::move(name), std::move(sqlType), primaryKey,
            [field](const T& r) { return SqlValue(static_cast<std::int64_t>(r.*field)); },
            [field](T& r, const SqlValue& v) {
                r.*field =
                    static_cast<F>(std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : 0);
            }};
}
template <class T>
ColumnMapping<T> TextColumn(std::string name, std::string T::*field) {
    return {std::move(name), "varchar", false,
            [field](const T& r) { return (r.*field).empty() ? SqlValue() : SqlValue(r.*field); },
            [field](T& r, const SqlValue& v) {
                r.*field = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
            }};
}

// `name` in double quotes, inner quotes doubled: safe for any identifier, keywords included.
std::string QuoteIdentifier(const std::string& name);
bool SameNameIgnoringCase(const std::string& a, const std::string& b);

template <class T>
const ColumnMapping<T>* TableMapping<T>::FindColumn(const std::string& name) const {
    for (const auto& c : Columns)
        if (SameNameIgnoringCase(c.Name, name)) return &c;
    return nullptr;
}

// The insert text of a table, made once.
template <class T>
const std::string& InsertSql() {
    static const std::string sql = [] {
        const auto& m = T::Mapping();
        std::string names, marks;
        for (const auto& c : m.Columns) {
            names += (names.empty() ? "" : ", ") + QuoteIdentifier(c.Name);
            marks += marks.empty() ? "?" : ", ?";
        }
        return "INSERT INTO " + QuoteIdentifier(m.TableName) + " (" + names + ") VALUES (" + marks + ")";
    }();
    return sql;
}

// One connection. Every call throws SqliteError on failure. Safe to share between threads only under the
// caller's own lock (a transaction spans several calls): SQLite takes no lock of its own on it.
class SqliteConnection {
public:
    // NoFollow: a link in the file's place is refused.
    enum OpenFlags { ReadOnly = 1, ReadWrite = 2, Create = 4, NoFollow = 8 };
    SqliteConnection(const std::string& path, int flags);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const std::string& Path() const { return _path; }

    // Runs one statement with bound values; returns the rows it produced.
    std::vector<std::vector<SqlValue>> Execute(const std::string& sql,
                                               const std::vector<SqlValue>& values = {});
    // Runs `work` inside a savepoint: all of it is kept, or on an exception none of it and the exception
    // goes on. Nests.
    void RunInTransaction(const std::function<void()>& work);
    // Every statement text sent to SQLite goes to the listener (tests watch what reaches the database).
    void SetStatementListener(std::function<void(const std::string&)> listener);

    std::vector<ColumnInfo> GetTableInfo(const std::string& tableName);
    // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    void SetBusyTimeout(int milliseconds);

    template <class T>
    void CreateTable() {
        const auto& m = T::Mapping();
        std::string sql = "CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(m.TableName) + " (";
        for (std::size_t i = 0; i < m.Columns.size(); ++i) {
            const auto& c = m.Columns[i];
            sql += (i ? ", " : "") + QuoteIdentifier(c.Name) + " " + c.SqlType +
                   (c.PrimaryKey ? " primary key" : "");
        }
        Execute(sql + ")");
    }
    template <class T>
    void Insert(const T& record) {
        std::vector<SqlValue> values;
        InsertInto(record, values);
    }
    template <class T>
    void InsertAll(const std::vector<T>& records) {
        if (records.empty()) return;
        RunInTransaction([&] {
            std::vector<SqlValue> values;
            for (const auto& r : records) InsertInto(r, values);
        });
    }
    template <class T>
    void Update(const T& record) {
        const auto& m = T::Mapping();
        const auto* pk = RequireKey(m, "update");
        std::string sets;
        std::vector<SqlValue> values;
        for (const auto& c : m.Columns) {
            if (&c == pk) continue;
            sets += (sets.empty() ? "" : ", ") + QuoteIdentifier(c.Name) + " = ?";
            values.push_back(c.Get(record));
        }
        values.push_back(pk->Get(record));
        Execute("UPDATE " + QuoteIdentifier(m.TableName) + " SET " + sets + " WHERE " +
                    QuoteIdentifier(pk->Name) + " = ?",
                values);
    }
    template <class T>
    void UpdateAll(const std::vector<T>& records) {
        RunInTransaction([&] {
            for (const auto& r : records) Update(r);
        });
    }
    template <class T>
    void Delete(const T& record) {
        const auto* pk = RequireKey(T::Mapping(), "delete");
        DeleteByKey<T>(pk->Get(record));
    }
    template <class T>
    void DeleteByKey(const SqlValue& key) {
        const auto& m = T::Mapping();
        const auto* pk = RequireKey(m, "delete");
        Execute(
            "DELETE FROM " + QuoteIdentifier(m.TableName) + " WHERE " + QuoteIdentifier(pk->Name) + " = ?",
            {key});
    }
    // One statement for the whole list; nothing for an empty one.
    template <class T, class K>
    void DeleteAllByKeys(const std::vector<K>& keys) {
        const auto& m = T::Mapping();
        const auto* pk = RequireKey(m, "delete");
        if (keys.empty()) return;
        std::string marks;
        std::vector<SqlValue> values;
        for (const auto& k : keys) {
            marks += marks.empty() ? "?" : ",?";
            values.push_back(static_cast<std::int64_t>(k));
        }
        Execute("DELETE FROM " + QuoteIdentifier(m.TableName) + " WHERE " + QuoteIdentifier(pk->Name) +
                    " IN (" + marks + ")",
                values);
    }
    template <class T>
    std::vector<T> SelectAll() {
        return Select<T>("");
    }
    template <class T>
    std::optional<T> SelectFirst() {
        auto rows = Select<T>(" LIMIT 1");
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    }
    // Adds a column that T maps to T's table ("ALTER TABLE ... ADD COLUMN"); existing rows get NULL.
    template <class T>
    void AddColumn(const ColumnMapping<T>& column) {
        Execute("ALTER TABLE " + QuoteIdentifier(T::Mapping().TableName) + " ADD COLUMN " +
                QuoteIdentifier(column.Name) + " " + column.SqlType + ";");
    }

private:
    // One row through the kept insert statement; `values` is scratch space the caller may reuse.
    template <class T>
    void InsertInto(const T& record, std::vector<SqlValue>& values) {
        const auto& m = T::Mapping();
        values.clear();
        for (const auto& c : m.Columns) values.push_back(c.Get(record));
        Execute(InsertSql<T>(), values);
    }
    template <class T>
    static const ColumnMapping<T>* RequireKey(const TableMapping<T>& m, const char* what) {
        const auto* pk = m.PrimaryKey();
        if (!pk) throw SqliteError(std::string("Cannot ") + what + " " + m.TableName + ": it has no PK");
        return pk;
    }
    template <class T>
    std::vector<T> Select(const std::string& tail) {
        const auto& m = T::Mapping();
        std::string names;
        for (const auto& c : m.Columns) names += (names.empty() ? "" : ", ") + QuoteIdentifier(c.Name);
        auto rows = Execute("SELECT " + names + " FROM " + QuoteIdentifier(m.TableName) + tail);
        std::vector<T> out;
        out.reserve(rows.size());
        for (const auto& row : rows) {
            T record{};
            for (std::size_t i = 0; i < m.Columns.size(); ++i) m.Columns[i].Set(record, row[i]);
            out.push_back(std::move(record));
        }
        return out;
    }

    sqlite3* _db = nullptr;
    std::string _path;
    std::uint64_t _savepoints = 0;
    std::function<void(const std::string&)> _listener;
    // Statements with bound values are prepared once and kept: a page of rows runs one text many times.
    static constexpr std::size_t KeptStatements = 32;
    std::unordered_map<std::string, sqlite3_stmt*> _prepared;
    sqlite3_stmt* Prepare(const std::string& sql, bool keep);
};

}  // namespace engine
