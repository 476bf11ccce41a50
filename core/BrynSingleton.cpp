/*
 * Keeps one mutex-guarded list of reset callbacks, which ResetAll empties and runs.
 */
#include "core/BrynSingleton.h"

std::vector<std::function<void()>>& SingletonRegistry::Resets() {
    static auto* resets = new std::vector<std::function<void()>>();
    return *resets;
}

std::mutex& SingletonRegistry::Mutex() {
    static auto* m = new std::mutex();
    return *m;
}

void SingletonRegistry::Add(std::function<void()> reset) {
    std::lock_guard lock(Mutex());
    Resets().push_back(std::move(reset));
}

void SingletonRegistry::ResetAll() {
    std::vector<std::function<void()>> resets;
    {
        std::lock_guard lock(Mutex());
        // Taken out under the lock but run after it is released: a callback that reached Add would
        // otherwise block on this non-recursive mutex.
        resets.swap(Resets());
    }
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}
