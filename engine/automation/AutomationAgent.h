// engine/automation/AutomationAgent.h: drives a test build from outside over a loopback TCP socket.
//
// One JSON object per line in, one JSON reply per line out, in order. Every reply has "ok"; a failure
// has "error". Screen coordinates are the engine's: pixels, origin bottom-left.
// clang-format off
//   {"cmd":"tree"}          -> {"ok":true,"objects":[{name, path, active, activeSelf, rect:[x,y,w,h],
//                               text?, sprite?, components:{Type:{...}}}]}
//   {"cmd":"tap","path":"Canvas/BtnOk"} or {"cmd":"tap","x":540,"y":960}
//                              (replies once the release is handled)
//   {"cmd":"drag","from":"Path" or [x,y],"to":[x,y],"seconds":0.3}
//                              (replies once the release is handled)
//   {"cmd":"key","key":"A"}  (pressed in one frame, released in the next)
//   {"cmd":"focus","focus":false}
//   {"cmd":"wait","seconds":1.5}   (replies once that much game time has passed)
//   {"cmd":"screenshot","file":"shot.png"}  -> {"ok":true,"file":"<absolute path>"}
//   {"cmd":"quit"}
// clang-format on
// Screenshot files are plain names written into the screenshot folder, never paths chosen by the peer.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class World;

class AutomationAgent : public Component {
public:
    using Reply = std::function<void(const nlohmann::json&)>;
    using ScreenshotHandler = std::function<bool(const std::string& path, std::string& error)>;

    ~AutomationAgent() override;

    // The port to listen on while enabled: 0 takes a free one, -1 (the default) does not listen.
    void SetPort(int port) { _wantedPort = port; }
    // The port taken, or 0 while not listening.
    int Port() const { return _port.load(); }
    void SetScreenshotHandler(ScreenshotHandler handler) { _screenshot = std::move(handler); }
    void SetScreenshotFolder(std::string folder) { _folder = std::move(folder); }
    // A wait, tap, drag or key is in progress: a headless loop may run frames without pacing meanwhile.
    bool Busy() const { return !_pending.empty(); }

    // Main thread: runs one command; `reply` is called once, now or in a later frame.
    void Execute(const std::string& line, Reply reply);
    // Main thread: forgets the commands still waiting (their client is gone), so their waits end now.
    void DropPending() { _pending.clear(); }
    // The longest wait or drag a command may ask for, in game seconds.
    static constexpr double MaxSeconds = 3600;
    // Every object of the world, depth first from the roots.
    static nlohmann::json Tree(const World& world);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Pending {
        std::function<bool()> done;  // checked every frame
        Reply reply;
    };
    void Listen();
    void Serve(int client, World* world, engine::Handle<AutomationAgent> self);
    void Stop();

    int _wantedPort = -1;
    std::atomic<int> _port{0};
    std::string _folder;
    ScreenshotHandler _screenshot;
    std::deque<Pending> _pending;

    // The network side.
    struct Shared {
        std::mutex mutex;
        std::condition_variable cv;
        bool stopping = false;
        int listenFd = -1;
        int clientFd = -1;
    };
    std::shared_ptr<Shared> _shared;
    std::thread _thread;
};

}  // namespace engine
