// The game binary, headless with the agent on a free port: tree, taps by path and by position, a wait and
// a screenshot, all through the socket.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "engine/gfx/ImageCodec.h"
#include "engine/resources/Resources.h"

using nlohmann::json;

namespace {

// Starts the game binary as a child process, learns the automation port from its standard output,
// then trades one JSON command for one JSON reply per line over a loopback socket. Game owns the
// process, the pipe and the socket, and ReadLine serves both streams, with a separate buffer for
// what was read past a line. The order of calls is construct, Connect, Send as often as needed,
// then Wait for the exit status. One time-out bounds a line read and a wait for the exit.
constexpr int TimeoutMs = 30000;

// Reads one line from `fd` within the time-out; false at end of stream or on time-out.
bool ReadLine(int fd, std::string& buffer, std::string& line) {
    // The deadline is fixed once, so a peer that trickles bytes without a line feed cannot stretch
    // the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    for (;;) {
        // The buffer is searched before any read, since an earlier read may have brought several
        // lines. From "a\nb" this returns "a" and leaves "b" for the next call.
        if (auto nl = buffer.find('\n'); nl != std::string::npos) {
            line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            return true;
        }
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count());
        pollfd p{fd, POLLIN, 0};
        // A negative time-out would make poll wait forever, hence the check of `left` first. Poll
        // gives 0 on time-out and a negative number on error, and both end the read.
        if (left <= 0 || ::poll(&p, 1, left) <= 0) return false;
        char chunk[4096];
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // Zero is the end of the stream; a last piece without a line feed stays in the buffer and
        // is not returned.
        if (n <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

class Game {
public:
    explicit Game(const std::string& dataDir) {
        std::string binary = std::string(QUILBEX_BINARY_DIR) + "/quilbex";
        // Returning early leaves _pid at -1, which is what Started reports as false.
        if (!std::filesystem::exists(binary)) return;
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        // In the child, standard output becomes the pipe and the dummy SDL drivers remove the need
        // for a screen or sound device. The _exit is reached only if execl fails, and it leaves
        // without running the test program's own exit handlers.
        if (_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            ::execl(binary.c_str(), binary.c_str(), "--headless", "--automation-port", "0", "--test-scene",
                    "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent keeps the read end alone. With its write end closed, the stream can end once
        // the child's copy is gone.
        _out = out[0];
    }
    ~Game() {
        if (_sock >= 0) ::close(_sock);
        if (_out >= 0) ::close(_out);
        // A test that has already waited has _pid at -1 and skips this. Otherwise the game gets
        // the full time-out to end by itself, and is then killed and reaped so that no zombie
        // stays behind.
        if (_pid > 0 && Wait() < 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
    }
    bool Started() const { return _pid > 0; }

    // Reads stdout until the agent names its port, then connects.
    bool Connect(std::string& error) {
        std::string line;
        std::regex port(R"(listening on 127\.0\.0\.1:(\d+))");
        std::smatch m;
        // Lines printed before the port are read and dropped. The port has to be taken from the
        // output because the game was started with port 0.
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
    // Strictly one command, then one reply, so replies need no number to be matched. Failures of
    // the socket come back as an object with "ok" false, and callers can test the same field as
    // for a refusal by the game.
    json Send(const json& cmd) {
        // dump without an indent writes no raw line feed, as those inside strings are escaped, so
        // the added one marks the end of the command.
        std::string text = cmd.dump() + "\n";
        if (::send(_sock, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
            return {{"ok", false}, {"error", "send"}};
        std::string line;
        if (!ReadLine(_sock, _sockBuffer, line)) return {{"ok", false}, {"error", "no reply"}};
        return json::parse(line);
    }
    // The exit status once the process ends within the time-out, else -1.
    int Wait() {
        for (int i = 0; i < TimeoutMs / 10; ++i) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child still runs, and the loop sleeps 10
            // ms and asks again.
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // The process is reaped here and its number may be reused, so it is forgotten
                // before the destructor could wait for it or kill it.
                _pid = -1;
                // A process ended by a signal gives 128, which keeps it apart from the -1 of a
                // time-out.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }

private:
    pid_t _pid = -1;
    int _out = -1, _sock = -1;
    std::string _outBuffer, _sockBuffer;
};

// A missing object yields a text that can't equal "Taps: n", so the comparison in the test fails
// with a readable message.
std::string CountText(const json& tree) {
    for (const json& o : tree["objects"])
        if (o["path"] == "TestScene/TxtCount") return o.value("text", "");
    return "(no TxtCount)";
}

}  // namespace

TEST(AgentEndToEnd, TreeTapWaitAndScreenshotThroughTheSocket) {
    std::string dataDir = ::testing::TempDir() + "quilbex_e2e";
    // Leftovers of an earlier run would otherwise be the starting state of this one.
    std::filesystem::remove_all(dataDir);
    Game game(dataDir);
    ASSERT_TRUE(game.Started()) << "build the quilbex target first";
    std::string error;
    ASSERT_TRUE(game.Connect(error)) << error;

    json tree = game.Send({{"cmd", "tree"}});
    ASSERT_TRUE(tree["ok"]) << tree.dump();
    // Stays null if the loop finds no such path, which the assertion below relies on.
    json button;
    for (const json& o : tree["objects"])
        if (o["path"] == "TestScene/BtnTap") button = o;
    ASSERT_FALSE(button.is_null()) << "the test scene has its button";
    EXPECT_EQ(CountText(tree), "Taps: 0");

    EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"path", "TestScene/BtnTap"}})["ok"]);
    EXPECT_EQ(CountText(game.Send({{"cmd", "tree"}})), "Taps: 1");

    // The rectangle is x, y, width, height, so the tap goes to the middle: x 100 with width 200
    // gives 200.
    const json& r = button["rect"];
    float x = r[0].get<float>() + r[2].get<float>() / 2, y = r[1].get<float>() + r[3].get<float>() / 2;
    EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"x", x}, {"y", y}})["ok"]);
    EXPECT_TRUE(game.Send({{"cmd", "wait"}, {"seconds", 1.0}})["ok"]);
    EXPECT_EQ(CountText(game.Send({{"cmd", "tree"}})), "Taps: 2");

    json shot = game.Send({{"cmd", "screenshot"}, {"file", "e2e.png"}});
    ASSERT_TRUE(shot["ok"]) << shot.dump();
    std::string bytes;
    // The path comes from the reply, as the game decides where the bare name "e2e.png" ends up.
    ASSERT_TRUE(engine::Resources::ReadFile(shot["file"].get<std::string>(), bytes));
    engine::Bitmap png;
    ASSERT_TRUE(engine::ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                           png, error))
        << error;
    EXPECT_EQ(png.Width(), 1080);
    EXPECT_EQ(png.Height(), 1920);
    // The button's colour, beside its label, where the tree said the button is (screen y is up, rows go
    // down).
    engine::Color32 px =
        png.GetPixel(static_cast<int>(r[0].get<float>()) + 10, png.Height() - 1 - static_cast<int>(y));
    EXPECT_EQ(px, (engine::Color32{0xE0, 0x80, 0x20, 255}));

    EXPECT_FALSE(game.Send({{"cmd", "screenshot"}, {"file", "../outside.png"}})["ok"]);
    // The reply to quit still has to arrive before the process ends, and after that the exit
    // status must be 0.
    EXPECT_TRUE(game.Send({{"cmd", "quit"}})["ok"]);
    EXPECT_EQ(game.Wait(), 0);
}
