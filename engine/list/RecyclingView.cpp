/*
 * Scrolls a long list while keeping holders only for the items near the viewport. Dragging,
 * inertia, tweens and direct jumps go through SetScrollOffset, which clamps the offset and calls
 * Refresh. Refresh asks the layout for the groups in range, pools the holders that left it, fills
 * holders for the items that entered, then places them and moves the content. LateUpdate carries
 * the speed on after a drag. Nothing is shown until Initialize has run; before that, ResetItems
 * just stores the count.
 */
#include "engine/list/RecyclingView.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
float Axis(Vector2 v, bool vertical) {
    return vertical ? v.y : v.x;
}
}  // namespace

void RecyclingView::Start() {
    Initialize();
}

void RecyclingView::Initialize() {
    if (_initialized) return;
    // Set before ResetItems, which would otherwise store the count again instead of building the
    // layout.
    _initialized = true;
    if (Object* content = parameters.content) {
        RectTransform& rt = content->Transform();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    }
    ResetItems(_pendingCount < 0 ? _count : _pendingCount);
    _pendingCount = -1;
    OnInitialized();
}

void RecyclingView::ResetItems(int count, bool keepPosition) {
    count = std::max(count, 0);
    if (!_initialized) {
        // A later call overwrites this count. The view then opens at offset 0, whatever
        // `keepPosition` was.
        _pendingCount = count;
        return;
    }
    _count = count;
    int per = std::max(parameters.cellsPerGroup, 1);
    // Rounds up so that a partly filled last group counts: 10 items at 4 per group give (10 + 3) /
    // 4 = 3 groups.
    _layout.Reset((count + per - 1) / per, parameters.defaultItemSize);
    _layout.SetSpacing(parameters.spacing);
    _layout.SetPadding(parameters.paddingStart, parameters.paddingEnd);
    // Every holder goes back to the pool, so each visible item is filled again for its new data.
    for (auto& h : _visible) {
        h->itemIndex = -1;
        Show(*h, false);
        _pool.push_back(std::move(h));
    }
    _visible.clear();
    StopMovement();
    // Clamped against the new layout, since fewer items can leave the old offset beyond the end.
    _scroll = keepPosition ? std::clamp(_scroll, 0.f, _layout.MaxScroll(ViewportLength())) : 0;
    Refresh();
}

float RecyclingView::ViewportLength() const {
    Object* vp = parameters.viewport ? parameters.viewport : GetObject();
    return vp ? Axis(vp->Transform().Size(), parameters.vertical) : 0;
}

void RecyclingView::SetScrollOffset(float offset) {
    float max = _layout.MaxScroll(ViewportLength());
    _scroll = std::clamp(offset, 0.f, max);
    Refresh();
}

float RecyclingView::GetNormalizedPosition() const {
    float max = _layout.MaxScroll(ViewportLength());
    // Content of 1000 in a viewport of 200 can scroll 800, so offset 200 is 0.25 along, or 0.75
    // when vertical. Content that fits counts as being at the start, which also avoids dividing by
    // zero.
    float along = max > 0 ? _scroll / max : 0;
    return parameters.vertical ? 1 - along : along;
}

void RecyclingView::SetNormalizedPosition(float position) {
    position = Clamp01(position);
    float along = parameters.vertical ? 1 - position : position;
    SetScrollOffset(along * _layout.MaxScroll(ViewportLength()));
}

void RecyclingView::StopMovement() {
    _velocity = 0;
    if (_smooth) _smooth.Kill();
}

float RecyclingView::TargetOffset(int index, float viewportOffset, float itemPivot) const {
    if (_count == 0) return 0;
    int group = std::clamp(index, 0, _count - 1) / std::max(parameters.cellsPerGroup, 1);
    // With one item per group of size 100 and no padding or spacing, centring item 5 in a viewport
    // of 200 gives 500 + 0.5 * 100 - 0.5 * 200 = 450.
    float at = _layout.GroupStart(group) + itemPivot * _layout.GroupSize(group);
    return std::clamp(at - viewportOffset * ViewportLength(), 0.f, _layout.MaxScroll(ViewportLength()));
}

void RecyclingView::ScrollTo(int index, float viewportOffset, float itemPivot) {
    StopMovement();
    SetScrollOffset(TargetOffset(index, viewportOffset, itemPivot));
}

Tween RecyclingView::SmoothScrollTo(int index, double seconds, float viewportOffset, float itemPivot,
                                    std::function<void()> done) {
    StopMovement();
    float to = TargetOffset(index, viewportOffset, itemPivot);
    // Each step uses SetScrollOffset rather than ScrollTo, whose StopMovement would kill this very
    // tween. The end offset is worked out once, so sizes measured on the way do not move it.
    _smooth = Tweens::Value(_scroll, to, seconds, [this](float v) { SetScrollOffset(v); })
                  .SetTarget(static_cast<const Component*>(this))
                  .OnComplete(std::move(done));
    return _smooth;
}

