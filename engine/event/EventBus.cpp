/*
 * Keeps a list of listeners per message type and calls them in order of subscription when a
 * message is sent. _byId maps an id to its type, so Unsubscribe goes straight to the right list.
 * Dispatch walks a copy of the shared listener records, which is why removal also clears active:
 * the copy sees the flag, not the erase.
 */
#include "engine/event/EventBus.h"

#include "engine/core/Log.h"

namespace engine {

EventBus& EventBus::Global() {
    static EventBus* bus = new EventBus();  // never destroyed at exit
    return *bus;
}

SubscriptionId EventBus::Add(std::type_index type, std::function<void(const void*)> fn,
                             std::weak_ptr<LifeToken> owner, bool hasOwner) {
    SubscriptionId id = _nextId++;
    _listeners[type].push_back(
        std::make_shared<Listener>(Listener{id, std::move(fn), std::move(owner), hasOwner}));
    _byId.emplace(id, type);
    return id;
}

void EventBus::Unsubscribe(SubscriptionId id) {
    auto it = _byId.find(id);
    if (it == _byId.end()) return;
    auto& list = _listeners[it->second];
    for (auto& l : list)
        if (l->id == id) l->active = false;
    std::erase_if(list, [id](const auto& l) { return l->id == id; });
    _byId.erase(it);
}

void EventBus::Dispatch(std::type_index type, const void* e) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return;
    // Listeners whose owner is gone are dropped before the snapshot.
    std::erase_if(it->second, [this](const auto& l) {
        if (l->hasOwner && l->owner.expired()) {
            l->active = false;
            _byId.erase(l->id);
            return true;
        }
        return false;
    });
    // The copy holds shared_ptrs, so a listener that unsubscribes itself keeps its closure alive
    // until the call returns.
    auto snapshot = it->second;
    for (auto& l : snapshot) {
        // Checked again here: an earlier listener may have unsubscribed this one or destroyed its
        // owner.
        if (!l->active || (l->hasOwner && l->owner.expired())) continue;
        l->fn(e);
    }
}

std::size_t EventBus::Count(std::type_index type) {
    auto it = _listeners.find(type);
    if (it == _listeners.end()) return 0;
    std::size_t n = 0;
    for (auto& l : it->second)
        if (l->active && !(l->hasOwner && l->owner.expired())) ++n;
    return n;
}

// Clearing active also stops a dispatch in progress.
void EventBus::Clear() {
    for (auto& [t, list] : _listeners)
        for (auto& l : list) l->active = false;
    _listeners.clear();
    _byId.clear();
}

}  // namespace engine
