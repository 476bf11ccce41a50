/*
 * Opens the level database so that a damaged or locked file need not stop the game. Init tries the
 * file, sets a damaged one aside and tries once more with a new one, and falls back to memory when
 * another process holds the lock. Other failures reach the caller as SqliteError, with Connection
 * left empty.
 */
#include "core/SqliteService.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "core/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/store/SaveFile.h"

namespace {

using engine::SqliteConnection;
using engine::SqliteError;

// The connection when `path` holds a sound database (or nothing yet); otherwise nothing, with the reason.
std::unique_ptr<SqliteConnection> OpenChecked(const std::string& path, std::string& problem) {
    // lstat looks at the path itself, so a link is reported as a link and not as its target.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        problem = S_ISLNK(st.st_mode) ? "a link" : "not a regular file";
        return nullptr;
    }
    try {
        auto c = std::make_unique<SqliteConnection>(
            path, SqliteConnection::ReadWrite | SqliteConnection::Create | SqliteConnection::NoFollow);
        c->SetBusyTimeout(SqliteService::BusyTimeoutMilliseconds);
        // SQLite may open a file without reading it, so content that is no database shows up here.
        // The time-out is set first so that this check already waits for a lock.
        auto rows = c->Execute("PRAGMA quick_check");
        const std::string* first =
            rows.empty() || rows[0].empty() ? nullptr : std::get_if<std::string>(&rows[0][0]);
        if (first && *first == "ok") return c;
        problem = "its check failed: " + (first ? *first : std::string("no answer"));
    } catch (const SqliteError& e) {
        int code = e.PrimaryCode();
        // A locked file may be perfectly healthy, so it must not be reported as damaged and moved
        // away.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) throw;
        // A file that cannot even be created is no damage to set aside.
        if (::lstat(path.c_str(), &st) != 0) throw;
        problem = e.what();
    }
    return nullptr;
}

void SetAsideDamaged(const std::string& path, const std::string& problem) {
    std::string why;
    std::string aside = engine::SaveFile::SetAside(path, &why);
    if (aside.empty())
        throw SqliteError("level database " + path + " is damaged (" + problem +
                          ") and cannot be moved aside: " + why);
    engine::Logger::Error("level database " + path + " is damaged (" + problem + "); kept as " + aside +
                          ", starting a new one");
    // A journal left beside the damaged file belongs to it, never to the new database.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // Each side file keeps its suffix after the new name, so the set-aside database and its
        // journal still belong together.
        std::string side = path + suffix;
        struct stat st {};
        if (::lstat(side.c_str(), &st) == 0) ::rename(side.c_str(), (aside + suffix).c_str());
    }
}

}  // namespace

std::string SqliteService::DatabaseFile() {
    return GameConfig::DBPath + "/" + GameConfig::DBName;
}

void SqliteService::Init() {
    std::lock_guard lock(_mutex);
    // The old connection is closed before the path is opened again, so it cannot hold a lock
    // against the new one.
    Connection.reset();
    _inMemory = false;
    std::error_code ec;
    std::filesystem::create_directories(GameConfig::DBPath, ec);
    std::string path = DatabaseFile();
    try {
        std::string problem;
        Connection = OpenChecked(path, problem);
        if (!Connection) {
            SetAsideDamaged(path, problem);
            Connection = OpenChecked(path, problem);
            if (!Connection) throw SqliteError("new level database " + path + " failed: " + problem);
        }
    } catch (const SqliteError& e) {
        // Just a lock leads to the in-memory database; any other error is passed on.
        if (e.PrimaryCode() != SQLITE_BUSY && e.PrimaryCode() != SQLITE_LOCKED) throw;
        engine::Logger::Error("level database " + path +
                              " is locked by another process; this run keeps its levels in memory only");
        Connection = std::make_unique<SqliteConnection>(
            ":memory:", SqliteConnection::ReadWrite | SqliteConnection::Create);
        _inMemory = true;
        return;
    }
    engine::Logger::Info("Final PATH: " + path);
}

void SqliteService::SQLClose() {
    std::lock_guard lock(_mutex);
    Connection.reset();
}

// The mutex is recursive, so work may call the service's other operations on the same thread.
void SqliteService::RunInTransaction(const std::function<void()>& work) {
    Locked([&](auto& c) { c.RunInTransaction(work); });
}
