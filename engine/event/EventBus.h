// engine/event/EventBus.h: the typed event bus. Main thread only.
//
// Send runs the listeners of the message's type synchronously over a snapshot, so a listener may subscribe,
// unsubscribe or send during a dispatch; one unsubscribed during a dispatch is not called after that.
// A subscription made with an owner ends when the owner is destroyed.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

using SubscriptionId = std::uint64_t;

class EventBus {
public:
    static EventBus& Global();

    template <class E>
    SubscriptionId Subscribe(std::function<void(const E&)> fn, std::weak_ptr<LifeToken> owner = {}) {
        bool hasOwner = !owner.expired();
        return Add(
            typeid(E), [fn = std::move(fn)](const void* e) { fn(*static_cast<const E*>(e)); },
            std::move(owner), hasOwner);
    }
    // Tied to an object or component: ends when it is destroyed.
    template <class E, class Owner>
    SubscriptionId Subscribe(const Owner* owner, std::function<void(const E&)> fn) {
        return Subscribe<E>(std::move(fn), owner->LifeOf());
    }
    void Unsubscribe(SubscriptionId id);

    template <class E>
    void Send(const E& e) {
        Dispatch(typeid(E), &e);
    }
    template <class E>
    std::size_t ListenerCount() {
        return Count(typeid(E));
    }
    void Clear();

private:
    struct Listener {
        SubscriptionId id;
        std::function<void(const void*)> fn;
        std::weak_ptr<LifeToken> owner;
        bool hasOwner;
        bool active = true;
    };
    SubscriptionId Add(std::type_index type, std::function<void(const void*)> fn,
                       std::weak_ptr<LifeToken> owner, bool hasOwner);
    void Dispatch(std::type_index type, const void* e);
    std::size_t Count(std::type_index type);

    std::unordered_map<std::type_index, std::vector<std::shared_ptr<Listener>>> _listeners;
    std::unordered_map<SubscriptionId, std::type_index> _byId;
    SubscriptionId _nextId = 1;
};

// Unsubscribes when it goes out of scope.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(SubscriptionId id) : _id(id) {}
    Subscription(Subscription&& o) noexcept : _id(o._id) { o._id = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _id = o._id;
            o._id = 0;
        }
        return *this;
    }
    ~Subscription() { Reset(); }
    void Reset() {
        if (_id) EventBus::Global().Unsubscribe(_id);
        _id = 0;
    }

private:
    SubscriptionId _id = 0;
};

}  // namespace engine
