// engine/automation/AutomationAgent.h: drives a test build from outside over a loopback TCP socket.
//
// One JSON object per line in, one JSON reply per line out, in order. Every reply has "ok"; a failure
// has "error". Screen coordinates are the engine's: pixels, origin bottom-left.
// clang-format off
//   {"cmd":"tree"}          -> {"ok":true,"objects":[{name, path, active, activeSelf, rect:[x,y,w,h],
//                               hitPoint?:[x,y], text?, sprite?, components:{Type:{...}}}]}
//                              (hitPoint: a point inside the object's polygon hit area)
//   {"cmd":"tap","path":"Canvas/BtnOk"} or {"cmd":"tap","x":540,"y":960}
//                              (a path presses at its hit point when it has a polygon hit area)
//                              (replies once the release is handled)
//   {"cmd":"drag","from":"Path" or [x,y],"to":[x,y],"seconds":0.3}
//                              (replies once the release is handled)
//   {"cmd":"press","path":"Canvas/Tile"} or {"cmd":"press","x":540,"y":960}
//                              (presses and holds: a screenshot may be taken in the middle of a drag;
//                              replies once the press is handled)
//   {"cmd":"move","to":"Path" or [x,y],"seconds":0.3}
//                              (moves the held pointer there over that much real time; replies once the last
//                              position is handled)
//   {"cmd":"release"}        (lets the held pointer go where it is; replies once the release is handled)
//                              (tap and drag fail while the pointer is held, press while it is, move and
//                              release while it is not; a client that goes away lets a held pointer go)
//   {"cmd":"key","key":"A"}  (pressed in one frame, released in the next)
//   {"cmd":"text","text":"héllo"}  (typed into the focused text input in the next frame, as keyboard text)
//   {"cmd":"focus","focus":false}
//   {"cmd":"wait","seconds":1.5}   (replies once that much game time has passed)
//   {"cmd":"idle","seconds":20}    (runs frames until nothing is pending for two frames in a row: no posted
//                              work, no delayed call, no finite tween, no gesture and nothing the registered probes count;
//                              fails after that many real seconds, default 20, naming what is pending)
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
#include "engine/core/Types.h"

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

    // Work the `idle` command waits for (a queue, background jobs, requests): a name and how many are
    // pending now. Called on the main thread once per frame while an `idle` runs.
    using IdleProbe = std::function<std::size_t()>;
    static void AddIdleProbe(std::string name, IdleProbe probe);
    static void ClearIdleProbes();
    // What keeps the game from idling: name -> count, only non-zero ones.
    static nlohmann::json PendingWork();

    // Main thread: runs one command; `reply` is called once, now or in a later frame.
    void Execute(const std::string& line, Reply reply);
    // Main thread: forgets the commands still waiting (their client is gone), so their waits end now, and
    // lets a held pointer go.
    void DropPending();
    // Main thread: lets go of a pointer that `press` holds (its client is gone).
    void ReleaseHeld();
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
        std::function<nlohmann::json()> failure;  // when set and it gives an object, that is the reply
    };
    void Listen();
    void Serve(int client, World* world, engine::Handle<AutomationAgent> self);
    void Stop();

    int _wantedPort = -1;
    std::atomic<int> _port{0};
    std::string _folder;
    ScreenshotHandler _screenshot;
    std::deque<Pending> _pending;
    // The pointer `press` holds and where it last went.
    bool _held = false;
    Vector2 _heldAt;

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
