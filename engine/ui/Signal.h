// engine/ui/Signal.h: a list of listeners that widgets invoke (a click, a changed value).
#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Id = std::uint64_t;
    using Fn = std::function<void(Args...)>;

    Id AddListener(Fn fn) {
        Id id = _next++;
        _listeners.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(Id id) {
        std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    bool HasListeners() const { return !_listeners.empty(); }
    // Runs over a snapshot, so a listener may add or remove listeners (or destroy the widget's owner).
    void Invoke(Args... args) const {
        auto snapshot = _listeners;
        for (auto& l : snapshot) l.second(args...);
    }

private:
    std::vector<std::pair<Id, Fn>> _listeners;
    Id _next = 1;
};

}  // namespace engine
