/*
 * Helpers without state of their own that act on the UI objects passed in. The inset functions
 * write a rectangle's corner offsets; the functions that scroll to an item work out a target from
 * the current sizes and positions and hand it to a tween, so the layout has to be up to date when
 * they are called. ScrollGridToItem builds on ColumnInRow, ScrollToItem on ClearPivotOffset.
 */
#include "ui/UIExtension.h"

#include <algorithm>
#include <cmath>

#include "core/LanguageService.h"
#include "core/MonoService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIRoot.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

void UIExtension::LocalizationText(engine::Text& text, std::string_view key) {
    text.SetText(LanguageService::Instance().GetText(key));
}

void UIExtension::DisableCountDown(engine::Object& object, float seconds) {
    auto* button = object.GetComponentInChildren<engine::Button>(true);
    if (!button) return;
    button->SetInteractable(false);
    engine::Handle<engine::Button> handle(button);
    auto enable = [handle] {
        if (auto* b = handle.Get()) b->SetInteractable(true);
    };
    // The service outlives screens; without it the button's own object holds the delay.
    if (auto* service = MonoService::Instance())
        service->Delay(seconds, enable);
    else
        button->Delay(seconds, enable);
}

// Positive values move the edges inwards: 10, 20, 30, 40 give the lower-left offset (30, 20) and
// the upper-right offset (-40, -10).
void UIExtension::Border(RectTransform& rt, float up, float down, float left, float right) {
    rt.SetOffsetMin({left, down});
    rt.SetOffsetMax({-right, -up});
}

void UIExtension::Border(RectTransform& rt, engine::Vector4 offset) {
    Border(rt, offset.x, -offset.y, offset.z, offset.w);
}

void UIExtension::Left(RectTransform& rt, float left) {
    rt.SetOffsetMin({left, rt.OffsetMin().y});
}
float UIExtension::Left(const RectTransform& rt) {
    return rt.OffsetMin().x;
}
void UIExtension::Right(RectTransform& rt, float right) {
    rt.SetOffsetMax({-right, rt.OffsetMax().y});
}
float UIExtension::Right(const RectTransform& rt) {
    return -rt.OffsetMax().x;
}
// Takes the offset as it is, so 10 raises the edge, whereas an `up` of 10 in Border lowers it. The
// getter keeps the same sign.
void UIExtension::Top(RectTransform& rt, float top) {
    rt.SetOffsetMax({rt.OffsetMax().x, top});
}
float UIExtension::Top(const RectTransform& rt) {
    return rt.OffsetMax().y;
}
void UIExtension::Bottom(RectTransform& rt, float bottom) {
    rt.SetOffsetMin({rt.OffsetMin().x, -bottom});
}
float UIExtension::Bottom(const RectTransform& rt) {
    return -rt.OffsetMin().y;
}

void UIExtension::ScrollToTop(engine::ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 1});
}
void UIExtension::ScrollToBottom(engine::ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 0});
}

Vector3 UIExtension::ClearPivotOffset(const RectTransform& rt) {
    Vector3 local = rt.LocalPosition();
    Vector2 size = rt.Size();
    // The local position is that of the pivot. With pivot (0, 1), size 200 x 100 and position (0,
    // 0) the centre is (100, -50).
    Vector2 centre{local.x + (0.5f - rt.pivot.x) * size.x, local.y + (0.5f - rt.pivot.y) * size.y};
    const RectTransform* parent = rt.Parent();
    Vector2 world = parent ? parent->TransformPoint(centre) : centre;
    return {world.x, world.y, local.z};
}

int UIExtension::ColumnInRow(const engine::GridLayoutGroup& grid, const RectTransform& viewPort) {
    float divisor = grid.spacing.x + grid.cellSize.x;
    if (!(divisor > 0)) return 0;
    // n columns have n - 1 gaps, so one spacing is added to the room. Width 640, paddings of 10,
    // spacing 20 and cells of 100 give 640 / 120, cut to 5 columns.
    float room = viewPort.Size().x - grid.padding.left - grid.padding.right + grid.spacing.x;
    return std::max(0, static_cast<int>(room / divisor));
}

