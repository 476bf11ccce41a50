// The game binary, started headless with the automation agent on a free port, and driven through its socket.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The whole file, or empty.
std::string ReadAll(const std::string& path);
// The active object of an agent `tree` reply whose path ends in `end`, or null.
nlohmann::json Find(const nlohmann::json& tree, const std::string& end);

class GameProcess {
public:
    // The child's standard error (its log), in the data folder.
    static constexpr const char* LogFile = "game-stderr.log";
    // `extraEnv` entries are NAME=VALUE pairs set in the child only.
    GameProcess(const std::string& dataDir, std::vector<std::string> extraArgs = {},
                std::vector<std::string> extraEnv = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return _pid > 0; }
    // Reads stdout until the agent names its port, then connects; false with a reason.
    bool Connect(std::string& error);
    nlohmann::json Send(const nlohmann::json& cmd);
    // Sends quit and waits for the exit status (-1 when it does not end in time).
    int Quit();
    // Sends a command and leaves its reply unread: the game is busy with it when the next call comes.
    bool Post(const nlohmann::json& cmd);
    // SIGKILL, then reaps the child; true when it died of that signal (not before, of something else).
    bool Kill();

private:
    int Wait();

    int _pid = -1;
    int _out = -1;
    int _sock = -1;
    std::string _outBuffer, _sockBuffer;
};
