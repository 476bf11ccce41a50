// engine/core/Routine.h: routines are C++20 coroutines owned by an object or component and resumed by the
// frame loop.
//
//   engine::Routine Blink(Image* img) {
//       for (;;) { img->SetEnabled(!img->Enabled()); co_await engine::WaitSeconds{0.5}; }
//   }
//   component->StartRoutine(Blink(img));
//
// A routine runs at once up to its first wait; the frame loop resumes it when the wait is over. A routine may
// co_await another Routine, which runs to its end before the caller goes on. Destroying the owner destroys
// the routine's frame wherever it is suspended.
#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

namespace detail {
// What a suspended routine waits for; one per started routine, kept by the scheduler.
enum class WaitKind { None, Seconds, SecondsUnscaled, Until, NextFrame, EndOfFrame };
struct RoutineSlot {
    RoutineId id = 0;
    WaitKind wait = WaitKind::None;
    double due = 0;
    std::int64_t frame = 0;
    std::function<bool()> predicate;
    std::coroutine_handle<> leaf;  // the innermost routine, resumed when the wait ends
};
void RegisterWait(RoutineSlot* slot);
}  // namespace detail

class Routine {
public:
    struct promise_type {
        detail::RoutineSlot* slot = nullptr;
        std::coroutine_handle<> continuation;  // the routine that awaits this one
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    Routine(const Routine&) = delete;

    bool Done() const { return !_h || _h.done(); }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it inside the caller's slot.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) noexcept {
        _h.promise().slot = caller.promise().slot;
        _h.promise().continuation = caller;
        return _h;
    }
    void await_resume() const noexcept {}

private:
    Handle _h;
};

namespace detail {
template <class P>
RoutineSlot* SlotOf(std::coroutine_handle<P> h) {
    return h.promise().slot;
}
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this many seconds of scaled game time.
struct WaitSeconds : detail::WaitBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(detail::SlotOf(h), h);
    }
    void Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const;
};

// Waits this many seconds of unscaled time (time scale ignored).
struct WaitSecondsRealtime : detail::WaitBase {
    double seconds;
    explicit WaitSecondsRealtime(double s) : seconds(s) {}
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(detail::SlotOf(h), h);
    }
    void Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const;
};

// Waits until the predicate holds; it is checked once per frame, starting with the next frame.
// g++ 12 destroys a temporary closure of a co_await operand twice: when the predicate captures anything with
// a destructor (a shared_ptr, a handle), name the awaitable first (`WaitUntil w{...}; co_await w;`).
struct WaitUntil : detail::WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(detail::SlotOf(h), h);
    }
    void Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h);
};

// Resumes in the routine phase of the next frame.
struct NextFrame : detail::WaitBase {
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(detail::SlotOf(h), h);
    }
    void Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const;
};

// Resumes at the end of the current frame, after the main-thread queue and before deferred destroy.
struct EndOfFrame : detail::WaitBase {
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        Arm(detail::SlotOf(h), h);
    }
    void Arm(detail::RoutineSlot* slot, std::coroutine_handle<> h) const;
};

}  // namespace engine
