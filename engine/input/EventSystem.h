// engine/input/EventSystem.h: turns the pointer into events on UI objects, once per frame in the input phase.
//
// Raycasts go topmost first: canvases by sorting order, then the hierarchy (later is on top). A graphic
// is hit when it is a raycast target on a canvas with a raycaster, the point lies in its rectangle and
// every rectangular mask above it, every raycast filter on its object accepts the point, and no
// canvas group above it stops blocking raycasts.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/Input.h"

namespace engine {

class EventSystem : public Component {
public:
    // The world's event system, made (on an object "EventSystem") when there is none.
    static EventSystem* Current();

    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    // Every graphic under the point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    RaycastResult Raycast(Vector2 screenPoint) const;

    const PointerEventData& Pointer() const { return _pointer; }
    // The object that takes typed text (an input field); cleared by a press elsewhere.
    Object* CurrentSelected() const { return _selected.Get(); }
    void SetSelected(Object* object);
    // The text typed this frame (for the selected input field).
    const std::string& TypedText() const { return _typedThisFrame; }

    // Test and automation helpers. Gestures queue and play one after another, a step per frame.
    // A tap is a press in one frame and the release in the next.
    void Tap(Vector2 screenPoint);
    // Taps the object's hit point (ScreenHitPointOf); false (with `error`) when no active object has that
    // path.
    bool Tap(std::string_view path, std::string* error = nullptr);
    // Presses at `from`, moves to `to` over `seconds` of real time, releases in the frame after arriving.
    void Drag(Vector2 from, Vector2 to, double seconds);
    bool Drag(std::string_view fromPath, Vector2 to, double seconds, std::string* error = nullptr);
    bool Busy() const { return !_gestures.empty(); }
    // The centre of an object's rectangle on screen, or false when no active object has that path.
    static bool ScreenCenterOf(std::string_view path, Vector2& out, std::string* error = nullptr);
    // Where a press on the object lands on it: inside its polygon hit area (its own or a descendant's) when
    // it has one, else the centre of its rectangle, which for a polygon may lie on a neighbour.
    static bool ScreenHitPointOf(std::string_view path, Vector2& out, std::string* error = nullptr);

    // One frame of pointer processing (the input hook calls it).
    void Process();
    void ProcessSample(const PointerSample& sample);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Gesture {
        // Given seconds since the gesture began and the frame index, the sample, and whether it is done.
        std::function<bool(double elapsed, int frame, PointerSample& out)> step;
        double elapsed = 0;
        int frame = 0;
    };
    void HandleEnterExit(Object* hit);
    void Press(const RaycastResult& hit);
    void Release(const RaycastResult& hit);

    PointerEventData _pointer;
    bool _held = false;
    Handle<Object> _selected;
    Handle<Object> _lastPress;  // for counting repeated clicks
    std::string _typedThisFrame;
    std::deque<Gesture> _gestures;
    float _dragThreshold = 10;
    World::HookId _hook = 0;
};

}  // namespace engine
