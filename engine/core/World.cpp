/*
 * Owns the tree of objects, drives their components through each frame, and frees what was asked
 * to go. Objects are held by _roots or by their parent, while _components is a flat list of plain
 * pointers that the update passes walk. Destroy requests collect as handles, and FlushDestroyed
 * carries them out near the end of the frame through DestroyNow. During a frame a freed
 * component's slot is set to null and erased later, so a pass in progress keeps its indices. The
 * posted queue has a lock; the tree and the other lists have none.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Read from any thread (a worker logging a reply asks which world is current), swapped only by Reset().
std::atomic<World*>& Slot() {
    static std::atomic<World*> world{
        new World()};  // never destroyed at exit: no dependence on destruction order
    return world;
}
}  // namespace

// The first use builds the world, and the constructor takes the calling thread as the main one, so
// that call belongs on the main thread. The acquire load pairs with the release store in Reset():
// a thread that sees the new pointer also sees the finished world behind it.
World& World::Current() {
    return *Slot().load(std::memory_order_acquire);
}

void World::Reset() {
    World* old = Slot().load(std::memory_order_acquire);
    // Tear down inside the old world so that OnDestroy callbacks still see it as current.
    auto roots = std::move(old->_roots);
    old->_roots.clear();
    // Every root is marked before the first callback runs, so an OnDestroy that calls Destroy() on
    // another root is ignored.
    for (auto& r : roots) {
        r->_destroyed = true;
    }
    // Roots go back one at a time because DestroyNow looks for the owning pointer in _roots and
    // erases it there.
    for (auto& r : roots) {
        old->_roots.push_back(std::move(r));
        old->DestroyNow(old->_roots.back().get());
    }
    old->_scheduler.Clear();
    old->_hooks.clear();
    // The closures are destroyed outside the lock: a captured object's destructor might call
    // Post(), which would deadlock on _postMutex.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(old->_postMutex);
        posted.swap(old->_posted);
    }
    posted.clear();
    Slot().store(new World(), std::memory_order_release);
    // A worker thread may still be finishing with the old world (posting a logged reply to it), so the
    // emptied world stays allocated; what it is given after this never runs.
    static std::vector<std::unique_ptr<World>> retired;
    retired.emplace_back(old);
}

World::World() : _mainThread(std::this_thread::get_id()) {}

World::~World() {
    _roots.clear();
    _scheduler.Clear();
}

Object* World::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(std::move(name));
    Object* raw = obj.get();
    raw->_parent = parent;
    if (parent)
        parent->_children.push_back(std::move(obj));
    else
        _roots.push_back(std::move(obj));
    raw->_activeInHierarchy = parent ? parent->_activeInHierarchy : true;
    return raw;
}

std::vector<Object*> World::Roots() const {
    std::vector<Object*> out;
    for (auto& r : _roots)
        if (!r->_destroyed) out.push_back(r.get());
    return out;
}

Object* World::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "UIRoot/Panel/PanelGame" the slash is at 6, so "UIRoot" is matched against the roots and
    // "Panel/PanelGame" is left to that root's Find. Roots may share a name: when one lacks the
    // rest of the path, the loop goes on to the next.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : _roots) {
        if (r->_destroyed || r->_name != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* f = r->Find(path.substr(slash + 1))) return f;
    }
    return nullptr;
}

Object* World::FindByName(std::string_view name) const {
    for (auto& r : _roots)
        if (!r->_destroyed && r->_name == name) return r.get();
    for (auto& r : _roots)
        if (!r->_destroyed)
            if (Object* f = r->FindDeep(name)) return f;
    return nullptr;
}

// Queues a handle and leaves _destroyed unset, so the object stays findable until the flush.
// Asking twice is harmless, as each component's own _destroyed flag keeps OnDestroy from running
// again.
void World::Destroy(Object* object) {
    if (!object || object->_destroyed) return;
    _destroyObjects.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    _destroyComponents.emplace_back(component);
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
    DestroyNow(object);
}

void World::DontDestroyOnLoad(Object* object) {
    Object* root = object;
    while (root->_parent) root = root->_parent;
    root->_persistent = true;
}

// The name changes at once, but the old roots live until FlushDestroyed. Roots created between
// this call and the flush are destroyed as well unless marked persistent.
void World::LoadScene(std::string name) {
    _sceneName = std::move(name);
    _sceneChange = true;
}

void World::RegisterComponent(Component* c) {
    _components.push_back(c);
}

void World::RequestStart(Component* c) {
    if (!c->_started) _toStart.emplace_back(c);
}

World::HookId World::AddHook(Phase phase, std::function<void()> fn) {
    HookId id = _nextHook++;
    _hooks.push_back(Hook{id, phase, std::move(fn)});
    return id;
}

void World::RemoveHook(HookId id) {
    std::erase_if(_hooks, [id](const Hook& h) { return h.id == id; });
}

void World::Post(std::function<void()> fn) {
    std::lock_guard lock(_postMutex);
    _posted.push_back(std::move(fn));
}

std::size_t World::PendingPosts() const {
    std::lock_guard lock(_postMutex);
    return _posted.size();
}

void World::SendMessage(std::string objectName, std::string method, std::string text) {
    Post([this, objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
        if (!DeliverMessage(objectName, method, text))
            Logger::Warn("message '" + method + "' for '" + objectName + "' has no receiver");
    });
}

// The first component with a handler for the method takes the message, and later ones are not
// asked.
bool World::DeliverMessage(std::string_view objectName, std::string_view method, const std::string& text) {
    Object* target = FindByName(objectName);
    if (!target) return false;
    for (Component* c : target->Components()) {
        auto it = c->_messages.find(std::string(method));
        if (it != c->_messages.end()) {
            auto handler = it->second;  // the handler may replace itself
            handler(text);
            return true;
        }
    }
    return false;
}

template <class F>
void World::ForEachActive(F&& f) {
    // Components created during the pass wait for the next frame.
    std::size_t n = _components.size();
    // Indexed because f may create components and make the vector reallocate. The second bound
    // covers a list that shrinks during the pass, as it does when a callback outside a frame
    // destroys an object at once.
    for (std::size_t i = 0; i < n && i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->_enabledCalled && !c->_destroyed && c->_object->_activeInHierarchy) f(c);
    }
}

void World::NotifyFocus(bool focus) {
    _focused = focus;
    ForEachActive([focus](Component* c) { c->OnApplicationFocus(focus); });
}
void World::NotifyPause(bool pause) {
    _paused = pause;
    ForEachActive([pause](Component* c) { c->OnApplicationPause(pause); });
}
void World::NotifyQuit() {
    if (_focused) NotifyFocus(false);
    if (!_paused) NotifyPause(true);
    ForEachActive([](Component* c) { c->OnApplicationQuit(); });
}

// Swaps the queue out under the lock and runs it unlocked, so an action may call Post() without a
// deadlock. What it posts lands in _posted and waits for the next frame.
void World::RunPosted() {
    {
        std::lock_guard lock(_postMutex);
        _running.clear();
        std::swap(_running, _posted);
    }
    for (auto& fn : _running) {
        try {
            fn();
        } catch (const std::exception& e) {
            Logger::Write(LogType::Exception, std::string("posted action failed: ") + e.what());
        } catch (...) {
            Logger::Write(LogType::Exception, "posted action failed with an unknown exception");
        }
    }
    _running.clear();
}

void World::RunFrame(double seconds) {
    _inFrame = true;
    _clock.Advance(seconds);
    auto runHooks = [this](Phase p) {
        // Copies are run, so a hook may add or remove hooks; one removed during the pass still
        // runs this once.
        std::vector<std::function<void()>> fns;
        for (auto& h : _hooks)
            if (h.phase == p) fns.push_back(h.fn);
        for (auto& fn : fns) fn();
    };
    runHooks(Phase::Input);

    // Taken out of the member so that requests made by a Start() wait for the next frame. A
    // component that is not enabled now is dropped from the list and needs a new RequestStart.
    auto starting = std::move(_toStart);
    _toStart.clear();
    for (auto& h : starting) {
        Component* c = h.Get();
        if (!c || c->_started || c->_destroyed || !c->_enabledCalled) continue;
        c->_started = true;
        c->Start();
    }
    // A component created by a Start() above is already in the list but not started, so it gets
    // its first Update next frame at the earliest.
    ForEachActive([](Component* c) {
        if (c->_started) c->Update();
    });
    _scheduler.RunDue();
    runHooks(Phase::Tweens);
    ForEachActive([](Component* c) {
        if (c->_started) c->LateUpdate();
    });
    RunPosted();
    _scheduler.RunEndOfFrame();
    FlushDestroyed();
    runHooks(Phase::Render);
    _inFrame = false;
}

void World::FlushDestroyed() {
    // Destroying can request more destroys (OnDestroy closing a child); run until none is left.
    for (int guard = 0; guard < 16; ++guard) {
        if (_sceneChange) {
            _sceneChange = false;
            for (auto& r : _roots)
                if (!r->_persistent && !r->_destroyed) _destroyObjects.emplace_back(r.get());
        }
        if (_destroyObjects.empty() && _destroyComponents.empty()) break;
        auto comps = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c || c->_destroyed) continue;
            Object* o = c->_object;
            c->_destroyed = true;
            if (c->_enabledCalled) {
                c->_enabledCalled = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            c->StopAllRoutines();
            for (auto d : c->_delays.ids) _scheduler.Cancel(d);
            auto& list = o->_components;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                // The slot is nulled before the erase frees the component; otherwise _components
                // would keep a dangling pointer.
                std::replace(_components.begin(), _components.end(), c, static_cast<Component*>(nullptr));
                _compactComponents = true;
                list.erase(it);
            }
        }
        auto objs = std::move(_destroyObjects);
        _destroyObjects.clear();
        DestroyNow(objs);
    }
    if (_compactComponents) {
        std::erase(_components, nullptr);
        _compactComponents = false;
    }
}

// Puts an object's components ahead of its children's, which makes OnDestroy in DestroyNow run
// from the parent down.
void World::CollectComponents(Object* o, std::vector<Component*>& out) {
    for (auto& c : o->_components) out.push_back(c.get());
    for (auto& ch : o->_children) CollectComponents(ch.get(), out);
}

void World::DestroyNow(Object* object) {
    DestroyNow(std::vector<Handle<Object>>{Handle<Object>(object)});
}

void World::DestroyNow(const std::vector<Handle<Object>>& objects) {
    // Disable first (children before parents), then OnDestroy, then free the subtrees: the world's component
    // list is swept once for the whole batch, not once per object.
    std::vector<Component*> comps;
    std::vector<Handle<Object>> roots;
    for (const auto& h : objects) {
        Object* object = h.Get();
        if (!object) continue;
        object->_destroyed = true;
        if (object->_activeInHierarchy) {
            bool parentActive = object->_parent ? object->_parent->_activeInHierarchy : true;
            object->RefreshActive(parentActive);  // _destroyed makes it inactive
        }
        // comps grows over the whole batch, and first marks where this object's share begins:
        // after an object with 3 components, the next one has first = 3 and mine starts there.
        const std::size_t first = comps.size();
        CollectComponents(object, comps);
        // The whole subtree is marked before its OnDestroy callbacks run, so a Destroy() they
        // request on an object inside it is ignored.
        std::vector<Object*> stack{object};
        while (!stack.empty()) {
            Object* o = stack.back();
            stack.pop_back();
            o->_destroyed = true;
            for (auto d : o->_delays.ids) _scheduler.Cancel(d);
            for (auto r : o->_routines.ids) _scheduler.Stop(r);
            for (auto& ch : o->_children) stack.push_back(ch.get());
        }
        // OnDestroy may destroy other objects at once; what it frees is skipped through the handles.
        std::vector<Handle<Component>> mine(comps.begin() + static_cast<std::ptrdiff_t>(first), comps.end());
        for (const auto& hc : mine) {
            Component* c = hc.Get();
            if (!c) continue;
            bool wasDestroyed = c->_destroyed;
            c->_destroyed = true;
            if (!wasDestroyed && c->_awoken) {
                try {
                    c->OnDestroy();
                } catch (const std::exception& e) {
                    Logger::Write(LogType::Exception, std::string("OnDestroy failed: ") + e.what());
                }
            }
            if ((c = hc.Get())) {
                c->StopAllRoutines();
                for (auto d : c->_delays.ids) _scheduler.Cancel(d);
            }
        }
        roots.push_back(h);
    }
    // Pointers are only compared here, never followed.
    std::sort(comps.begin(), comps.end());
    std::replace_if(
        _components.begin(), _components.end(),
        [&comps](Component* c) { return std::binary_search(comps.begin(), comps.end(), c); }, nullptr);
    _compactComponents = true;
    // A batch may hold both a parent and its child: once the parent is freed, the child's handle
    // is empty and is skipped.
    for (const auto& h : roots) {
        Object* object = h.Get();
        if (!object) continue;
        auto& from = object->_parent ? object->_parent->_children : _roots;
        auto it = std::find_if(from.begin(), from.end(), [object](auto& p) { return p.get() == object; });
        if (it != from.end()) {
            auto owned = std::move(*it);
            from.erase(it);
            owned.reset();
        }
    }
    // In a frame the null slots stay for FlushDestroyed to erase, as a pass may be walking the
    // list.
    if (!_inFrame) {
        std::erase(_components, nullptr);
        _compactComponents = false;
    }
}

}  // namespace engine
