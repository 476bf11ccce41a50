/*
 * Implements the scene tree and the life of the components attached to it. A parent owns its
 * children and World owns the roots, so moving an object means moving its owning pointer between
 * lists. Changes of parent or active flag go through RefreshActive, which walks down the tree and
 * runs Awake, OnEnable and OnDisable where the effective state changes. Flags on the component
 * keep those calls paired, and Start is requested from World. Routines and delays run in World's
 * scheduler, with their ids remembered by the owner.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <mutex>
#include <nlohmann/json.hpp>
#include <typeindex>
#include <unordered_map>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Remembers an id its owner must cancel on destroy. Finished ids are pruned when the list has doubled since
// the last prune, so tracking stays amortised O(1) however many items are pending.
template <class Finished>
void TrackOwned(OwnedIds& owned, std::uint64_t id, Finished finished) {
    // With 16 ids held, the next call prunes; if 10 are still pending, the next prune waits until
    // 20 are held.
    if (owned.ids.size() >= owned.pruneAt) {
        std::erase_if(owned.ids, finished);
        owned.pruneAt = std::max<std::size_t>(16, owned.ids.size() * 2);
    }
    owned.ids.push_back(id);
}
}  // namespace

// ---- Component

std::uint32_t detail::ComponentTypeId(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint32_t> ids;
    std::lock_guard lock(mutex);
    // The size is read before the insertion, so the first class gets 0, the next 1, and a known
    // class keeps its id.
    auto [it, fresh] = ids.try_emplace(type, static_cast<std::uint32_t>(ids.size()));
    // Past the table's size a class is still found, by dynamic_cast.
    return it->second < MaxComponentTypes ? it->second : NoComponentType;
}

Component::Component() = default;
Component::~Component() = default;

RectTransform& Component::Transform() const {
    return _object->Transform();
}
const std::string& Component::Name() const {
    return _object->Name();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object && _object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // The new flag is already stored, so a component on an inactive object gets its OnEnable
    // later, from ActivateComponents.
    if (!_object || !_object->ActiveInHierarchy() || !_awoken || _destroyed) return;
    if (enabled && !_enabledCalled) {
        // Set before the callback, so that a SetEnabled(false) made inside OnEnable still runs the
        // matching OnDisable.
        _enabledCalled = true;
        OnEnable();
        if (!_started) World::Current().RequestStart(this);
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    auto id = World::Current().GetScheduler().Start(std::move(routine));
    if (id) {
        auto& s = World::Current().GetScheduler();
        TrackOwned(_routines, id, [&s](RoutineId r) { return !s.IsRunning(r); });
    }
    return id;
}

void Component::StopRoutine(RoutineId id) {
    World::Current().GetScheduler().Stop(id);
}

void Component::StopAllRoutines() {
    // The ids are moved to a local first, so the loop does not depend on the member list staying
    // unchanged while routines are stopped.
    auto ids = std::move(_routines.ids);
    _routines.ids.clear();
    for (auto id : ids) World::Current().GetScheduler().Stop(id);
}

DelayId Component::Delay(double seconds, std::function<void()> action, TimeKind kind) {
    auto& s = World::Current().GetScheduler();
    auto id = s.Delay(seconds, kind, std::move(action), _life);
    TrackOwned(_delays, id, [&s](DelayId d) { return !s.IsPending(d); });
    return id;
}

void Component::CancelDelay(DelayId id) {
    World::Current().GetScheduler().Cancel(id);
}

void Component::OnMessage(const std::string& method, std::function<void(const std::string&)> handler) {
    // A second handler for the same method name replaces the first.
    _messages[method] = std::move(handler);
}

std::string Component::TypeName() const {
    // typeid on the dereferenced object gives the most derived class, so subclasses need no
    // override for this.
    return SimpleTypeName(typeid(*this));
}

void Component::Inspect(nlohmann::json&) const {}

// ---- Object

Object::Object(std::string name) : _name(std::move(name)), _rect(this) {}

Object::~Object() {
    // Children go before components, and both are cleared here, while the rect, the life token and
    // the name still exist. Left to member order, the rect and the token would be destroyed first.
    _children.clear();
    _components.clear();
}

std::string Object::Path() const {
    if (!_parent) return _name;
    return _parent->Path() + "/" + _name;
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(_children.size());
    for (auto& c : _children) out.push_back(c.get());
    return out;
}

std::vector<Component*> Object::Components() const {
    std::vector<Component*> out;
    for (auto& c : _components)
        if (!c->_destroyed) out.push_back(c.get());
    return out;
}

Object* Object::CreateChild(std::string name) {
    return World::Current().CreateObject(std::move(name), this);
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // Walks from the new parent up to its root. Moving A under A/B/C visits C, B, then A, and is
    // refused, since it would cut the branch off in a loop that owns itself.
    for (Object* p = newParent; p; p = p->_parent)
        if (p == this) {
            Logger::Error("SetParent: '" + Path() + "' cannot become a child of its own descendant");
            return;
        }
    // Kept world placement is the RectTransform's business; remember where we are before moving.
    auto keep = worldPositionStays ? _rect.CaptureWorld() : RectTransform::WorldPlacement{};
    World& world = World::Current();
    std::unique_ptr<Object> self;
    auto& from = _parent ? _parent->_children : world._roots;
    auto it = std::find_if(from.begin(), from.end(), [this](auto& p) { return p.get() == this; });
    // Nothing has been changed yet, so an object that its list does not hold is left as it was.
    if (it == from.end()) return;
    // Ownership must leave the slot before the erase, or erasing it would destroy this object.
    self = std::move(*it);
    from.erase(it);
    _parent = newParent;
    auto& to = newParent ? newParent->_children : world._roots;
    to.push_back(std::move(self));
    if (worldPositionStays) _rect.RestoreWorld(keep);
    // Runs last, so callbacks see the new parent and placement. They fire only if the effective
    // active state differs under the new parent.
    RefreshActive(newParent ? newParent->_activeInHierarchy : true);
}

int Object::SiblingIndex() const {
    const auto& list = _parent ? _parent->_children : World::Current()._roots;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    auto& list = _parent ? _parent->_children : World::Current()._roots;
    int cur = SiblingIndex();
    if (cur < 0) return;
    // The index is the final position, counted after removal. In A B C D, moving B to 3 leaves A C
    // D and then gives A C D B.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == cur) return;
    auto self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

void Object::SetAsLastSibling() {
    // Any index past the end is clamped to the last place.
    SetSiblingIndex(1 << 30);
}
void Object::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

Object* Object::Find(std::string_view path) const {
    const Object* cur = this;
    // An empty path returns this object, and empty parts are skipped, so "Top//BtnClose" equals
    // "Top/BtnClose". Only the first live child with a matching name is followed; there is no
    // going back to try a later sibling of the same name.
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (auto& c : cur->_children)
            if (c->_name == part && !c->_destroyed) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

Object* Object::FindDeep(std::string_view name) const {
    // A match deep under an earlier child wins over a later direct child. Destroyed children are
    // skipped with their whole subtree.
    for (auto& c : _children) {
        if (c->_destroyed) continue;
        if (c->_name == name) return c.get();
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive(_parent ? _parent->_activeInHierarchy : true);
}

void Object::RefreshActive(bool parentActive) {
    bool now = parentActive && _activeSelf && !_destroyed;
    // An unchanged state ends the walk here, so a child whose own flag is off shields its subtree
    // from a parent's switch.
    if (now == _activeInHierarchy) {
        return;
    }
    _activeInHierarchy = now;
    // Parents wake before their children, and disable after them.
    if (now) {
        ActivateComponents();
        // Indexed, with the size read again on every turn, because callbacks may add children and
        // invalidate iterators.
        for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(true);
    } else {
        for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(false);
        DeactivateComponents();
    }
}

void Object::ActivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Tested again for every component, since a callback of an earlier one may have
        // deactivated the object.
        if (c->_destroyed || !_activeInHierarchy) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            c->Awake();
        }
        // Awake may have disabled or destroyed the component or deactivated the object, so the
        // conditions are checked after it. Awake runs once, while OnEnable runs again on later
        // activations.
        if (c->_enabled && !c->_enabledCalled && _activeInHierarchy && !c->_destroyed) {
            c->_enabledCalled = true;
            c->OnEnable();
            if (!c->_started) World::Current().RequestStart(c);
        }
    }
}

void Object::DeactivateComponents() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i].get();
        // Only components whose OnEnable ran get OnDisable; one that was disabled beforehand is
        // passed over.
        if (c->_enabledCalled) {
            c->_enabledCalled = false;
            c->OnDisable();
        }
    }
}

void Object::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner, type id and list entry are set before Awake, so it can already look up components,
    // itself included. On an inactive object the callbacks wait for ActivateComponents.
    raw->_object = this;
    raw->_typeId = detail::ComponentTypeId(typeid(*raw));
    _components.push_back(std::move(c));
    World::Current().RegisterComponent(raw);
    if (_activeInHierarchy && !_destroyed) {
        raw->_awoken = true;
        raw->Awake();
        if (raw->_enabled && _activeInHierarchy && !raw->_destroyed) {
            raw->_enabledCalled = true;
            raw->OnEnable();
            World::Current().RequestStart(raw);
        }
    }
}

RoutineId Object::StartRoutine(Routine routine) {
    auto& s = World::Current().GetScheduler();
    auto id = s.Start(std::move(routine));
    if (id) {
        // The id goes into the object's own list, separate from those its components keep.
        TrackOwned(_routines, id, [&s](RoutineId r) { return !s.IsRunning(r); });
    }
    return id;
}

DelayId Object::Delay(double seconds, std::function<void()> action, TimeKind kind) {
    auto& s = World::Current().GetScheduler();
    auto id = s.Delay(seconds, kind, std::move(action), _life);
    TrackOwned(_delays, id, [&s](DelayId d) { return !s.IsPending(d); });
    return id;
}

void Object::CancelDelay(DelayId id) {
    World::Current().GetScheduler().Cancel(id);
}

}  // namespace engine
