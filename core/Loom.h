// core/Loom.h: the main-thread queue (posted from any thread, run once per frame in posting order) and the
// background runner that keeps at most eight actions running at once.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Object.h"

class Loom : public engine::Component {
public:
    static constexpr int maxThreads = 8;

    // The host component; made on first use on the main thread when none was placed in the scene.
    static Loom* Current();
    static void Initialize();

    // Safe from any thread, also before a host exists. A positive time waits that many seconds of game time.
    static void QueueOnMainThread(std::function<void()> action, float time = 0);
    // Runs the action on a pool thread. At most maxThreads run at once; further actions wait in order for a
    // free worker, and the caller never blocks. Exceptions are caught and logged.
    static void RunAsync(std::function<void()> action);

    static int RunningCount() { return numThreads.load(); }
    // Background actions started and not finished, waiting ones included.
    static int BackgroundCount() { return numPending.load(); }
    // Actions posted to the main thread and not yet run (delayed ones not counted).
    static std::size_t QueuedCount();
    // Tests: drops queued work and forgets the host.
    static void ResetForTests();

    struct DelayedQueueItem {
        double time;
        std::function<void()> action;
    };

protected:
    void Awake() override;
    void OnDisable() override;
    void Update() override;

private:
    static inline std::atomic<int> numThreads{0};
    static inline std::atomic<int> numPending{0};
    static inline Loom* _current = nullptr;
    static inline bool initialized = false;

    std::vector<std::function<void()>> _currentActions;
    std::vector<DelayedQueueItem> _currentDelayed;
};