void UIExtension::ScrollGridToItem(engine::ScrollRect& scrollRect, int itemIndex, float time) {
    engine::Object* content = scrollRect.Content();
    engine::Object* viewport = scrollRect.Viewport();
    if (!content || !viewport) return;
    float contentHeight = content->Transform().Size().y;
    float viewportHeight = viewport->Transform().Size().y;
    if (contentHeight <= viewportHeight) return;
    auto* grid = content->GetComponent<engine::GridLayoutGroup>();
    if (!grid) return;
    int columns = ColumnInRow(*grid, viewport->Transform());
    int row = columns > 0 ? itemIndex / columns : 0;
    // With cells 100 high, spacing 20 and 5 columns, item 13 is in row 2 and gives 240. The cap
    // keeps the last rows from scrolling past the content's end.
    float target = std::min((grid->cellSize.y + grid->spacing.y) * static_cast<float>(row),
                            contentHeight - viewportHeight);
    // The content moves as a whole (its size stays) until its upper-right offset is (0, target).
    RectTransform* rt = &content->Transform();
    // Writing the upper-right offset alone would stretch the content, so the setter shifts the
    // anchored position by the difference.
    engine::Tweens::To<Vector2>([rt] { return rt->OffsetMax(); },
                                [rt](Vector2 v) { rt->anchoredPosition += v - rt->OffsetMax(); },
                                Vector2{0, target}, time)
        .SetTarget(rt);
}

void UIExtension::ScrollToItem(engine::ScrollRect& scrollRect, const RectTransform& item) {
    engine::Object* content = scrollRect.Content();
    engine::Object* viewport = scrollRect.Viewport();
    if (!content || !viewport || content->ChildCount() == 0) return;
    const RectTransform& child = content->Child(0)->Transform();
    const RectTransform& view = scrollRect.Transform();
    Vector2 viewCentre = view.InverseTransformPoint(ClearPivotOffset(viewport->Transform()).XY());
    Vector2 itemCentre = view.InverseTransformPoint(ClearPivotOffset(item).XY());
    Vector2 childSize = child.Size();
    Vector2 viewSize = viewport->Transform().Size();
    Vector2 current = scrollRect.GetNormalizedPosition();
    Vector2 target = current;
    float difference[2] = {viewCentre.x - itemCentre.x, viewCentre.y - itemCentre.y};
    // The scroll range comes from the content's first child, not from the content itself, so that
    // child has to span what scrolls.
    float span[2] = {childSize.x - viewSize.x, childSize.y - viewSize.y};
    float* axis[2] = {&target.x, &target.y};
    // With a span of 1000 and an item centre 250 below the viewport's, y goes from 1 (the top) to
    // 0.75. The check prevents a division by zero, and the clamp stops at the ends of the range.
    for (int i = 0; i < 2; ++i)
        if (span[i] != 0 && std::isfinite(span[i]))
            *axis[i] = std::clamp(*axis[i] - difference[i] / span[i], 0.0f, 1.0f);
    engine::ScrollRect* sr = &scrollRect;
    engine::Tweens::To<Vector2>([sr] { return sr->GetNormalizedPosition(); },
                                [sr](Vector2 v) { sr->SetNormalizedPosition(v); }, target, 0.615)
        .SetTarget(sr);
}

void UIExtension::CenterLayout(engine::GridLayoutGroup& grid) {
    grid.childAlignment = engine::TextAnchor::UpperLeft;
    auto divisor = static_cast<int>(grid.spacing.x + grid.cellSize.x);
    if (divisor <= 0) return;
    float rootWidth = UIRoot::Instance() ? UIRoot::Instance()->Transform().Size().x : 0;
    // The width that whole columns leave over is split in two. A root of 750 with cells of 100 and
    // spacing 20 gives 770 mod 120 = 50, so the left padding is 25.
    auto remainder =
        static_cast<int>(std::fmod(rootWidth + grid.spacing.x, grid.spacing.x + grid.cellSize.x));
    grid.padding.left = static_cast<float>(remainder / 2);
}
