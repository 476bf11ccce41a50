// core/Util.h: general helpers of the game.
#pragma once
#include <atomic>
#include <functional>
#include <memory>

// Cancels a delayed call that has not run yet.
class CancellationTokenSource {
public:
    void Cancel() { _cancelled->store(true); }
    bool IsCancellationRequested() const { return _cancelled->load(); }
    std::shared_ptr<std::atomic<bool>> Token() const { return _cancelled; }

private:
    std::shared_ptr<std::atomic<bool>> _cancelled = std::make_shared<std::atomic<bool>>(false);
};

class Util {
public:
    // Runs callback on the main thread after `second` seconds of unscaled time (whole milliseconds, the
    // fraction dropped), from any calling thread; never before Delay returns.
    static CancellationTokenSource Delay(float second, std::function<void()> callback);
};

class ScheduleThread {
public:
    static CancellationTokenSource Delay(float second, std::function<void()> callback) {
        return Util::Delay(second, std::move(callback));
    }
};
