// engine/list/ListLayout.h: where the rows of a recycling list or grid lie along its scroll axis.
//
// Positions are pixels from the content's start; a group is one row (vertical) or column (horizontal) of
// cells.
#pragma once
#include <vector>

namespace engine {

class ListLayout {
public:
    void Reset(int groupCount, float defaultSize);
    void SetSpacing(float spacing) { _spacing = spacing, _dirty = true; }
    void SetPadding(float start, float end) { _padStart = start, _padEnd = end, _dirty = true; }

    int GroupCount() const { return static_cast<int>(_sizes.size()); }
    float GroupSize(int group) const { return _sizes[group]; }
    // A measured size; the groups after it move.
    void SetGroupSize(int group, float size);
    float GroupStart(int group) const;
    float ContentLength() const;
    // The furthest scroll offset that still fills the viewport.
    float MaxScroll(float viewportLength) const;

    // Groups that overlap [from, to); first > last when none does.
    void GroupsIn(float from, float to, int& first, int& last) const;
    // The group whose span holds `offset`, or the nearest one.
    int GroupAt(float offset) const;

private:
    void Rebuild() const;

    std::vector<float> _sizes;
    float _spacing = 0, _padStart = 0, _padEnd = 0;
    mutable std::vector<float> _starts;
    mutable bool _dirty = true;
};

}  // namespace engine
