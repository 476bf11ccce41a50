// Helpers for tests of asynchronous network calls: a callback catcher that a test waits on (bounded), and
// a collector of log lines written on any thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogLines.h"
#include "engine/core/Log.h"

template <class V>
class Catch {
public:
    // The callback to hand to the code under test; it records the value and the calling thread.
    std::function<void(V)> Callback() {
        return [this](V value) {
            std::lock_guard lock(_mutex);
            _values.push_back(std::move(value));
            _thread = std::this_thread::get_id();
            _wake.notify_all();
        };
    }
    // Waits for the first value; none after `seconds`.
    std::optional<V> Wait(double seconds = 5) {
        std::unique_lock lock(_mutex);
        if (!_wake.wait_for(lock, std::chrono::duration<double>(seconds),
                            [this] { return !_values.empty(); })) {
            return std::nullopt;
        }
        return _values.front();
    }
    // Waits while `pump` runs between checks (for answers that come through the main-thread queue).
    std::optional<V> WaitPumping(const std::function<void()>& pump, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            pump();
            std::unique_lock lock(_mutex);
            if (_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return !_values.empty(); })) {
                return _values.front();
            }
        }
        return std::nullopt;
    }
    std::size_t Calls() const {
        std::lock_guard lock(_mutex);
        return _values.size();
    }
    std::thread::id Thread() const {
        std::lock_guard lock(_mutex);
        return _thread;
    }

private:
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<V> _values;
    std::thread::id _thread;
};
