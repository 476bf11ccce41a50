/*
 * Sizes and positions the children of horizontal and vertical groups. Rebuild handles one axis at
 * a time: it collects each child's sizes, shares out the inner length along the main axis or fits
 * each child separately across it, then writes the result through PlaceChild. TotalSize answers
 * the opposite question, how much room the group itself wants, and so feeds the layout of a parent
 * group. RebuildTree runs the groups from the top down, because a child group reads the size its
 * parent has just given it.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace engine {

namespace {
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float& AxisRef(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

void RebuildTree(Object& o) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.ActiveInHierarchy()) return;
    for (Component* c : o.Components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c); g && g->Enabled()) g->Rebuild();
    for (Object* child : o.Children()) RebuildTree(*child);
}
}  // namespace

std::vector<Object*> LayoutGroup::LayoutChildren() const {
    std::vector<Object*> out;
    for (Object* c : GetObject()->Children())
        if (c->ActiveInHierarchy() && !LayoutUtility::IgnoresLayout(*c)) out.push_back(c);
    return out;
}

// Layout positions run downwards while anchored positions run upwards, hence the negated y. With
// pivot (0.5, 0.5), pos (10, 20) and size (100, 40), the anchored position becomes (60, -40).
void LayoutGroup::PlaceChild(Object& child, Vector2 pos, Vector2 size) {
    RectTransform& rt = child.Transform();
    rt.anchorMin = rt.anchorMax = {0, 1};
    rt.sizeDelta = size;
    rt.anchoredPosition = {pos.x + rt.pivot.x * size.x, -pos.y - (1 - rt.pivot.y) * size.y};
}

float LayoutGroup::AlignmentFraction(int axis) const {
    // Relies on TextAnchor counting in rows of three: value 5 gives 1 on x and 0.5 on y.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Children add up along the main axis, and the largest one decides across it. A nested group
// answers GetSizes with its own TotalSize, so the measuring recurses.
float HorizontalOrVerticalLayoutGroup::TotalSize(int axis, bool minimum) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    auto children = LayoutChildren();
    float total = 0;
    for (Object* c : children) {
        float s = Axis(c->Transform().Size(), axis);
        if (control) {
            LayoutSizes ls = LayoutUtility::GetSizes(*c, axis);
            s = minimum ? ls.min : ls.preferred;
        }
        total = axis == _mainAxis ? total + s : std::max(total, s);
    }
    if (axis == _mainAxis && children.size() > 1) total += spacing * static_cast<float>(children.size() - 1);
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    Vector2 size = Transform().Size();
    // Widths are written before heights are asked for, so a source whose height depends on its
    // width sees the new width.
    for (int axis = 0; axis < 2; ++axis) {
        bool control = axis == 0 ? childControlWidth : childControlHeight;
        bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        float padStart = axis == 0 ? padding.left : padding.top;
        float padEnd = axis == 0 ? padding.right : padding.bottom;
        float inner = Axis(size, axis) - padStart - padEnd;
        std::vector<LayoutSizes> sizes;
        for (Object* c : children) {
            LayoutSizes ls;
            if (control)
                ls = LayoutUtility::GetSizes(*c, axis);
            else
                ls.min = ls.preferred = Axis(c->Transform().Size(), axis);
            if (expand) ls.flexible = std::max(ls.flexible, 1.0f);
            sizes.push_back(ls);
        }
        std::vector<float> lengths(children.size()), offsets(children.size());
        if (axis == _mainAxis) {
            float totalMin = 0, totalPref = 0, totalFlex = 0;
            for (auto& s : sizes) {
                totalMin += s.min;
                totalPref += s.preferred;
                totalFlex += s.flexible;
            }
            float gaps = children.size() > 1 ? spacing * static_cast<float>(children.size() - 1) : 0;
            float avail = inner - gaps;
            float t = 1, perFlex = 0, lead = 0;
            // Spare room goes to flexible children in proportion: 300 available for two children
            // preferring 100, each with flexible 1, makes both 150. If none can grow, the whole
            // row shifts by the alignment.
            if (avail >= totalPref) {
                float extra = avail - totalPref;
                if (control && totalFlex > 0)
                    perFlex = extra / totalFlex;
                else
                    lead = extra * AlignmentFraction(axis);
            } else if (totalPref > totalMin) {
                // Too little room shrinks all children by the same fraction between preferred and
                // min. Two children with min 50 and preferred 100 in 150 get t = 0.5, so 75 each.
                // Below the total min, t stays 0 and they overflow.
                t = Clamp01((avail - totalMin) / (totalPref - totalMin));
            }
            float pos = padStart + lead;
            for (std::size_t i = 0; i < children.size(); ++i) {
                lengths[i] = Lerp(sizes[i].min, sizes[i].preferred, t) + sizes[i].flexible * perFlex;
                if (!control) lengths[i] = sizes[i].preferred;
                offsets[i] = pos;
                pos += lengths[i] + spacing;
            }
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                float len = sizes[i].preferred;
                // With inner 80, min 20 and preferred 50, a child gets 50, or 80 if flexible. The
                // clamp needs its upper bound at or above min, which GetSizes ensures by raising
                // preferred.
                if (control)
                    len = std::clamp(
                        inner, sizes[i].min,
                        sizes[i].flexible > 0 ? std::max(inner, sizes[i].min) : sizes[i].preferred);
                lengths[i] = len;
                offsets[i] = padStart + (inner - len) * AlignmentFraction(axis);
            }
        }
        for (std::size_t i = 0; i < children.size(); ++i) {
            RectTransform& rt = children[i]->Transform();
            Vector2 childSize = rt.Size();
            // Keep the other axis where the other pass put it.
            Vector2 topLeft{0, 0};
            // Undoes PlaceChild's formula, which holds only for top-left anchors. A child anchored
            // otherwise starts from 0 on the axis not yet placed.
            if (rt.anchorMin == Vector2(0, 1) && rt.anchorMax == Vector2(0, 1)) {
                topLeft = {rt.anchoredPosition.x - rt.pivot.x * childSize.x,
                           -(rt.anchoredPosition.y + (1 - rt.pivot.y) * childSize.y)};
            }
            AxisRef(topLeft, axis) = offsets[i];
            AxisRef(childSize, axis) = lengths[i];
            PlaceChild(*children[i], topLeft, childSize);
        }
    }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (Object* o = root.GetObject()) RebuildTree(*o);
}

}  // namespace engine
