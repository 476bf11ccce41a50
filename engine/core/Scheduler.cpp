/*
 * Runs coroutines and delayed actions for the frame loop. Start stores a routine and resumes it;
 * when it awaits, Arm writes the wait into the routine's slot and Register queues its id in a heap
 * or list. RunDue and RunEndOfFrame look each queued id up again and resume a routine only if its
 * slot still shows the matching wait. Queues hold ids, not pointers, so Stop and Cancel just erase
 * the map entry and leave the queued id to be skipped later.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Scheduler* g_registering = nullptr;  // the scheduler whose routine is being resumed or started
}

void detail::RegisterWait(RoutineSlot* slot) {
    // Resume sets g_registering, so a wait returns to the scheduler running the routine even if
    // that is not the current world's.
    if (g_registering) {
        g_registering->Register(slot);
    } else {
        World::Current().GetScheduler().Register(slot);
    }
}

// After the log entry the coroutine goes on to its final suspend, so a failed routine ends like a
// finished one and a routine awaiting it resumes.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Logger::Write(LogType::Exception, std::string("routine failed: ") + e.what());
    } catch (...) {
        Logger::Write(LogType::Exception, "routine failed with an unknown exception");
    }
}

void WaitSeconds::Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const {
    slot->wait = detail::WaitKind::Seconds;
    slot->due = World::Current().Time().time + seconds;
    slot->leaf = h;
    detail::RegisterWait(slot);
}
void WaitSecondsRealtime::Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const {
    slot->wait = detail::WaitKind::SecondsUnscaled;
    slot->due = World::Current().Time().unscaledTime + seconds;
    slot->leaf = h;
    detail::RegisterWait(slot);
}
void WaitUntil::Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) {
    slot->wait = detail::WaitKind::Until;
    slot->predicate = std::move(predicate);
    slot->leaf = h;
    detail::RegisterWait(slot);
}
void NextFrame::Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const {
    slot->wait = detail::WaitKind::NextFrame;
    // RunDue resumes the routine only once frameCount exceeds this value: armed in frame 7, it
    // runs in frame 8.
    slot->frame = World::Current().Time().frameCount;
    slot->leaf = h;
    detail::RegisterWait(slot);
}
void EndOfFrame::Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const {
    slot->wait = detail::WaitKind::EndOfFrame;
    slot->leaf = h;
    detail::RegisterWait(slot);
}

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    // Destroying a frame can run destructors that cancel other work; take the maps out first.
    auto routines = std::move(_routines);
    _routines.clear();
    for (auto& [id, entry] : routines)
        if (entry->top) entry->top.destroy();
    routines.clear();
    _delays.clear();
    _scaled = Heap();
    _unscaled = Heap();
    _until.clear();
    _nextFrame.clear();
    _endOfFrame.clear();
}

RoutineId Scheduler::Start(Routine routine) {
    // Ids start at 1, so 0 tells the caller that nothing is left running: the routine was empty or
    // finished, or it ended during its first run below.
    if (routine.Done()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    RoutineId id = _nextId++;
    entry->slot.id = id;
    entry->top = routine.Release();
    // Promises keep this pointer, so the slot's address must stay fixed; the unique_ptr keeps it
    // still when the map rehashes.
    entry->top.promise().slot = &entry->slot;
    entry->slot.leaf = entry->top;
    _routines.emplace(id, std::move(entry));
    Resume(id);
    return _routines.count(id) ? id : 0;
}

void Scheduler::Stop(RoutineId id) {
    auto it = _routines.find(id);
    if (it == _routines.end()) return;
    // The entry leaves the map before its frame is destroyed, so a destructor in the frame that
    // calls Stop with this id finds nothing.
    auto entry = std::move(it->second);
    _routines.erase(it);
    if (entry->top) entry->top.destroy();
}

void Scheduler::Register(detail::RoutineSlot* slot) {
    switch (slot->wait) {
        case detail::WaitKind::Seconds:
            Push(_scaled, slot->due, slot->id, true);
            break;
        case detail::WaitKind::SecondsUnscaled:
            Push(_unscaled, slot->due, slot->id, true);
            break;
        case detail::WaitKind::Until:
            _until.push_back(slot->id);
            break;
        case detail::WaitKind::NextFrame:
            _nextFrame.push_back(slot->id);
            break;
        case detail::WaitKind::EndOfFrame:
            _endOfFrame.push_back(slot->id);
            break;
        case detail::WaitKind::None:
            break;
    }
}

void Scheduler::Resume(RoutineId id) {
    auto it = _routines.find(id);
    if (it == _routines.end()) return;
    RoutineEntry* entry = it->second.get();
    // Cleared before the run, so that a wait found in the slot afterwards was armed by this run.
    entry->slot.wait = detail::WaitKind::None;
    entry->slot.predicate = nullptr;
    Scheduler* previous = g_registering;
    g_registering = this;
    entry->slot.leaf.resume();
    g_registering = previous;
    // The routine may have stopped itself or its owner while it ran.
    it = _routines.find(id);
    // This tests top, not leaf: an awaited routine that ends hands control back to its caller, and
    // only the end of the outermost one finishes the entry.
    if (it != _routines.end() && it->second->top.done()) Stop(id);
}

DelayId Scheduler::Delay(double seconds, TimeKind kind, std::function<void()> action,
                         std::weak_ptr<LifeToken> owner) {
    DelayId id = _nextId++;
    // An empty weak_ptr reads as expired, just like one whose owner has died. The flag lets RunDue
    // still run actions that were given no owner.
    bool hasOwner = !owner.expired();
    _delays.emplace(id, DelayEntry{std::move(action), std::move(owner), hasOwner});
    if (kind == TimeKind::Scaled)
        Push(_scaled, _clock.time + seconds, id, false);
    else
        Push(_unscaled, _clock.unscaledTime + seconds, id, false);
    return id;
}

void Scheduler::Cancel(DelayId id) {
    _delays.erase(id);
}

void Scheduler::Push(Heap& heap, double due, std::uint64_t id, bool routine) {
    heap.push(Timed{due, _seq++, id, routine});
}

void Scheduler::TakeDue(Heap& heap, double now, std::uint64_t seqLimit) {
    // The tolerance takes an item due at 1.0 when now is 0.9999999995.
    while (!heap.empty() && heap.top().due <= now + TimeEpsilon && heap.top().seq < seqLimit) {
        _batch.push_back(heap.top());
        heap.pop();
    }
}

void Scheduler::RunDue() {
    // The batch is gathered before any of it runs, so an action that adds a zero delay gets it in
    // the next call instead of looping within this one.
    const std::uint64_t seqLimit = _seq;
    _batch.clear();
    TakeDue(_scaled, _clock.time, seqLimit);
    TakeDue(_unscaled, _clock.unscaledTime, seqLimit);
    for (std::size_t i = 0; i < _batch.size(); ++i) {
        Timed t = _batch[i];
        if (t.routine) {
            auto it = _routines.find(t.id);
            // A stale heap entry: the routine was stopped or has moved on to another wait.
            if (it == _routines.end()) continue;
            auto w = it->second->slot.wait;
            if (w != detail::WaitKind::Seconds && w != detail::WaitKind::SecondsUnscaled) continue;
            Resume(t.id);
        } else {
            auto it = _delays.find(t.id);
            if (it == _delays.end()) continue;
            // Moved out and erased before the call, because the action may change _delays and
            // invalidate the iterator. IsPending is already false for this id while the action
            // runs.
            DelayEntry entry = std::move(it->second);
            _delays.erase(it);
            if (entry.hasOwner && entry.owner.expired()) continue;
            try {
                entry.action();
            } catch (const std::exception& e) {
                Logger::Write(LogType::Exception, std::string("delayed action failed: ") + e.what());
            }
        }
    }
    _batch.clear();

    _idBatch.clear();
    // Ids that are not ready return to the emptied _until, beside waits armed by routines resumed
    // in this loop; both are polled at the next call.
    std::swap(_idBatch, _until);
    for (RoutineId id : _idBatch) {
        auto it = _routines.find(id);
        if (it == _routines.end() || it->second->slot.wait != detail::WaitKind::Until) continue;
        bool ready = false;
        try {
            ready = it->second->slot.predicate();
        } catch (const std::exception& e) {
            Logger::Write(LogType::Exception, std::string("routine predicate failed: ") + e.what());
            Stop(id);
            continue;
        }
        if (ready)
            Resume(id);
        else
            _until.push_back(id);
    }

    _idBatch.clear();
    std::vector<RoutineId> keep;
    std::swap(_idBatch, _nextFrame);
    for (RoutineId id : _idBatch) {
        auto it = _routines.find(id);
        if (it == _routines.end() || it->second->slot.wait != detail::WaitKind::NextFrame) continue;
        if (it->second->slot.frame < _clock.frameCount)
            Resume(id);
        else
            keep.push_back(id);
    }
    // The kept ids were armed before those added during the loop, so they go in front to preserve
    // the order.
    _nextFrame.insert(_nextFrame.begin(), keep.begin(), keep.end());
    _idBatch.clear();
}

void Scheduler::RunEndOfFrame() {
    _idBatch.clear();
    // A routine that awaits EndOfFrame again lands in the emptied list and waits for the next
    // call, so the loop below stays finite.
    std::swap(_idBatch, _endOfFrame);
    for (RoutineId id : _idBatch) {
        auto it = _routines.find(id);
        if (it == _routines.end() || it->second->slot.wait != detail::WaitKind::EndOfFrame) continue;
        Resume(id);
    }
    _idBatch.clear();
}

}  // namespace engine
