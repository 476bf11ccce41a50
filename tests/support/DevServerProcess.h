// Runs the local backend (quilbex-devserver from the build folder) as a child process on a free loopback
// port, seeded from a folder of tiny picture files that it writes; stopped when the object goes.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class DevServerProcess {
public:
    struct Picture {
        std::string FileName;
        std::string Bytes;
    };
    // `extraArgs` go to the server as they are (for example "--file-key", "...").
    explicit DevServerProcess(std::vector<Picture> pictures = DefaultPictures(),
                              std::vector<std::string> extraArgs = {});
    ~DevServerProcess();
    DevServerProcess(const DevServerProcess&) = delete;
    DevServerProcess& operator=(const DevServerProcess&) = delete;

    static std::vector<Picture> DefaultPictures();
    static constexpr const char* FileKey = "0123456789abcdef";
    static constexpr const char* Md5Key = "test_Sign_Key_16";
    static constexpr const char* Package = "com.halvren.quilbex";
    // The sign-in clients the server's providers know.
    static constexpr const char* GoogleClient = "test-google.apps.invalid";
    static constexpr const char* FacebookClient = "test-facebook.invalid";
    static constexpr const char* AppleClient = "test-apple.invalid";

    int Port() const { return _port; }
    std::string Base() const;
    const std::string& PicturesDir() const { return _dir; }

    // Scripts the next answer(s) of a path: {"path", "method", "status", "body", "delayMs", "times"}.
    void Script(const nlohmann::json& answer) const;
    // The requests seen so far: [{"method", "path", "client", "session", "country"}].
    nlohmann::json Log() const;
    // The reports of one kind that arrived ("activity", "referrer", "thinkinganalytics", "extInfo").
    nlohmann::json Reports(const std::string& kind) const;
    // Queues a push message: {"token", "data", "notification" (optional)}.
    void QueuePush(const nlohmann::json& message) const;
    // A token signed with the providers' key over any claims (forged claims a test needs).
    std::string Sign(const nlohmann::json& claims) const;
    // The game's environment for signing in against this server as `identity`: every provider's endpoints and
    // client id, and the link opener that plays the browser.
    std::vector<std::string> SignInEnv(const std::string& identity) const;
    // Replaces the remote-config document it serves.
    void SetRemoteConfig(const nlohmann::json& document) const;

private:
    int _pid = -1;
    int _port = 0;
    std::string _dir;
};
