// engine/list/RecyclingView.h: a scrolling list or grid that makes views only for the items in sight.
//
// A subclass makes a holder (CreateViewsHolder) and fills it for an item (UpdateViewsHolder); the view reuses
// holders that scroll out of sight (plus a margin) for the items that scroll in.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "engine/list/ListLayout.h"
#include "engine/list/ViewsHolder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Signal.h"

namespace engine {

class RecyclingView : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    struct Parameters {
        Object* viewport = nullptr;  // the window; its size is the visible area
        Object* content = nullptr;   // parent of the item views, moved to scroll
        bool vertical = true;
        float defaultItemSize = 100;  // along the scroll axis, until measured
        float itemCrossSize = 100;    // across it (a grid cell's width when vertical)
        int cellsPerGroup = 1;        // 1: a list; more: a grid of that many cells per row or column
        float spacing = 0;            // between groups
        float crossSpacing = 0;       // between cells of a group
        float paddingStart = 0, paddingEnd = 0, paddingCross = 0;
        float margin = 100;  // pixels beyond each end of the viewport that also get views
        bool scaleToZeroInsteadOfDisable = true;  // how a pooled holder is hidden
        bool inertia = true;
        float inertiaDecelerationRate = 0.135f;   // fraction of the speed kept after one second
        float maxSpeed = 10000;                   // pixels per second
        bool transientSpeedBetweenDrags = false;  // a new drag keeps the speed left from the last one
    };
    Parameters parameters;

    // With the item positions; fires after every change of the scroll position (normalised, see below).
    Signal<float> onScrollPositionChanged;

    bool IsInitialized() const { return _initialized; }
    // Replaces the items by `count` new ones; every visible holder is filled again. Before the view has
    // started this waits for it.
    void ResetItems(int count, bool keepPosition = false);
    int ItemCount() const { return _count; }
    int GroupCount() const { return _layout.GroupCount(); }

    // Puts item `index` so that the point `itemPivot` (0: its start, 1: its end) sits `viewportOffset`
    // (a fraction of the viewport from its start) into the viewport, within the scroll range.
    void ScrollTo(int index, float viewportOffset = 0, float itemPivot = 0);
    // The same over `seconds`; `done` runs when it arrives. A drag or another scroll stops it.
    Tween SmoothScrollTo(int index, double seconds, float viewportOffset = 0, float itemPivot = 0,
                         std::function<void()> done = {});
    // Vertical: 1 shows the start (top), 0 the end. Horizontal: 0 the start (left), 1 the end.
    float GetNormalizedPosition() const;
    void SetNormalizedPosition(float position);
    // Pixels from the start of the content to the start of the viewport.
    float ScrollOffset() const { return _scroll; }
    void SetScrollOffset(float offset);
    float Velocity() const { return _velocity; }
    void StopMovement();

    float ViewportLength() const;
    float ContentLength() const { return _layout.ContentLength(); }
    // The holders in use, by item index.
    const std::vector<std::unique_ptr<ViewsHolder>>& VisibleHolders() const { return _visible; }
    ViewsHolder* GetItemViewsHolderIfVisible(int index) const;
    // The holder nearest to the point `viewportFraction` along the viewport (0 start, 1 end).
    ViewsHolder* GetViewsHolderClosestToViewportPoint(float viewportFraction) const;
    // Holders made so far, in use or pooled.
    std::size_t HolderCount() const { return _visible.size() + _pool.size(); }

    // Called from UpdateViewsHolder: after the fill, MeasureViewsHolderSize gives this item's size.
    void RequestSizeMeasure() { _measureRequested = true; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    virtual std::unique_ptr<ViewsHolder> CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(ViewsHolder& holder) = 0;
    // The second pass of two-pass sizes: the filled holder's size along the scroll axis.
    virtual float MeasureViewsHolderSize(ViewsHolder& holder);
    // Whether a pooled holder may show item `itemIndex`; a list of several item kinds says no to a holder of
    // another kind, which then stays pooled while a fitting one is taken or made.
    virtual bool CanReuseViewsHolder(const ViewsHolder& /*holder*/, int /*itemIndex*/) const { return true; }
    virtual void OnInitialized() {}

    void Start() override;
    void LateUpdate() override;

private:
    void Initialize();
    void Refresh();
    void Place(ViewsHolder& holder);
    void Show(ViewsHolder& holder, bool on);
    void ApplyContent();
    float TargetOffset(int index, float viewportOffset, float itemPivot) const;

    ListLayout _layout;
    int _count = 0;
    int _pendingCount = -1;
    bool _initialized = false;
    float _scroll = 0;
    float _velocity = 0;
    bool _dragging = false;
    bool _measureRequested = false;
    float _lastNotified = -1;
    Tween _smooth;
    std::vector<std::unique_ptr<ViewsHolder>> _visible;
    std::vector<std::unique_ptr<ViewsHolder>> _pool;
};

}  // namespace engine
