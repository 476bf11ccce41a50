// engine/core/World.h: the scene, the clock and the frame loop.
//
// One frame, in this order:
//   1. clock      the clock advances by the frame's time
//   2. input      Input hooks (the event system feeds pointer and keys)
//   3. start      Start of components that have not started yet
//   4. update     Update of every active and enabled component
//   5. routines   due routines and delayed actions
//   6. tweens     Tween hooks
//   7. late       LateUpdate of every active and enabled component
//   8. queue      work posted from other threads, in posting order
//   9. end        end-of-frame routines, then deferred destroy and scene changes
//  10. render     Render hooks
#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"

namespace engine {

enum class Phase { Input, Tweens, Render };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;

    // The process's world. Reset() tears it down (every OnDestroy runs) and makes a fresh one, for tests.
    static World& Current();
    static void Reset();
    bool IsMainThread() const { return std::this_thread::get_id() == _mainThread; }

    Object* CreateObject(std::string name, Object* parent = nullptr);
    std::vector<Object*> Roots() const;
    // A root-based slash path, e.g. "UIRoot/Panel/PanelGame".
    Object* Find(std::string_view path) const;
    // The first object anywhere with this name (roots first, then depth first).
    Object* FindByName(std::string_view name) const;

    // Destroy takes effect at the end of the frame; handles empty then.
    void Destroy(Object* object);
    void Destroy(Component* component);
    // Destroys at once; for tear-down outside the frame loop.
    void DestroyImmediate(Object* object);
    // Roots marked persistent survive LoadScene.
    void DontDestroyOnLoad(Object* object);
    // Destroys every root that is not persistent, at the end of the frame.
    void LoadScene(std::string name);
    const std::string& SceneName() const { return _sceneName; }

    Clock& Time() { return _clock; }
    const Clock& Time() const { return _clock; }
    Scheduler& GetScheduler() { return _scheduler; }

    // Runs one frame of `seconds` of real time.
    void RunFrame(double seconds);
    bool InFrame() const { return _inFrame; }

    using HookId = std::uint64_t;
    HookId AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(HookId id);

    // Thread-safe: runs `fn` on the main thread in the queue phase of the next frame (this frame's, when
    // posted before the phase). Exceptions are caught and logged, and the rest of the queue still runs.
    void Post(std::function<void()> fn);
    std::size_t PendingPosts() const;

    // Thread-safe: delivers `text` to the handler `method` of the object named `objectName` on the main
    // thread.
    void SendMessage(std::string objectName, std::string method, std::string text);
    // Main thread: delivers at once; false when no such object or handler exists.
    bool DeliverMessage(std::string_view objectName, std::string_view method, const std::string& text);

    // Application callbacks, forwarded to every active component.
    void NotifyFocus(bool focus);
    void NotifyPause(bool pause);
    // A quit is first what leaving the app is: a focus loss and a pause, where they have not happened yet.
    void NotifyQuit();
    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Bookkeeping used by Object and Component.
    void RegisterComponent(Component* c);
    void RequestStart(Component* c);

private:
    friend class Object;
    void RunPosted();
    void FlushDestroyed();
    void DestroyNow(Object* object);
    void DestroyNow(const std::vector<Handle<Object>>& objects);
    void CollectComponents(Object* o, std::vector<Component*>& out);
    template <class F>
    void ForEachActive(F&& f);

    Clock _clock;
    Scheduler _scheduler{_clock};
    std::vector<std::unique_ptr<Object>> _roots;
    std::vector<Component*> _components;  // live components, in order of creation
    std::vector<Handle<Component>> _toStart;
    std::vector<Handle<Object>> _destroyObjects;
    std::vector<Handle<Component>> _destroyComponents;
    bool _sceneChange = false;
    std::string _sceneName = "Main";
    struct Hook {
        HookId id;
        Phase phase;
        std::function<void()> fn;
    };
    std::vector<Hook> _hooks;
    HookId _nextHook = 1;
    mutable std::mutex _postMutex;
    std::vector<std::function<void()>> _posted, _running;
    std::thread::id _mainThread;
    bool _inFrame = false;
    bool _compactComponents = false;
    std::atomic<bool> _quitRequested{false};
    bool _focused = true;
    bool _paused = false;
};

}  // namespace engine
