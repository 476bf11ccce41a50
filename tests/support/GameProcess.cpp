/*
 * Runs the game as a child process and talks to it over two channels: a pipe with its standard
 * output and a loopback socket carrying one JSON value per line. The constructor starts the
 * binary, Connect learns the port from the pipe, and the sending methods need that connection.
 * ReadLine serves both channels, each with its own lasting buffer. Wait and Kill clear `_pid`
 * after reaping, so the destructor never signals a process id that is no longer the child's.
 */
#include "GameProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace {

constexpr int TimeoutMs = 60000;

// Hands out one line without its newline. Bytes read past it stay in `buffer` for the next call:
// "a\nb\nc" yields "a", then "b", and keeps "c" until its newline arrives. False on timeout, end
// of file or a read error.
bool ReadLine(int fd, std::string& buffer, std::string& line) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        if (auto nl = buffer.find('\n'); nl != std::string::npos) {
            line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return true;
        }
        // Measured against one deadline for the whole line, so bytes that trickle in cannot
        // stretch the wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

nlohmann::json Find(const nlohmann::json& tree, const std::string& end) {
    for (const auto& o : tree["objects"]) {
        std::string path = o.value("path", "");
        // The length check must come before the subtraction: the sizes are unsigned, so a path
        // shorter than `end` would wrap. The first match in tree order wins.
        if (o.value("active", false) && path.size() >= end.size() &&
            path.compare(path.size() - end.size(), end.size(), end) == 0)
            return o;
    }
    return nullptr;
}

// When the binary is missing, or the pipe or the fork fails, `_pid` stays -1 and Started() is
// false. Port 0 lets the system pick a free port.
GameProcess::GameProcess(const std::string& dataDir, std::vector<std::string> extraArgs,
                         std::vector<std::string> extraEnv) {
    std::string binary = std::string(QUILBEX_BINARY_DIR) + "/quilbex";
    if (!std::filesystem::exists(binary)) return;
    int out[2];
    if (::pipe(out) != 0) return;
    std::vector<std::string> args = {binary, "--headless", "--automation-port", "0", "--data-dir", dataDir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    _pid = ::fork();
    if (_pid == 0) {
        // A test that dies must not leave the child holding the test's output open (ctest would wait).
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(out[1], 1);
        // The log lines go to a file in the data folder, where a test can read them.
        int log = ::open((dataDir + "/" + LogFile).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (log >= 0) {
            ::dup2(log, 2);
            ::close(log);
        }
        ::close(out[0]);
        ::close(out[1]);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& e : extraEnv) {
            auto eq = e.find('=');
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // With the parent's copy of the write end closed, the child's exit reaches ReadLine as end of
    // file instead of a full timeout.
    _out = out[0];
}

GameProcess::~GameProcess() {
    if (_sock >= 0) ::close(_sock);
    if (_out >= 0) ::close(_out);
    if (_pid > 0) {
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
}

bool GameProcess::Connect(std::string& error) {
    std::string line;
    std::regex port(R"(listening on 127\.0\.0\.1:(\d+))");
    std::smatch m;
    while (ReadLine(_out, _outBuffer, line))
        if (std::regex_search(line, m, port)) {
            _sock = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<std::uint16_t>(std::stoi(m[1])));
            if (::connect(_sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return true;
            error = "connect failed";
            return false;
        }
    error = "the game never named its port";
    return false;
}

bool GameProcess::Post(const nlohmann::json& cmd) {
    std::string text = cmd.dump() + "\n";
    // MSG_NOSIGNAL turns a closed connection into a failed send; without it SIGPIPE would end the
    // test process.
    return ::send(_sock, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

nlohmann::json GameProcess::Send(const nlohmann::json& cmd) {
    if (!Post(cmd)) return {{"ok", false}, {"error", "send"}};
    std::string line;
    // Takes the next line on the socket, which is an older reply if a Post left one unread.
    if (!ReadLine(_sock, _sockBuffer, line)) return {{"ok", false}, {"error", "no reply"}};
    return nlohmann::json::parse(line, nullptr, false);
}

// Polls every 10 ms, up to 6000 times. Gives the exit code, 128 for a child ended by a signal, or
// -1 on timeout; `_pid` is then kept so that the destructor can still kill the child.
int GameProcess::Wait() {
    for (int i = 0; i < TimeoutMs / 10; ++i) {
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

bool GameProcess::Kill() {
    if (_pid <= 0) return false;
    ::kill(_pid, SIGKILL);
    int status = 0;
    pid_t reaped = ::waitpid(_pid, &status, 0);
    _pid = -1;
    // A child that had already crashed is reaped with the status of its own end, which makes this
    // false.
    return reaped > 0 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int GameProcess::Quit() {
    Send({{"cmd", "quit"}});
    return Wait();
}
