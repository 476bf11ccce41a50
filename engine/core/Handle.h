// engine/core/Handle.h: weak references to objects and components that empty when the target is destroyed.
#pragma once
#include <memory>

namespace engine {

// Every object and component carries a life token; a Handle watches it without keeping the target alive.
struct LifeToken {};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U>
    Handle(const Handle<U>& other) : _ptr(other.RawUnchecked()), _life(other.Life()) {}

    void Reset(T* target = nullptr) {
        _ptr = target;
        _life = target ? target->LifeOf() : std::weak_ptr<LifeToken>{};
    }
    // The target, or nullptr once it has been destroyed.
    T* Get() const { return _life.expired() ? nullptr : _ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

    T* RawUnchecked() const { return _ptr; }
    const std::weak_ptr<LifeToken>& Life() const { return _life; }

private:
    T* _ptr = nullptr;
    std::weak_ptr<LifeToken> _life;
};

}  // namespace engine
