/*
 * Scrolls a content object behind a viewport by dragging, inertia or a normalized position. All
 * three work out a step in the viewport's local space and apply it through MoveContent; drags and
 * inertia first correct it with ClampOffset. OnDrag also tracks a velocity, which LateUpdate lets
 * run down once the drag has ended. LateUpdate also compares the content's position with the last
 * one seen and sends onValueChanged, so moves from any origin are reported there.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Object* ScrollRect::Viewport() const {
    Object* v = _viewport.Get();
    return v ? v : GetObject();
}

Rect ScrollRect::ViewBounds() const {
    return Viewport()->Transform().GetRect();
}

Rect ScrollRect::ContentBounds() const {
    Object* content = _content.Get();
    if (!content) return {};
    // Content may be rotated or scaled against the viewport, so the box is taken around all four
    // transformed corners.
    Matrix2D toView = Viewport()->Transform().WorldMatrix().Inverse();
    auto corners = content->Transform().WorldCorners();
    Vector2 lo = toView.Apply(corners[0].XY()), hi = lo;
    for (auto& c : corners) {
        Vector2 p = toView.Apply(c.XY());
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// How far the content must move (in viewport units) after `delta` to stay over the view: content that
// is smaller than the view keeps to the left and the top.
Vector2 ScrollRect::ClampOffset(Vector2 delta) const {
    if (_movement == MovementType::Unrestricted) return {};
    Rect c = ContentBounds(), v = ViewBounds();
    c.x += delta.x;
    c.y += delta.y;
    Vector2 off;
    // With a view from 0 to 100 and content from 0 to 300, a delta of 20 would open a gap on the
    // left, so the offset is -20.
    if (c.width <= v.width)
        off.x = v.x - c.x;
    else if (c.x > v.x)
        off.x = v.x - c.x;
    else if (c.xMax() < v.xMax())
        off.x = v.xMax() - c.xMax();
    // The top edge is tested first here, as y runs upwards and short content hangs from the top.
    if (c.height <= v.height)
        off.y = v.yMax() - c.yMax();
    else if (c.yMax() < v.yMax())
        off.y = v.yMax() - c.yMax();
    else if (c.y > v.y)
        off.y = v.y - c.y;
    if (!_horizontal) off.x = 0;
    if (!_vertical) off.y = 0;
    return off;
}

void ScrollRect::MoveContent(Vector2 deltaInViewport) {
    Object* content = _content.Get();
    if (!content || (deltaInViewport.x == 0 && deltaInViewport.y == 0)) return;
    // Carry the viewport-space step into the content parent's space.
    RectTransform* parent = content->Transform().Parent();
    Matrix2D viewToWorld = Viewport()->Transform().WorldMatrix();
    // A step has no position, so it is converted as a vector, without the matrices' translation.
    Vector2 worldStep = viewToWorld.ApplyVector(deltaInViewport);
    Vector2 step = parent ? parent->WorldMatrix().Inverse().ApplyVector(worldStep) : worldStep;
    content->Transform().anchoredPosition += step;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!_content) return;
    _dragging = true;
    _velocity = {};
    // From the press, not from where the drag threshold was crossed, so the content stays under the finger.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport()->Transform(), e.pressPosition,
                                                             _dragStartPointer);
    _dragStartContent = _content->Transform().anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !_content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(Viewport()->Transform(), e.position, local))
        return;
    // Restart from where the drag began so that rounding never accumulates.
    Vector2 before = _content->Transform().anchoredPosition;
    // ClampOffset and MoveContent work from the content's current place, so it must be back at the
    // start before the full drag distance is applied.
    _content->Transform().anchoredPosition = _dragStartContent;
    Vector2 delta = local - _dragStartPointer;
    if (!_horizontal) delta.x = 0;
    if (!_vertical) delta.y = 0;
    delta += ClampOffset(delta);
    MoveContent(delta);
    double dt = World::Current().Time().unscaledDeltaTime;
    if (dt > 0) {
        Vector2 v = (_content->Transform().anchoredPosition - before) / static_cast<float>(dt);
        // Blends the velocity over several frames: a dt of 0.02 takes in a fifth of the new value,
        // and 0.1 or longer replaces it.
        float k = static_cast<float>(std::min(1.0, dt * 10));
        _velocity = {Lerp(_velocity.x, v.x, k), Lerp(_velocity.y, v.y, k)};
    }
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, for LateUpdate to carry on from.
    _dragging = false;
}

void ScrollRect::LateUpdate() {
    if (!_content) return;
    float dt = static_cast<float>(World::Current().Time().unscaledDeltaTime);
    if (!_dragging) {
        Vector2 move;
        if (_inertia && dt > 0) {
            // The rate is the share of speed left after one second, whatever the frame rate: 0.25
            // over half a second keeps 0.5.
            float keep = std::pow(_decelerationRate, dt);
            _velocity = _velocity * keep;
            // Decay alone only approaches zero, so speeds below 1 are stopped here.
            if (std::abs(_velocity.x) < 1) _velocity.x = 0;
            if (std::abs(_velocity.y) < 1) _velocity.y = 0;
            move = _velocity * dt;
        } else {
            _velocity = {};
        }
        if (!_horizontal) move.x = 0;
        if (!_vertical) move.y = 0;
        // Runs even when nothing moves, which brings content back after it or the view changes
        // size. A corrected axis has met an edge and loses its speed.
        Vector2 off = ClampOffset(move);
        if (off.x != 0) _velocity.x = 0;
        if (off.y != 0) _velocity.y = 0;
        MoveContent(move + off);
    }
    Vector2 now = _content->Transform().anchoredPosition;
    if (!(now == _lastContentPosition)) {
        _lastContentPosition = now;
        onValueChanged.Invoke(GetNormalizedPosition());
    }
}

Vector2 ScrollRect::GetNormalizedPosition() const {
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 n;
    // 0 means the left edges meet and 1 the right ones. Content 300 wide in a view of 100, with
    // its left edge 50 outside, gives 50 / 200 = 0.25.
    if (c.width > v.width) n.x = (v.x - c.x) / (c.width - v.width);
    if (c.height > v.height) n.y = (v.y - c.y) / (c.height - v.height);
    return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Rect c = ContentBounds(), v = ViewBounds();
    Vector2 delta;
    // Solves the formula of GetNormalizedPosition for the content's edge: 0.25 with those sizes
    // puts it at -50. An axis whose content fits does not move.
    if (c.width > v.width) delta.x = (v.x - Clamp01(position.x) * (c.width - v.width)) - c.x;
    if (c.height > v.height) delta.y = (v.y - Clamp01(position.y) * (c.height - v.height)) - c.y;
    MoveContent(delta);
    // Otherwise leftover inertia would carry the content away from the position just set.
    _velocity = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    SetNormalizedPosition({value, GetNormalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    SetNormalizedPosition({GetNormalizedPosition().x, value});
}

}  // namespace engine
