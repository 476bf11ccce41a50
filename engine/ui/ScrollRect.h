// engine/ui/ScrollRect.h: a viewport over larger content that the player drags, with optional inertia.
#pragma once
#include "engine/core/Handle.h"
#include "engine/input/EventHandlers.h"
#include "engine/ui/Signal.h"

namespace engine {

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    // Called with the normalised position whenever the content moves.
    Signal<Vector2> onValueChanged;

    Object* Content() const { return _content.Get(); }
    void SetContent(Object* content) { _content.Reset(content); }
    // The clipping window; this object when none is set.
    Object* Viewport() const;
    void SetViewport(Object* viewport) { _viewport.Reset(viewport); }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType GetMovementType() const { return _movement; }
    void SetMovementType(MovementType m) { _movement = m; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    // Fraction of the velocity kept after one second.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }
    Vector2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool Dragging() const { return _dragging; }

    // 0 shows the left or bottom end of the content, 1 the right or top end.
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float HorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float VerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void LateUpdate() override;

private:
    // Content and viewport bounds in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    Vector2 ClampOffset(Vector2 delta) const;
    void MoveContent(Vector2 deltaInViewport);

    Handle<Object> _content;
    Handle<Object> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movement = MovementType::Clamped;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _dragStartPointer;  // viewport-local
    Vector2 _dragStartContent;  // content anchored position
    Vector2 _lastContentPosition;
};

}  // namespace engine
