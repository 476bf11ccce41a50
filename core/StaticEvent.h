// core/StaticEvent.h: a list of subscribers called in order of subscription. Subscribing and unsubscribing
// are safe from any thread; a raise calls the subscribers present when it began.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

template <class... Args>
class StaticEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Fn = void (*)(Args...);

    // A plain function subscribes under its own address, so that it can be removed by it, once per Remove;
    // anything else is removed by the id returned.
    template <class F>
    std::uint64_t Add(F&& f) {
        if constexpr (std::is_convertible_v<F, Fn>) {
            Fn fn = f;
            return Insert(Handler(fn), reinterpret_cast<const void*>(fn));
        } else {
            return Insert(Handler(std::forward<F>(f)), nullptr);
        }
    }
    void Remove(std::uint64_t id) {
        std::lock_guard lock(_mutex);
        std::erase_if(_subscribers, [id](const Entry& e) { return e.id == id; });
    }
    void Remove(Fn fn) {
        std::lock_guard lock(_mutex);
        auto key = reinterpret_cast<const void*>(fn);
        for (auto it = _subscribers.rbegin(); it != _subscribers.rend(); ++it)
            if (it->key == key) {
                _subscribers.erase(std::next(it).base());
                return;
            }
    }
    bool HasSubscribers() const {
        std::lock_guard lock(_mutex);
        return !_subscribers.empty();
    }
    // No subscribers: the event is dropped.
    void Raise(Args... args) const {
        std::vector<Entry> snapshot;
        {
            std::lock_guard lock(_mutex);
            snapshot = _subscribers;
        }
        for (auto& e : snapshot) e.handler(args...);
    }
    void Clear() {
        std::lock_guard lock(_mutex);
        _subscribers.clear();
    }

private:
    struct Entry {
        std::uint64_t id;
        const void* key;
        Handler handler;
    };
    std::uint64_t Insert(Handler handler, const void* key) {
        std::lock_guard lock(_mutex);
        std::uint64_t id = ++_next;
        _subscribers.push_back({id, key, std::move(handler)});
        return id;
    }
    mutable std::mutex _mutex;
    std::vector<Entry> _subscribers;
    std::uint64_t _next = 0;
};
