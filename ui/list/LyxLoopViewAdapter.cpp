/*
 * Runs a paged carousel from one set of banner data, with dots and a marker that follow the
 * current page. InitData stores the pages until the view is initialised; ApplyData then fills the
 * view, rebuilds the dots and starts LoopChain. Timed advances and finished drags both go through
 * SnapTo, which keeps scroll and marker together. They share the _loop flag, which a drag clears
 * at its start and StartLoop sets again.
 */
#include "ui/list/LyxLoopViewAdapter.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "ui/list/ListTemplates.h"

namespace {
// The half width of the top-most object above the carousel (the UI root), beyond a 1080-wide design.
float RootOverhang(const engine::Object* o) {
    while (o && o->Parent()) o = o->Parent();
    // A root 1280 wide gives 640 - 540 = 100; one narrower than 1080 gives a negative value, which
    // ApplyData ignores.
    return o ? o->Transform().Size().x / 2 - 540 : 0;
}
}  // namespace

void LyxLoopViewAdapter::Awake() {
    engine::RecyclingView::Awake();
    parameters.vertical = false;
}

void LyxLoopViewAdapter::Start() {
    // Data must exist before the base Start, because ApplyData dereferences it without a check if
    // initialisation happens there.
    Data = std::make_unique<ListItems<MyLoopData>>(this);
    engine::RecyclingView::Start();
}

void LyxLoopViewAdapter::OnInitialized() {
    if (_dataPending) ApplyData();
}

std::unique_ptr<engine::ViewsHolder> LyxLoopViewAdapter::CreateViewsHolder(int) {
    auto h = std::make_unique<MyLoopVH>();
    h->root = ListTemplates::Copy(ItemPrefab, parameters.content);
    h->Text = h->root ? h->root->GetComponentInChildren<engine::Text>(true) : nullptr;
    return h;
}

void LyxLoopViewAdapter::UpdateViewsHolder(engine::ViewsHolder& holder) {
    auto& h = static_cast<MyLoopVH&>(holder);
    if (h.Text && holder.itemIndex < Count()) h.Text->SetText((*Data)[holder.itemIndex].Des);
}

int LyxLoopViewAdapter::GetLoopIndex(int i) const {
    int count = Count();
    if (count == 0) return -1;
    // C++ keeps the sign of the dividend in %, hence the added count: with 5 pages, -1 becomes 4
    // and 5 becomes 0.
    return ((i % count) + count) % count;
}

void LyxLoopViewAdapter::InitData(const std::vector<MyLoopData>& datas) {
    // A second call before initialisation replaces the waiting pages, so just the latest list is
    // applied.
    _pendingData = datas;
    _dataPending = true;
    if (IsInitialized() && Data) ApplyData();
}

void LyxLoopViewAdapter::ApplyData() {
    _dataPending = false;
    Data->ResetItems(_pendingData);
    float overhang = RootOverhang(GetObject());
    float viewport = ViewportLength();
    // The overhang is passed as a fraction of the viewport: 100 over a viewport of 1000 gives 0.1.
    if (overhang > 0 && Count() > 0 && viewport > 0) ScrollTo(0, overhang / viewport);
    if (BannerHide) BannerHide->SetActive(false);
    InitPoint(Count());
    StartLoop();
}

void LyxLoopViewAdapter::InitPoint(int count) {
    // The marker leaves the old dots before they go.
    if (ImgPointSelect && PointContent) ImgPointSelect->SetParent(PointContent, false);
    for (engine::Object* p : Points) engine::World::Current().Destroy(p);
    Points.clear();
    if (!ImgPoint || !PointContent) return;
    for (int i = 0; i < count; ++i) {
        engine::Object* dot = ListTemplates::Copy(ImgPoint, PointContent);
        if (!dot) continue;
        dot->Transform().localScale = engine::Vector3::One();
        Points.push_back(dot);
    }
    MoveMarker(0);
}

