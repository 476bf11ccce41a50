// ui/UIExtension.h: helpers the screens share: texts by key, rectangle insets, scrolling to an item, grid
// column counts and a temporary button lock.
#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "engine/gfx/Vector4.h"

namespace engine {
class GridLayoutGroup;
class ScrollRect;
class Text;
}  // namespace engine

class UIExtension {
public:
    // The text of `key` in the current language; a key without a text shows the key.
    static void LocalizationText(engine::Text& text, std::string_view key);

    // Disables the first button in `object` or below and enables it again `seconds` later if it still exists.
    static void DisableCountDown(engine::Object& object, float seconds);

    // Lower-left offset (left, down), upper-right offset (-right, -up).
    static void Border(engine::RectTransform& rt, float up, float down, float left, float right);
    // Up = x, down = -y, left = z, right = w.
    static void Border(engine::RectTransform& rt, engine::Vector4 offset);
    static void Left(engine::RectTransform& rt, float left);
    static float Left(const engine::RectTransform& rt);
    static void Right(engine::RectTransform& rt, float right);
    static float Right(const engine::RectTransform& rt);
    static void Top(engine::RectTransform& rt, float top);
    static float Top(const engine::RectTransform& rt);
    static void Bottom(engine::RectTransform& rt, float bottom);
    static float Bottom(const engine::RectTransform& rt);

    static void ScrollToTop(engine::ScrollRect& scrollRect);
    static void ScrollToBottom(engine::ScrollRect& scrollRect);
    // The world position of the rectangle's centre, whatever its pivot.
    static engine::Vector3 ClearPivotOffset(const engine::RectTransform& rt);
    // The grid columns that fit in the viewport; 0 when a column takes no room.
    static int ColumnInRow(const engine::GridLayoutGroup& grid, const engine::RectTransform& viewPort);
    // Scrolls a taller-than-viewport grid so that the row of `itemIndex` comes to the top, over `time`.
    static void ScrollGridToItem(engine::ScrollRect& scrollRect, int itemIndex, float time);
    // Scrolls so that `item` comes to the viewport's centre, over 0.615 s; an axis where the first child is
    // as large as the viewport stays where it is.
    static void ScrollToItem(engine::ScrollRect& scrollRect, const engine::RectTransform& item);
    // Centres the columns of a grid on the UI root's width with the left padding; upper-left alignment.
    static void CenterLayout(engine::GridLayoutGroup& grid);

    UIExtension() = delete;
};
