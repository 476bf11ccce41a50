#include "engine/store/ObjectMapper.h"

#include <sqlite3.h>

#include <cctype>

namespace engine {

std::string QuoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

SqliteConnection::SqliteConnection(const std::string& path, int flags) : _path(path) {
    // No lock of SQLite's own on every call: a connection is used by one thread at a time, under its owner's
    // lock (see the class), and a page of rows makes some ten calls a row.
    int native = SQLITE_OPEN_NOMUTEX;
    native |= (flags & ReadWrite) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (flags & Create) native |= SQLITE_OPEN_CREATE;
    if (flags & NoFollow) native |= SQLITE_OPEN_NOFOLLOW;
    if (int rc = sqlite3_open_v2(path.c_str(), &_db, native, nullptr); rc != SQLITE_OK) {
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        int code = _db ? sqlite3_extended_errcode(_db) : rc;
        sqlite3_close(_db);
        _db = nullptr;
        throw SqliteError("cannot open " + path + ": " + message, code);
    }
    sqlite3_extended_result_codes(_db, 1);
}

SqliteConnection::~SqliteConnection() {
    for (auto& [sql, stmt] : _prepared) sqlite3_finalize(stmt);
    sqlite3_close(_db);
}

void SqliteConnection::SetBusyTimeout(int milliseconds) {
    sqlite3_busy_timeout(_db, milliseconds);
}

sqlite3_stmt* SqliteConnection::Prepare(const std::string& sql, bool keep) {
    if (keep)
        if (auto it = _prepared.find(sql); it != _prepared.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw SqliteError(std::string(sqlite3_errmsg(_db)) + " in: " + sql, sqlite3_extended_errcode(_db));
    }
    if (keep) {
        if (_prepared.size() >= KeptStatements) {
            for (auto& [text, kept] : _prepared) sqlite3_finalize(kept);
            _prepared.clear();
        }
        _prepared.emplace(sql, stmt);
    }
    return stmt;
}

void SqliteConnection::SetStatementListener(std::function<void(const std::string&)> listener) {
    _listener = std::move(listener);
}

std::vector<std::vector<SqlValue>> SqliteConnection::Execute(const std::string& sql,
                                                             const std::vector<SqlValue>& values) {
    if (_listener) _listener(sql);
    // Texts without values (savepoints, schema) are run once; they are not worth keeping.
    const bool keep = !values.empty();
    sqlite3_stmt* stmt = Prepare(sql, keep);
    // A kept statement is reset after each run, however the run ends; another is finalised. A kept one may
    // still point at the values of its last run: every run binds all of its values anew, or unbinds them
    // first when it brings fewer, so no step ever reads an old one.
    auto done = [keep](sqlite3_stmt* s) {
        if (keep) {
            sqlite3_reset(s);
        } else {
            sqlite3_finalize(s);
        }
    };
    std::unique_ptr<sqlite3_stmt, decltype(done)> guard(stmt, done);
    if (keep && static_cast<int>(values.size()) < sqlite3_bind_parameter_count(stmt))
        sqlite3_clear_bindings(stmt);
    for (std::size_t i = 0; i < values.size(); ++i) {
        int at = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (const auto* n = std::get_if<std::int64_t>(&values[i])) {
            rc = sqlite3_bind_int64(stmt, at, *n);
        } else if (const auto* s = std::get_if<std::string>(&values[i])) {
            // The values outlive the run, and no later run steps with them still bound.
            rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        } else {
            rc = sqlite3_bind_null(stmt, at);
        }
        if (rc != SQLITE_OK)
            throw SqliteError(std::string(sqlite3_errmsg(_db)) + " binding " + std::to_string(at));
    }
    std::vector<std::vector<SqlValue>> rows;
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW)
            throw SqliteError(std::string(sqlite3_errmsg(_db)) + " in: " + sql,
                              sqlite3_extended_errcode(_db));
        std::vector<SqlValue> row;
        int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL:
                    row.emplace_back();
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(stmt, c)));
                    break;
                default: {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                    row.emplace_back(std::string(text ? text : "",
                                                 static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void SqliteConnection::RunInTransaction(const std::function<void()>& work) {
    std::string name = QuoteIdentifier("sp" + std::to_string(++_savepoints));
    Execute("SAVEPOINT " + name);
    try {
        work();
    } catch (...) {
        Execute("ROLLBACK TO " + name);
        Execute("RELEASE " + name);
        throw;
    }
    Execute("RELEASE " + name);
}

std::vector<ColumnInfo> SqliteConnection::GetTableInfo(const std::string& tableName) {
    // The table name travels as a bound value of the table-valued function, never as SQL text.
    auto rows = Execute("SELECT name, type, \"notnull\", pk FROM pragma_table_info(?)", {tableName});
    std::vector<ColumnInfo> out;
    for (const auto& r : rows) {
        ColumnInfo info;
        if (const auto* s = std::get_if<std::string>(&r[0])) info.Name = *s;
        if (const auto* s = std::get_if<std::string>(&r[1])) info.Type = *s;
        if (const auto* n = std::get_if<std::int64_t>(&r[2])) info.NotNull = *n != 0;
        if (const auto* n = std::get_if<std::int64_t>(&r[3])) info.PrimaryKey = *n != 0;
        out.push_back(std::move(info));
    }
    return out;
}

}  // namespace engine
