// devserver/DevStore.h: the local backend's state in SQLite: sessions, bound accounts, progress records,
// level pictures, upload tokens and files, and the reports it received. Every statement is prepared with
// bound values; nothing a client sends becomes SQL text.
#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace devserver {

struct PictureRow {
    std::int32_t Id = 0;
    std::int32_t List = 0;      // 0 normal, 1 side
    std::int64_t Position = 0;  // from 1
    std::string Name;           // the served file name
    std::string Path;           // the file on disk
    std::int64_t Size = 0;
    std::string Md5;  // Base64
    std::int32_t FormType = -1;
    std::int32_t LevelType = 0;
};

enum class SessionState { Unknown, Active, Deleted };

class DevStore {
public:
    explicit DevStore(const std::string& path);
    ~DevStore();
    DevStore(const DevStore&) = delete;
    DevStore& operator=(const DevStore&) = delete;

    void AddPicture(const PictureRow& row);
    std::vector<PictureRow> Page(std::int32_t list, std::int64_t start, std::int64_t length);
    std::optional<PictureRow> PictureByName(const std::string& name);

    void CreateSession(const std::string& token, const std::string& package);
    SessionState Session(const std::string& token);
    void DeleteSession(const std::string& token);
    void BindAccount(const std::string& token, const std::string& account);
    void Unbind(const std::string& token);
    // Whose progress a session reads and writes: its bound account, else the session itself.
    std::string Owner(const std::string& token);

    void SaveProgress(const std::string& owner, const std::string& json);
    std::optional<std::string> LoadProgress(const std::string& owner);

    void AddReport(const std::string& kind, const std::string& token, const std::string& body);
    std::vector<std::string> Reports(const std::string& kind);

    void IssueUploadToken(const std::string& token, std::int64_t expires);
    bool UploadTokenValid(const std::string& token, std::int64_t now);
    void SaveUpload(const std::string& name, const std::string& data);
    std::optional<std::string> LoadUpload(const std::string& name);

private:
    void Exec(const char* sql);
    sqlite3* _db = nullptr;
    std::mutex _mutex;
};

}  // namespace devserver
