/*
 * Turns pointer samples into handler calls once per input phase. Process plays one step of a
 * queued gesture into Input, then takes the frame's samples back from it, so synthetic gestures
 * follow the same path as real input. Each sample is raycast, updates enter and exit, and then
 * goes to press, drag or release. The hover, press and drag targets stay in _pointer as handles
 * between samples, so later steps depend on what earlier ones stored.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PolygonHitArea.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

// Handlers of kind H on one object (enabled components of an active object).
template <class H>
std::vector<H*> HandlersOn(Object* o) {
    std::vector<H*> out;
    if (!o || !o->ActiveInHierarchy() || o->IsDestroyed()) return out;
    for (Component* c : o->Components())
        if (auto* h = ComponentCast<H>(c); h && c->IsActiveAndEnabled()) out.push_back(h);
    return out;
}

// The first object from `start` upwards with a handler of kind H.
template <class H>
Object* HandlerObject(Object* start) {
    for (Object* o = start; o; o = o->Parent())
        if (!HandlersOn<H>(o).empty()) return o;
    return nullptr;
}

// The handler list is complete before the first call, so a component added by a handler is not
// called in this round.
template <class H, class F>
bool Execute(Object* o, F&& f) {
    auto handlers = HandlersOn<H>(o);
    for (H* h : handlers) f(*h);
    return !handlers.empty();
}

bool AcceptedByFilters(const Object& o, Vector2 screen) {
    for (Component* c : o.Components())
        if (auto* f = ComponentCast<RaycastFilter>(c);
            f && c->Enabled() && !f->IsRaycastLocationValid(screen))
            return false;
    return true;
}

}  // namespace

EventSystem* EventSystem::Current() {
    // Kept across calls; the search by name runs only when the handle gives nothing. A found
    // object without the component is left alone and a second one is made.
    static Handle<EventSystem> current;
    if (auto* es = current.Get()) return es;
    World& world = World::Current();
    Object* o = world.FindByName("EventSystem");
    EventSystem* es = o ? o->GetComponent<EventSystem>() : nullptr;
    if (!es) {
        o = world.CreateObject("EventSystem");
        es = o->AddComponent<EventSystem>();
    }
    current.Reset(es);
    return es;
}

void EventSystem::Awake() {
    // The hook captures this, so OnDestroy has to remove it before the component goes.
    _hook = World::Current().AddHook(Phase::Input, [this] { Process(); });
}

void EventSystem::OnDestroy() {
    World::Current().RemoveHook(_hook);
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    auto items = UIDrawList::Collect(World::Current());
    Vector3 world = RectTransformUtility::ScreenToWorld(screen);
    // The list runs from bottom to top, so walking it backwards gives the topmost hit first, and
    // Raycast can take the front.
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        const UIDrawItem& it = items[static_cast<std::size_t>(i)];
        Graphic* g = it.graphic;
        if (!it.raycastable || !it.blocksRaycasts || !g->RaycastTarget()) continue;
        if (it.clipped && !it.clipRect.Contains(world.XY())) continue;
        // The rect is in the graphic's own space, so the inverse brings the point there. A graphic
        // scaled to zero has determinant 0 and no inverse, and is skipped first.
        if (std::abs(it.world.Determinant()) < 1e-12f ||
            !it.rect.Contains(it.world.Inverse().Apply(world.XY())))
            continue;
        if (!AcceptedByFilters(*g->GetObject(), screen)) continue;
        RaycastResult r;
        r.object.Reset(g->GetObject());
        r.graphic.Reset(g);
        r.sortingOrder = it.sortingOrder;
        r.depth = i;
        r.screenPosition = screen;
        r.worldPosition = {world.x, world.y, g->Transform().Position().z};
        hits.push_back(r);
    }
    return hits;
}

RaycastResult EventSystem::Raycast(Vector2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::SetSelected(Object* object) {
    _selected.Reset(object);
}

void EventSystem::Process() {
    if (!_gestures.empty()) {
        Gesture& g = _gestures.front();
        // The first step sees elapsed 0; unscaled time lets gestures run on when game time is
        // slowed or stopped.
        if (g.frame > 0) g.elapsed += World::Current().Time().unscaledDeltaTime;
        PointerSample s;
        bool done = g.step(g.elapsed, g.frame, s);
        ++g.frame;
        // Fed before BeginFrame, so this step is handled in the same frame.
        Input::FeedPointer(s.position, s.down);
        if (done) _gestures.pop_front();
    }
    auto samples = Input::BeginFrame(_typedThisFrame);
    for (auto& s : samples) ProcessSample(s);
}

void EventSystem::ProcessSample(const PointerSample& sample) {
    _pointer.delta = sample.position - _pointer.position;
    _pointer.position = sample.position;
    RaycastResult hit = Raycast(sample.position);
    _pointer.pointerCurrentRaycast = hit;
    HandleEnterExit(hit.object.Get());

    bool pressed = sample.down && !_held;
    bool released = !sample.down && _held;
    _held = sample.down;
    if (pressed) {
        Press(hit);
        return;
    }
    if (sample.down) {
        Object* drag = _pointer.pointerDrag.Get();
        // With a threshold of 10, moving from (0, 0) to (6, 8) is a length of 10 and starts the
        // drag. OnBeginDrag still sees dragging as false.
        if (drag && !_pointer.dragging &&
            (_pointer.position - _pointer.pressPosition).Length() >= _dragThreshold) {
            Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(_pointer); });
            _pointer.dragging = true;
            // A press taken by something other than the dragged object ends here, without a click.
            Object* press = _pointer.pointerPress.Get();
            if (press && press != drag) {
                Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
                _pointer.eligibleForClick = false;
                _pointer.pointerPress.Reset();
                _pointer.rawPointerPress.Reset();
            }
        }
        // Read again, as the handlers just called could change the event data. A pointer held
        // still has zero delta and sends no OnDrag.
        drag = _pointer.pointerDrag.Get();
        if (_pointer.dragging && drag && (_pointer.delta.x != 0 || _pointer.delta.y != 0))
            Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(_pointer); });
    }
    if (released) Release(hit);
}

void EventSystem::Press(const RaycastResult& hit) {
    _pointer.used = false;
    _pointer.eligibleForClick = true;
    _pointer.delta = {};
    _pointer.dragging = false;
    _pointer.pressPosition = _pointer.position;
    _pointer.pointerPressRaycast = hit;
    Object* target = hit.object.Get();

    // A press outside the selected object (a focused input field) takes the selection away.
    if (Object* selected = _selected.Get()) {
        bool inside = false;
        for (Object* o = target; o && !inside; o = o->Parent()) inside = o == selected;
        if (!inside) _selected.Reset();
    }

    // Without a down handler the nearest click handler becomes the press target, so an object that
    // handles only clicks can still be clicked.
    Object* press = HandlerObject<PointerDownHandler>(target);
    if (press)
        Execute<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(_pointer); });
    else
        press = HandlerObject<PointerClickHandler>(target);
    double now = World::Current().Time().unscaledTime;
    // Each press is timed against the one before: on one object at 1.0, 1.2 and 1.4 s the count
    // goes 1, 2, 3, and a press at 1.8 s starts again at 1.
    if (press && press == _lastPress.Get() && now - _pointer.clickTime < 0.3)
        ++_pointer.clickCount;
    else
        _pointer.clickCount = 1;
    _pointer.clickTime = now;
    _pointer.pointerPress.Reset(press);
    _pointer.rawPointerPress.Reset(target);
    // Only a DragHandler makes a drag target; an object with just a BeginDragHandler or
    // EndDragHandler is passed over.
    _pointer.pointerDrag.Reset(HandlerObject<DragHandler>(target));
}

void EventSystem::Release(const RaycastResult& hit) {
    Object* press = _pointer.pointerPress.Get();
    if (press) Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(_pointer); });
    // The release may hit another child than the press did. Press a button's label, let go on its
    // icon, and the button is clicked if it is the press target and the nearest click handler.
    Object* clickHere = HandlerObject<PointerClickHandler>(hit.object.Get());
    if (press && press == clickHere && _pointer.eligibleForClick)
        Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(_pointer); });
    if (Object* drag = _pointer.pointerDrag.Get(); drag && _pointer.dragging)
        Execute<EndDragHandler>(drag, [&](EndDragHandler& h) { h.OnEndDrag(_pointer); });
    _pointer.eligibleForClick = false;
    _pointer.dragging = false;
    _pointer.pointerDrag.Reset();
    _pointer.rawPointerPress.Reset();
    // A press cut short by another object's drag leaves null here, so the next press counts as a
    // first click.
    _lastPress.Reset(press);
    _pointer.pointerPress.Reset();
}

// Only the difference between the two ancestor chains gets events: from Panel/A to Panel/B, A
// exits and B enters while Panel hears nothing. Exits run from the child up, enters from the root
// down.
void EventSystem::HandleEnterExit(Object* hit) {
    Object* old = _pointer.pointerEnter.Get();
    if (old == hit) return;
    auto chain = [](Object* o) {
        std::vector<Object*> c;
        for (; o; o = o->Parent()) c.push_back(o);
        return c;
    };
    auto oldChain = chain(old), newChain = chain(hit);
    auto contains = [](const std::vector<Object*>& v, Object* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    for (Object* o : oldChain)
        if (!contains(newChain, o))
            Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(_pointer); });
    // Changed between the two loops, so exit handlers still find the old object in the event data
    // and enter handlers the new one.
    _pointer.pointerEnter.Reset(hit);
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!contains(oldChain, *it))
            Execute<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
}

bool EventSystem::ScreenCenterOf(std::string_view path, Vector2& out, std::string* error) {
    Object* o = World::Current().Find(path);
    if (!o || !o->ActiveInHierarchy()) {
        if (error) *error = "no active object at path '" + std::string(path) + "'";
        return false;
    }
    Rect r = o->Transform().WorldBounds();
    out = RectTransformUtility::WorldToScreenPoint(Vector3(r.center()));
    return true;
}

bool EventSystem::ScreenHitPointOf(std::string_view path, Vector2& out, std::string* error) {
    if (!ScreenCenterOf(path, out, error)) return false;
    // Find gives an object here, as ScreenCenterOf has just found one at the same path.
    PolygonHitArea::HitPointOf(*World::Current().Find(path), out);
    return true;
}

void EventSystem::Tap(Vector2 p) {
    _gestures.push_back({[p](double, int frame, PointerSample& s) {
        s = {p, frame == 0};
        return frame >= 1;
    }});
}

bool EventSystem::Tap(std::string_view path, std::string* error) {
    Vector2 p;
    // The point is fixed when the gesture is queued; it does not follow an object that moves while
    // earlier gestures play.
    if (!ScreenHitPointOf(path, p, error)) return false;
    Tap(p);
    return true;
}

void EventSystem::Drag(Vector2 from, Vector2 to, double seconds) {
    // Shared because the step lambda is const yet must remember arrival between calls. With
    // seconds 0 the frames go: down at from, down at to, up at to.
    auto arrived = std::make_shared<bool>(false);
    _gestures.push_back({[=](double elapsed, int frame, PointerSample& s) {
        if (*arrived) {
            s = {to, false};
            return true;
        }
        float t =
            frame == 0 ? 0.0f : (seconds <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / seconds)));
        s = {from + (to - from) * t, true};
        if (t >= 1) *arrived = true;
        return false;
    }});
}

bool EventSystem::Drag(std::string_view fromPath, Vector2 to, double seconds, std::string* error) {
    Vector2 p;
    if (!ScreenHitPointOf(fromPath, p, error)) return false;
    Drag(p, to, seconds);
    return true;
}

}  // namespace engine
