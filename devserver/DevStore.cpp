/*
 * Keeps pictures, sessions, progress, reports and uploads in one SQLite database, opened and given
 * its tables by the constructor. Each data method takes _mutex, then runs its SQL through a
 * Statement that is finalized before the lock is released, so calls from several threads use the
 * connection one at a time. Progress is keyed by an owner string, which Owner derives from a
 * session token: callers resolve the token first, then load or save. SQLite failures surface as
 * std::runtime_error, while a missing row is an ordinary result such as nullopt or Unknown.
 */
#include "devserver/DevStore.h"

#include <sqlite3.h>

#include <stdexcept>
#include <variant>

namespace devserver {

namespace {

using Value = std::variant<std::int64_t, std::string>;

// One prepared statement with its parameters bound in list order. Writes use it as a temporary
// with a single Step, which runs the whole statement; reads keep it alive and step once per row.
// Column values are valid only after Step has returned true.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, std::initializer_list<Value> values) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(std::string("bad statement: ") + sqlite3_errmsg(db));
        }
        // SQLite numbers parameters from 1, whereas the column getters below count from 0.
        int i = 1;
        for (const auto& v : values) {
            if (const auto* n = std::get_if<std::int64_t>(&v)) {
                sqlite3_bind_int64(_stmt, i++, *n);
            } else {
                const auto& s = std::get<std::string>(v);
                // Strings go in as blobs, so embedded zero bytes survive. SQLite never treats a
                // blob as equal to text, so a lookup matches only because stored value and search
                // value are both bound here; a quoted literal in the SQL would not find these
                // rows. SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string need
                // not outlive the constructor.
                sqlite3_bind_blob(_stmt, i++, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
    }
    ~Statement() { sqlite3_finalize(_stmt); }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(_stmt);
        if (rc == SQLITE_ROW) return true;
        // Constraint violations, such as a duplicate primary key in a plain INSERT, arrive here
        // rather than in the constructor.
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("statement failed: ") + sqlite3_errmsg(_db));
        return false;
    }
    std::int64_t Int(int col) { return sqlite3_column_int64(_stmt, col); }
    std::string Text(int col) {
        const void* p = sqlite3_column_blob(_stmt, col);
        int n = sqlite3_column_bytes(_stmt, col);
        // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both become
        // an empty string; use IsNull where the difference matters.
        return p ? std::string(static_cast<const char*>(p), n) : std::string();
    }
    bool IsNull(int col) { return sqlite3_column_type(_stmt, col) == SQLITE_NULL; }

private:
    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

// Reads by column index, so the order must match PictureColumns; reordering one without the other
// would silently mix up fields.
PictureRow ReadPicture(Statement& s) {
    PictureRow r;
    r.Id = static_cast<std::int32_t>(s.Int(0));
    r.List = static_cast<std::int32_t>(s.Int(1));
    r.Position = s.Int(2);
    r.Name = s.Text(3);
    r.Path = s.Text(4);
    r.Size = s.Int(5);
    r.Md5 = s.Text(6);
    r.FormType = static_cast<std::int32_t>(s.Int(7));
    r.LevelType = static_cast<std::int32_t>(s.Int(8));
    return r;
}

constexpr const char* PictureColumns = "id, list, position, name, path, size, md5, form_type, level_type";

}  // namespace

DevStore::DevStore(const std::string& path) {
    if (sqlite3_open(path.c_str(), &_db) != SQLITE_OK) {
        // A failed open usually still yields a handle that must be closed, and the message belongs
        // to that handle, so it is copied first.
        std::string error = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        throw std::runtime_error("cannot open " + path + ": " + error);
    }
    Exec("PRAGMA journal_mode=WAL");
    // Two separate uniqueness rules apply: one picture per position in a list, and one row per
    // name across all lists.
    Exec(
        "CREATE TABLE IF NOT EXISTS pictures (id INTEGER, list INTEGER, position INTEGER, name TEXT UNIQUE,"
        " path TEXT, size INTEGER, md5 TEXT, form_type INTEGER, level_type INTEGER, PRIMARY KEY (list, "
        "position))");
    Exec(
        "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, package TEXT, account TEXT, deleted "
        "INTEGER)");
    Exec("CREATE TABLE IF NOT EXISTS progress (owner TEXT PRIMARY KEY, data TEXT)");
    Exec("CREATE TABLE IF NOT EXISTS reports (kind TEXT, token TEXT, body TEXT)");
    Exec("CREATE TABLE IF NOT EXISTS upload_tokens (token TEXT PRIMARY KEY, expires INTEGER)");
    Exec("CREATE TABLE IF NOT EXISTS uploads (name TEXT PRIMARY KEY, data BLOB)");
}

DevStore::~DevStore() {
    sqlite3_close(_db);
}

void DevStore::Exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string text = error ? error : "unknown";
        sqlite3_free(error);
        throw std::runtime_error("sqlite: " + text);
    }
}

// REPLACE removes every row that conflicts on either key. With a at list 1, position 0 and b at
// position 1, adding b at position 0 deletes both old rows and leaves one.
void DevStore::AddPicture(const PictureRow& r) {
    std::lock_guard lock(_mutex);
    Statement(
        _db,
        "INSERT OR REPLACE INTO pictures (id, list, position, name, path, size, md5, form_type, level_type)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {std::int64_t{r.Id}, std::int64_t{r.List}, r.Position, r.Name, r.Path, r.Size, r.Md5,
         std::int64_t{r.FormType}, std::int64_t{r.LevelType}})
        .Step();
}

