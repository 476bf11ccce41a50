/*
 * Carries work in both directions between threads. Actions posted from any thread wait in two
 * lists, each under its own lock, until the current host's Update drains them on its frame:
 * immediate ones first, then delayed ones that are due. Background actions take the other path,
 * from RunAsync into a queue served by detached workers, wrapped so that the counters and the
 * error log stay right when they throw.
 */
#include "core/Loom.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "core/BrynLog.h"
#include "engine/core/World.h"

namespace {

// The lists live outside the host so that workers can post before the host exists.
struct Queues {
    std::mutex actionsLock;
    std::vector<std::function<void()>> actions;
    std::mutex delayedLock;
    std::vector<Loom::DelayedQueueItem> delayed;
};
Queues& Q() {
    static auto* q = new Queues();  // never destroyed: workers may still post during exit
    return *q;
}

// Exactly maxThreads workers: the bound holds by construction, with no check-then-increment.
class Pool {
public:
    // A worker is started only when none is idle and fewer than 8 exist, so the pool grows with
    // demand: the first job makes one thread, and later ones reuse it whenever it waits.
    void Run(std::function<void()> job) {
        {
            std::lock_guard lock(_m);
            _jobs.push_back(std::move(job));
            if (_workers.size() < static_cast<std::size_t>(Loom::maxThreads) && _idle == 0) {
                _workers.emplace_back([this] { Work(); });
                _workers.back().detach();
            }
        }
        _cv.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_m);
                // Changes only under _m, so Run reads a settled count when it decides whether to
                // start a worker.
                ++_idle;
                _cv.wait(lock, [this] { return !_jobs.empty(); });
                --_idle;
                job = std::move(_jobs.front());
                _jobs.pop_front();
            }
            // Runs without the lock, so a long job holds up neither Run nor the other workers.
            job();
        }
    }
    std::mutex _m;
    std::condition_variable _cv;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _workers;
    int _idle = 0;
};
Pool& ThePool() {
    static auto* pool = new Pool();
    return *pool;
}

}  // namespace

// Off the main thread no host is made, so the result is null until one exists.
Loom* Loom::Current() {
    Initialize();
    return _current;
}

void Loom::Initialize() {
    if (_current || !engine::World::Current().IsMainThread()) return;
    initialized = true;
    auto* obj = engine::World::Current().CreateObject("Loom");
    engine::World::Current().DontDestroyOnLoad(obj);
    _current = obj->AddComponent<Loom>();
}

void Loom::Awake() {
    _current = this;
    initialized = true;
}

void Loom::OnDisable() {
    if (_current == this) _current = nullptr;
}

void Loom::ResetForTests() {
    {
        std::lock_guard lock(Q().actionsLock);
        Q().actions.clear();
    }
    {
        std::lock_guard lock(Q().delayedLock);
        Q().delayed.clear();
    }
    _current = nullptr;
    initialized = false;
}

void Loom::QueueOnMainThread(std::function<void()> action, float time) {
    // A negative time also goes to the delayed list, already due, and so runs at the next drain.
    if (time != 0) {
        double due = engine::World::Current().Time().time + time;
        std::lock_guard lock(Q().delayedLock);
        Q().delayed.push_back(DelayedQueueItem{due, std::move(action)});
        return;
    }
    std::lock_guard lock(Q().actionsLock);
    Q().actions.push_back(std::move(action));
}

void Loom::RunAsync(std::function<void()> action) {
    Initialize();
    ++numPending;
    ThePool().Run([action = std::move(action)] {
        ++numThreads;
        try {
            action();
        } catch (const std::exception& e) {
            BrynLog::StaticLogError("Loom", "background action failed: {0}", std::string(e.what()));
        } catch (...) {
            BrynLog::StaticLogError("Loom", "background action failed");
        }
        --numThreads;
        --numPending;
    });
}

std::size_t Loom::QueuedCount() {
    std::lock_guard lock(Q().actionsLock);
    return Q().actions.size();
}

void Loom::Update() {
    if (_current != this) return;  // a second host in the scene must not drain twice
    _currentActions.clear();
    {
        std::lock_guard lock(Q().actionsLock);
        // Swapping keeps the lock short and lets an action post again without deadlock; what it
        // posts without a delay waits for the next Update.
        _currentActions.swap(Q().actions);
    }
    for (auto& action : _currentActions) {
        try {
            action();
        } catch (const std::exception& e) {
            BrynLog::StaticLogError("Loom", "queued action failed: {0}", std::string(e.what()));
        } catch (...) {
            BrynLog::StaticLogError("Loom", "queued action failed");
        }
    }
    _currentActions.clear();

    double now = engine::World::Current().Time().time;
    _currentDelayed.clear();
    {
        std::lock_guard lock(Q().delayedLock);
        auto& delayed = Q().delayed;
        for (auto it = delayed.begin(); it != delayed.end();) {
            // Due items run in posting order, not by due time: at now = 6, one due at 5 and posted
            // before one due at 4 runs first. The small tolerance absorbs rounding in the sum of
            // time and delay.
            if (it->time <= now + 1e-9) {
                _currentDelayed.push_back(std::move(*it));
                it = delayed.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& item : _currentDelayed) {
        try {
            item.action();
        } catch (const std::exception& e) {
            BrynLog::StaticLogError("Loom", "delayed action failed: {0}", std::string(e.what()));
        }
    }
    _currentDelayed.clear();
}
