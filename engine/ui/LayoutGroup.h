// engine/ui/LayoutGroup.h: arranges the active children of its object. Groups lay out again every late
// update; LayoutRebuilder::ForceRebuildLayoutImmediate does it at once. Sizes are asked of the children
// on demand, so groups are placed from the outside in: a parent sizes a child group, which then places
// its own children in that size.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public LayoutSource {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children (sizes first, then positions) of this group only.
    virtual void Rebuild() = 0;
    float PreferredSize(int axis) const override = 0;
    float MinSize(int axis) const override = 0;

protected:
    void LateUpdate() override { Rebuild(); }
    std::vector<Object*> LayoutChildren() const;
    // Places a child with top-left anchoring at `pos` from the group's top-left corner, with `size`.
    static void PlaceChild(Object& child, Vector2 pos, Vector2 size);
    // Fraction (0, 0.5, 1) of leftover space before the children along the axis.
    float AlignmentFraction(int axis) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool reverseArrangement = false;

    void Rebuild() override;
    float PreferredSize(int axis) const override { return TotalSize(axis, false); }
    float MinSize(int axis) const override { return TotalSize(axis, true); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : _mainAxis(mainAxis) {}

private:
    float TotalSize(int axis, bool minimum) const;
    int _mainAxis;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

class LayoutRebuilder {
public:
    // Lays out every group in the subtree of `root`, parents before their children.
    static void ForceRebuildLayoutImmediate(RectTransform& root);
};

}  // namespace engine