ViewsHolder* RecyclingView::GetItemViewsHolderIfVisible(int index) const {
    // The binary search relies on _visible being sorted by item index, as Refresh leaves it.
    auto it = std::lower_bound(_visible.begin(), _visible.end(), index,
                               [](const auto& h, int i) { return h->itemIndex < i; });
    return it != _visible.end() && (*it)->itemIndex == index ? it->get() : nullptr;
}

ViewsHolder* RecyclingView::GetViewsHolderClosestToViewportPoint(float viewportFraction) const {
    float point = _scroll + viewportFraction * ViewportLength();
    ViewsHolder* best = nullptr;
    float bestDistance = 0;
    int per = std::max(parameters.cellsPerGroup, 1);
    for (auto& h : _visible) {
        int g = h->itemIndex / per;
        float middle = _layout.GroupStart(g) + _layout.GroupSize(g) / 2;
        float d = std::fabs(middle - point);
        // The strict comparison keeps the earlier item on a tie.
        if (!best || d < bestDistance) best = h.get(), bestDistance = d;
    }
    return best;
}

float RecyclingView::MeasureViewsHolderSize(ViewsHolder& holder) {
    return holder.root ? Axis(holder.root->Transform().sizeDelta, parameters.vertical)
                       : parameters.defaultItemSize;
}

void RecyclingView::Show(ViewsHolder& holder, bool on) {
    if (!holder.root) return;
    if (parameters.scaleToZeroInsteadOfDisable)
        holder.root->Transform().localScale = on ? Vector3::One() : Vector3{0, 0, 0};
    else
        holder.root->SetActive(on);
}

void RecyclingView::Place(ViewsHolder& holder) {
    if (!holder.root) return;
    int per = std::max(parameters.cellsPerGroup, 1);
    // Item 5 with 3 cells per group lands in group 1, cell 2.
    int group = holder.itemIndex / per, cell = holder.itemIndex % per;
    float along = _layout.GroupStart(group);
    float across = parameters.paddingCross + cell * (parameters.itemCrossSize + parameters.crossSpacing);
    RectTransform& rt = holder.root->Transform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
    float size = _layout.GroupSize(group);
    if (parameters.vertical) {
        rt.sizeDelta = {parameters.itemCrossSize, size};
        // Positions are measured from the content's top-left corner with y pointing up, so items
        // further down get a more negative y.
        rt.anchoredPosition = {across, -along};
    } else {
        rt.sizeDelta = {size, parameters.itemCrossSize};
        rt.anchoredPosition = {along, -across};
    }
}

void RecyclingView::ApplyContent() {
    Object* content = parameters.content;
    if (!content) return;
    RectTransform& rt = content->Transform();
    int per = std::max(parameters.cellsPerGroup, 1);
    float cross =
        2 * parameters.paddingCross + per * parameters.itemCrossSize + (per - 1) * parameters.crossSpacing;
    // Offsets grow towards the end, so the content moves up, or left when horizontal, to bring
    // later items into the viewport.
    if (parameters.vertical) {
        rt.sizeDelta = {cross, _layout.ContentLength()};
        rt.anchoredPosition = {0, _scroll};
    } else {
        rt.sizeDelta = {_layout.ContentLength(), cross};
        rt.anchoredPosition = {-_scroll, 0};
    }
}

