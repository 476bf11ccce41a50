// devserver/DevServer.h: a local backend that speaks the game's REST protocol (sessions, accounts and
// progress, puzzle lists and their pictures, reports, feedback and the file service) on 127.0.0.1.
// Tests can script any path to wait, fail with a status or answer a given body (POST /__devserver/script),
// replace the remote-config document (POST /__devserver/remote-config) and read the activity, referrer and
// analytics reports that arrived (GET /__devserver/reports?kind=...), queue push messages for a
// registration token (POST /__devserver/push) that the game's poll (GET /push/poll?token=...) takes, and have
// claims signed with the providers' key (POST /__devserver/sign). The sign-in providers are DevProviders'.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevProviders.h"
#include "devserver/DevStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

struct DevServerOptions {
    int Port = 0;  // 0: any free port
    std::string PicturesDir;
    std::string DatabasePath = ":memory:";
    std::string PackageName;  // the package whose registrations are accepted; any when empty
    std::string Md5Key;       // request-signing key (feedback and upload signatures)
    std::string FileKey;      // file-service key (upload-token signature); token requests refused when empty
    std::int64_t MaxUploadBytes = 5 * 1024 * 1024;
    std::string RemoteConfig;  // the remote-config document (a JSON object); none served when empty
    // The sign-in providers' client ids ("Google", "Facebook", "Apple"): the audience their tokens carry.
    std::map<std::string, std::string> SignInClients;
};

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; returns the port.
    int Start();
    void Stop();
    // Serves on the calling thread until Stop.
    void Run();
    int Port() const { return _port; }
    std::string Base() const;
    DevStore& Store() { return *_store; }

    // Seeds both lists from the pictures folder (.jpg, .jpeg, .png, in name order); returns how many.
    int SeedPictures(const std::string& dir);

private:
    struct Scripted {
        std::string Method;  // empty: any
        int Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
        int DelayMs = 0;
        int Times = 1;  // 0: until replaced
    };

    void Routes();
    bool Answered(const httplib::Request& req, httplib::Response& res);
    // The session of the request, or false with 400, 403 or 410 already set on `res`.
    bool Authorize(const httplib::Request& req, httplib::Response& res, std::string& token);
    void Record(const httplib::Request& req);
    void Wait(int ms);

    DevServerOptions _options;
    std::unique_ptr<DevStore> _store;
    std::unique_ptr<DevProviders> _providers;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = 0;
    std::mutex _mutex;
    std::condition_variable _stopping;
    bool _stopped = false;
    std::map<std::string, std::vector<Scripted>> _script;
    // What each request looked like: method, path and which session headers it had (never their values).
    std::vector<std::string> _log;
    std::int64_t _nextDevice = 1;
    std::string _remoteConfig;
    // Push messages not yet polled, by registration token.
    std::map<std::string, std::vector<nlohmann::json>> _pushes;
};

}  // namespace devserver
