// engine/core/Object.h: the scene tree. Objects have a name, a place in the tree, a RectTransform and
// components.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"

namespace engine {

class Object;
class World;

// Which clock a wait or delayed action follows.
enum class TimeKind { Scaled, Unscaled };

using DelayId = std::uint64_t;

// Routine or delay ids that an owner cancels when it is destroyed.
struct OwnedIds {
    std::vector<std::uint64_t> ids;
    std::size_t pruneAt = 16;
};

namespace detail {
// Component classes get dense ids when their first instance is attached, so that a lookup by class asks a
// table instead of walking the class tree with dynamic_cast each time.
constexpr std::uint32_t MaxComponentTypes = 1024;
constexpr std::uint32_t NoComponentType = MaxComponentTypes;
std::uint32_t ComponentTypeId(const std::type_info& type);
// Per wanted class T: for each component class id, 0 not asked yet, 1 is a T, 2 is not.
template <class T>
inline std::atomic<std::uint8_t> IsA[MaxComponentTypes];
}  // namespace detail

class Component;
// The component as a T (or a class derived from it), else nullptr; what dynamic_cast answers, but cheaper.
template <class T>
T* ComponentCast(Component* c);
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* GetObject() const { return _object; }
    RectTransform& Transform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return _destroyed; }

    template <class T>
    T* GetComponent() const;

    // Routines and delayed actions owned by this component end when it is destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    DelayId Delay(double seconds, std::function<void()> action, TimeKind kind = TimeKind::Scaled);
    void CancelDelay(DelayId id);

    // A handler for text messages sent to this object by method name (the platform bridges use these).
    void OnMessage(const std::string& method, std::function<void(const std::string&)> handler);

    // The class name without namespace, as logs and view templates name it.
    virtual std::string TypeName() const;
    // Extra properties for the automation agent's tree.
    virtual void Inspect(nlohmann::json& out) const;

    std::weak_ptr<LifeToken> LifeOf() const { return _life; }

protected:
    friend class Object;
    friend class World;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focus*/) {}
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}

private:
    template <class T>
    friend T* ComponentCast(Component* c);
    Object* _object = nullptr;
    std::uint32_t _typeId = detail::NoComponentType;  // set when attached
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable ran without a matching OnDisable
    bool _destroyed = false;      // destroy requested
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
    OwnedIds _routines;
    OwnedIds _delays;
    std::unordered_map<std::string, std::function<void(const std::string&)>> _messages;
};

class Object {
public:
    explicit Object(std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // Slash-separated names from the root, e.g. "UIRoot/Panel/PanelGame".
    std::string Path() const;

    Object* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Object* Child(std::size_t i) const { return _children[i].get(); }
    std::vector<Object*> Children() const;
    Object* CreateChild(std::string name);
    // Moves this object under newParent (nullptr: a root). With worldPositionStays the world placement is
    // kept.
    void SetParent(Object* newParent, bool worldPositionStays = true);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a relative slash path ("Top/BtnClose"); nullptr when absent.
    Object* Find(std::string_view path) const;
    // First descendant (depth first) with this name.
    Object* FindDeep(std::string_view name) const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    bool Persistent() const { return _persistent; }

    RectTransform& Transform() { return _rect; }
    const RectTransform& Transform() const { return _rect; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : _children)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        for (auto& ch : _children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    std::vector<Component*> Components() const;

    // Routines and delayed actions owned by the object itself end when it is destroyed.
    RoutineId StartRoutine(Routine routine);
    DelayId Delay(double seconds, std::function<void()> action, TimeKind kind = TimeKind::Scaled);
    void CancelDelay(DelayId id);

    std::weak_ptr<LifeToken> LifeOf() const { return _life; }

private:
    friend class World;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void RefreshActive(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    std::string _name;
    Object* _parent = nullptr;
    std::vector<std::unique_ptr<Object>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _rect;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;  // set once the object is placed in the world
    bool _destroyed = false;
    bool _persistent = false;
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
    OwnedIds _routines;
    OwnedIds _delays;
};

template <class T>
T* ComponentCast(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        std::uint32_t id = c->_typeId;
        if (id >= detail::MaxComponentTypes) return dynamic_cast<T*>(c);
        std::uint8_t known = detail::IsA<Plain>[id].load(std::memory_order_relaxed);
        if (known == 0) {
            known = dynamic_cast<T*>(c) ? 1 : 2;
            detail::IsA<Plain>[id].store(known, std::memory_order_relaxed);
        }
        if (known != 1) return nullptr;
        // A cross-cast to an interface the component also implements still needs dynamic_cast for the
        // address; only components known to have it pay for it.
        if constexpr (std::is_base_of_v<Component, Plain>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
}

template <class T>
T* Component::GetComponent() const {
    return _object ? _object->GetComponent<T>() : nullptr;
}

}  // namespace engine
