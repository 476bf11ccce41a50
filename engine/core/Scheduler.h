// engine/core/Scheduler.h: routines and delayed actions, due by scaled or unscaled time, frame or predicate.
// Timed items sit in heaps, so a frame's cost follows the items that fall due, not the ones still waiting.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

enum class TimeKind;
using DelayId = std::uint64_t;

class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : _clock(clock) {}
    ~Scheduler();

    RoutineId Start(Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const { return _routines.count(id) != 0; }

    DelayId Delay(double seconds, TimeKind kind, std::function<void()> action,
                  std::weak_ptr<LifeToken> owner);
    void Cancel(DelayId id);
    bool IsPending(DelayId id) const { return _delays.count(id) != 0; }

    // Runs timed, predicate and next-frame work that is due now. Work that falls due while this runs waits
    // for the next frame.
    void RunDue();
    void RunEndOfFrame();
    void Clear();

    std::size_t PendingDelays() const { return _delays.size(); }
    std::size_t RunningRoutines() const { return _routines.size(); }

    void Register(detail::RoutineSlot* slot);  // called by the awaitables

private:
    struct Timed {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        bool routine;
        bool operator>(const Timed& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using Heap = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;
    struct RoutineEntry {
        detail::RoutineSlot slot;
        Routine::Handle top;
    };
    struct DelayEntry {
        std::function<void()> action;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
    };

    void Resume(RoutineId id);
    void TakeDue(Heap& heap, double now, std::uint64_t seqLimit);
    void Push(Heap& heap, double due, std::uint64_t id, bool routine);

    // Frame times are sums of 1/60 s; an item due "now" must not miss its frame by a rounding error.
    static constexpr double TimeEpsilon = 1e-9;
    const Clock& _clock;
    std::uint64_t _nextId = 1;
    std::uint64_t _seq = 0;
    Heap _scaled, _unscaled;
    std::unordered_map<RoutineId, std::unique_ptr<RoutineEntry>> _routines;
    std::unordered_map<DelayId, DelayEntry> _delays;
    std::vector<RoutineId> _until, _nextFrame, _endOfFrame;
    std::vector<Timed> _batch;        // reused from frame to frame
    std::vector<RoutineId> _idBatch;  // reused from frame to frame
};

}  // namespace engine