void LyxLoopViewAdapter::MoveMarker(int page) {
    // A page without a dot leaves the marker where it is, which also covers an empty carousel and
    // a missing dot template.
    if (!ImgPointSelect || page < 0 || page >= static_cast<int>(Points.size())) return;
    ImgPointSelect->SetParent(Points[static_cast<std::size_t>(page)], false);
    ImgPointSelect->Transform().anchoredPosition = {0, 0};
    ImgPointSelect->Transform().localZ = 0;
    ImgPointSelect->Transform().localScale = engine::Vector3::One();
}

void LyxLoopViewAdapter::SnapTo(int page) {
    // GetLoopIndex returns -1 when there are no pages, and that must not reach the scroll call.
    if (page < 0) return;
    SmoothScrollTo(page, ReplaceTime);
    MoveMarker(page);
}

void LyxLoopViewAdapter::StartLoop() {
    if (_loop || Count() == 0) return;
    _loop = true;
    StartRoutine(LoopChain());
}

engine::Routine LyxLoopViewAdapter::LoopChain() {
    while (_loop) {
        co_await engine::WaitSeconds{LoopDelayTime};
        // The flag is tested again after each wait, since a drag or a hide may have cleared it in
        // the meantime.
        if (!_loop) break;
        // A single page has nowhere to advance to, but the routine keeps waiting, so it can
        // advance if more pages are supplied later.
        if (Count() <= 1) continue;
        SetNormalizedPosition(GetNormalizedPosition() + 0.01f);
        co_await engine::NextFrame{};
        if (!_loop) break;
        // The next page is counted from the holder nearest the middle, and the last page wraps:
        // with 5 pages, 4 leads to 0.
        if (engine::ViewsHolder* middle = GetViewsHolderClosestToViewportPoint(0.5f))
            SnapTo(GetLoopIndex(middle->itemIndex + 1));
    }
}

void LyxLoopViewAdapter::StopAutoLoopAndHide() {
    _loop = false;
    GetObject()->SetActive(false);
}

void LyxLoopViewAdapter::StartAutoLoopAndShow() {
    // A loop that is already running makes this return early, without activating the object or
    // realigning the page.
    if (!IsInitialized() || _loop) return;
    GetObject()->SetActive(true);
    if (VisibleHolders().size() > 1) {
        const engine::ViewsHolder& second = *VisibleHolders()[1];
        int target = second.itemIndex;
        if (second.root) {
            const engine::RectTransform& rt = second.root->Transform();
            // Its left edge within the viewport.
            float left = rt.anchoredPosition.x - rt.pivot.x * rt.sizeDelta.x - ScrollOffset();
            // Picks which of the first two visible pages to rest on. With a viewport of 1000 and a
            // Threshold of 0.15, a second page starting at 400 yields to the one before it, while
            // one starting at 100 is chosen itself.
            if (left > Threshold * ViewportLength()) target = GetLoopIndex(target - 1);
        }
        ScrollTo(target);
        MoveMarker(target);
    }
    StartLoop();
}

void LyxLoopViewAdapter::OnBeginDrag(engine::PointerEventData& e) {
    if (Count() > 0) {
        // With the flag down, LoopChain cannot snap to another page while the finger is still
        // dragging.
        _loop = false;
        StopMovement();
        // Holds the pointer's starting x, not a distance; OnEndDrag subtracts it to get the
        // travel.
        _relativeDistance = e.position.x;
    }
    engine::RecyclingView::OnBeginDrag(e);
}

void LyxLoopViewAdapter::OnEndDrag(engine::PointerEventData& e) {
    if (Count() > 0) {
        StartLoop();
        double d = e.position.x - _relativeDistance;
        double limit = Threshold * ViewportLength();
        if (engine::ViewsHolder* middle = GetViewsHolderClosestToViewportPoint(0.5f)) {
            int target = middle->itemIndex;
            // Dragging right goes back a page and dragging left goes forward. With a limit of 150
            // and page 0 of 5 in the middle, a travel of 200 gives page 4, -200 gives page 1, and
            // 100 settles on page 0.
            if (d > limit)
                target = GetLoopIndex(target - 1);
            else if (d < -limit)
                target = GetLoopIndex(target + 1);
            SnapTo(target);
        }
    }
    engine::RecyclingView::OnEndDrag(e);
}