// Selects by stored position, not by row count: start 20 and length 10 cover positions 20 to 29,
// and gaps there make the page shorter. A zero or negative length gives an empty result.
std::vector<PictureRow> DevStore::Page(std::int32_t list, std::int64_t start, std::int64_t length) {
    std::lock_guard lock(_mutex);
    std::string sql = std::string("SELECT ") + PictureColumns +
                      " FROM pictures WHERE list = ? AND position >= ? AND position < ? ORDER BY position";
    Statement s(_db, sql.c_str(), {std::int64_t{list}, start, start + length});
    std::vector<PictureRow> rows;
    while (s.Step()) rows.push_back(ReadPicture(s));
    return rows;
}

std::optional<PictureRow> DevStore::PictureByName(const std::string& name) {
    std::lock_guard lock(_mutex);
    std::string sql = std::string("SELECT ") + PictureColumns + " FROM pictures WHERE name = ?";
    Statement s(_db, sql.c_str(), {name});
    if (!s.Step()) return std::nullopt;
    return ReadPicture(s);
}

// A plain INSERT, so a token that already exists throws, even if its session was deleted, because
// deleted rows stay in the table.
void DevStore::CreateSession(const std::string& token, const std::string& package) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT INTO sessions (token, package, account, deleted) VALUES (?, ?, NULL, 0)",
              {token, package})
        .Step();
}

SessionState DevStore::Session(const std::string& token) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT deleted FROM sessions WHERE token = ?", {token});
    if (!s.Step()) return SessionState::Unknown;
    return s.Int(0) ? SessionState::Deleted : SessionState::Active;
}

// Marks the session deleted instead of removing its row, which lets Session tell Deleted from
// Unknown. Progress goes too; for a bound session that is the account's progress, shared by every
// other session bound to that account.
void DevStore::DeleteSession(const std::string& token) {
    std::lock_guard lock(_mutex);
    std::string owner = token;
    {
        // The account must be read before the UPDATE below clears it. Calling Owner here would
        // lock _mutex a second time on this thread.
        Statement s(_db, "SELECT account FROM sessions WHERE token = ?", {token});
        if (s.Step() && !s.IsNull(0)) owner = s.Text(0);
    }
    Statement(_db, "DELETE FROM progress WHERE owner = ?", {owner}).Step();
    Statement(_db, "UPDATE sessions SET deleted = 1, account = NULL WHERE token = ?", {token}).Step();
}

// Only changes which owner the token resolves to. Progress saved under the token is neither moved
// nor merged, and becomes reachable again after Unbind. An unknown token updates no row and raises
// no error.
void DevStore::BindAccount(const std::string& token, const std::string& account) {
    std::lock_guard lock(_mutex);
    Statement(_db, "UPDATE sessions SET account = ? WHERE token = ?", {account, token}).Step();
}

void DevStore::Unbind(const std::string& token) {
    std::lock_guard lock(_mutex);
    Statement(_db, "UPDATE sessions SET account = NULL WHERE token = ?", {token}).Step();
}

// Falls back to the token itself when no account is bound, and also when the token is unknown, so
// a result does not prove that the session exists.
std::string DevStore::Owner(const std::string& token) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT account FROM sessions WHERE token = ?", {token});
    if (s.Step() && !s.IsNull(0)) return s.Text(0);
    return token;
}

void DevStore::SaveProgress(const std::string& owner, const std::string& json) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT OR REPLACE INTO progress (owner, data) VALUES (?, ?)", {owner, json}).Step();
}

std::optional<std::string> DevStore::LoadProgress(const std::string& owner) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT data FROM progress WHERE owner = ?", {owner});
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

void DevStore::AddReport(const std::string& kind, const std::string& token, const std::string& body) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT INTO reports (kind, token, body) VALUES (?, ?, ?)", {kind, token, body}).Step();
}

// Table reports has no key of its own, so identical reports are all kept; rowid order returns them
// as they were inserted.
std::vector<std::string> DevStore::Reports(const std::string& kind) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT body FROM reports WHERE kind = ? ORDER BY rowid", {kind});
    std::vector<std::string> out;
    while (s.Step()) out.push_back(s.Text(0));
    return out;
}

void DevStore::IssueUploadToken(const std::string& token, std::int64_t expires) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT OR REPLACE INTO upload_tokens (token, expires) VALUES (?, ?)", {token, expires})
        .Step();
}

// The expiry moment itself is already too late: with expires 100, now 99 passes and now 100 fails.
// Both values must use the same clock and unit. Checking does not consume the token, so it can
// pass repeatedly until then.
bool DevStore::UploadTokenValid(const std::string& token, std::int64_t now) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT expires FROM upload_tokens WHERE token = ?", {token});
    return s.Step() && s.Int(0) > now;
}

void DevStore::SaveUpload(const std::string& name, const std::string& data) {
    std::lock_guard lock(_mutex);
    Statement(_db, "INSERT OR REPLACE INTO uploads (name, data) VALUES (?, ?)", {name, data}).Step();
}

// Returns nullopt for an unknown name, but an empty string for an upload stored with no bytes.
std::optional<std::string> DevStore::LoadUpload(const std::string& name) {
    std::lock_guard lock(_mutex);
    Statement s(_db, "SELECT data FROM uploads WHERE name = ?", {name});
    if (!s.Step()) return std::nullopt;
    return s.Text(0);
}

}  // namespace devserver