void RecyclingView::Refresh() {
    if (!_initialized) return;
    float viewport = ViewportLength();
    int per = std::max(parameters.cellsPerGroup, 1);
    int firstGroup, lastGroup;
    // Offset 500, viewport 200 and margin 100 ask for the range 400 to 800.
    _layout.GroupsIn(_scroll - parameters.margin, _scroll + viewport + parameters.margin, firstGroup,
                     lastGroup);
    int first = firstGroup * per;
    // The last group may be part full, so the index stops at _count - 1. With no group in range,
    // first is 0 and last is -1: the holders all go to the pool and the fill loop does not run.
    int last = lastGroup < firstGroup ? first - 1 : std::min(_count - 1, lastGroup * per + per - 1);

    // Out of range: back to the pool.
    std::vector<std::unique_ptr<ViewsHolder>> kept;
    kept.reserve(_visible.size());
    for (auto& h : _visible) {
        if (h->itemIndex >= first && h->itemIndex <= last) {
            kept.push_back(std::move(h));
        } else {
            h->itemIndex = -1;
            Show(*h, false);
            _pool.push_back(std::move(h));
        }
    }
    // Newly in range: a pooled holder when there is one, else a new one.
    std::vector<std::unique_ptr<ViewsHolder>> added;
    std::size_t k = 0;
    bool measured = false;
    for (int i = first; i <= last; ++i) {
        // kept is still in index order, so k moves along it in step with i.
        if (k < kept.size() && kept[k]->itemIndex == i) {
            ++k;
            continue;
        }
        std::unique_ptr<ViewsHolder> h;
        // Searching from the back takes the most recently pooled holder that fits.
        auto fit = std::find_if(_pool.rbegin(), _pool.rend(),
                                [&](const auto& pooled) { return CanReuseViewsHolder(*pooled, i); });
        if (fit != _pool.rend()) {
            h = std::move(*fit);
            // The base() of the next reverse iterator points at the same element as fit, in the
            // forward form that erase needs.
            _pool.erase(std::next(fit).base());
        } else {
            h = CreateViewsHolder(i);
            // Without a holder the item stays blank, and the next Refresh that covers it tries
            // again.
            if (!h) continue;
            if (h->root && parameters.content) h->root->SetParent(parameters.content, false);
        }
        h->itemIndex = i;
        Show(*h, true);
        // Cleared before the fill, so that a request made inside UpdateViewsHolder counts for this
        // item alone.
        _measureRequested = false;
        UpdateViewsHolder(*h);
        if (_measureRequested) {
            _layout.SetGroupSize(i / per, MeasureViewsHolderSize(*h));
            measured = true;
            _measureRequested = false;
        }
        added.push_back(std::move(h));
    }
    _visible = std::move(kept);
    for (auto& h : added) _visible.push_back(std::move(h));
    std::sort(_visible.begin(), _visible.end(),
              [](const auto& a, const auto& b) { return a->itemIndex < b->itemIndex; });
    if (measured) _scroll = std::clamp(_scroll, 0.f, _layout.MaxScroll(viewport));
    // Placing waits until the fills are done, because a measured size shifts the groups after it,
    // including ones whose holders were kept.
    for (auto& h : _visible) Place(*h);
    ApplyContent();
    float normalized = GetNormalizedPosition();
    // _lastNotified starts at -1, outside the 0 to 1 range, so the first Refresh notifies.
    if (normalized != _lastNotified) {
        _lastNotified = normalized;
        onScrollPositionChanged.Invoke(normalized);
    }
}

void RecyclingView::LateUpdate() {
    if (!_initialized || _dragging || _velocity == 0) return;
    double dt = World::Current().Time().unscaledDeltaTime;
    float before = _scroll;
    SetScrollOffset(_scroll + _velocity * static_cast<float>(dt));
    // Raising the rate to the power dt makes the decay independent of the frame rate: at 0.135,
    // two half-second steps keep about 0.367 each, which multiply to 0.135.
    _velocity *= std::pow(std::clamp(parameters.inertiaDecelerationRate, 0.f, 1.f), static_cast<float>(dt));
    // Stopped at an end, or too slow to see.
    if (_scroll == before || std::fabs(_velocity) < 1) _velocity = 0;
}

void RecyclingView::OnBeginDrag(PointerEventData&) {
    if (_smooth) _smooth.Kill();
    if (!parameters.transientSpeedBetweenDrags) _velocity = 0;
    _dragging = true;
}

void RecyclingView::OnDrag(PointerEventData& e) {
    if (!_dragging) return;
    Object* vp = parameters.viewport ? parameters.viewport : GetObject();
    // Pointer movement is in screen pixels, so it is divided by the viewport's scale: 30 pixels at
    // scale 2 scroll the content by 15.
    float scale = vp ? Axis(vp->Transform().LossyScale().XY(), parameters.vertical) : 1;
    if (scale == 0) scale = 1;
    // Dragging up shows items further down; dragging left shows items further right.
    float delta = (parameters.vertical ? e.delta.y : -e.delta.x) / scale;
    float before = _scroll;
    SetScrollOffset(_scroll + delta);
    double dt = World::Current().Time().unscaledDeltaTime;
    if (parameters.inertia && dt > 0) {
        // Taken from the distance really scrolled after clamping, so pulling against an end gives
        // speed 0.
        float v = static_cast<float>((_scroll - before) / dt);
        _velocity = std::clamp(v, -parameters.maxSpeed, parameters.maxSpeed);
    }
}

void RecyclingView::OnEndDrag(PointerEventData&) {
    _dragging = false;
    // With inertia on, the speed from the last OnDrag stays, and LateUpdate takes over now that
    // _dragging is false.
    if (!parameters.inertia) _velocity = 0;
}

}  // namespace engine
