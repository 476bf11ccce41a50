/*
 * Turns group sizes into start positions along one axis and answers which groups cover a range.
 * Setters only mark the table dirty, and Rebuild sums it again at the next position query, so many
 * size changes cost one pass. Sizes 100 and 100 with spacing 10 and start padding 5 give starts 5
 * and 115.
 */
#include "engine/list/ListLayout.h"

#include <algorithm>

namespace engine {

void ListLayout::Reset(int groupCount, float defaultSize) {
    _sizes.assign(groupCount < 0 ? 0 : groupCount, defaultSize < 0 ? 0 : defaultSize);
    _dirty = true;
}

void ListLayout::SetGroupSize(int group, float size) {
    if (group < 0 || group >= GroupCount()) return;
    size = std::max(size, 0.f);
    if (_sizes[group] == size) return;
    _sizes[group] = size;
    _dirty = true;
}

void ListLayout::Rebuild() const {
    if (!_dirty) return;
    _starts.resize(_sizes.size());
    float at = _padStart;
    for (std::size_t i = 0; i < _sizes.size(); ++i) {
        _starts[i] = at;
        at += _sizes[i] + _spacing;
    }
    _dirty = false;
}

float ListLayout::GroupStart(int group) const {
    Rebuild();
    if (_starts.empty()) return _padStart;
    return _starts[std::clamp(group, 0, GroupCount() - 1)];
}

float ListLayout::ContentLength() const {
    Rebuild();
    if (_sizes.empty()) return _padStart + _padEnd;
    return _starts.back() + _sizes.back() + _padEnd;
}

float ListLayout::MaxScroll(float viewportLength) const {
    return std::max(0.f, ContentLength() - viewportLength);
}

int ListLayout::GroupAt(float offset) const {
    Rebuild();
    if (_starts.empty()) return -1;
    // Finds the first start beyond the offset, one past the answer. An offset before the first
    // start gives -1, which the clamp turns into 0.
    auto it = std::upper_bound(_starts.begin(), _starts.end(), offset);
    int g = static_cast<int>(it - _starts.begin()) - 1;
    return std::clamp(g, 0, GroupCount() - 1);
}

void ListLayout::GroupsIn(float from, float to, int& first, int& last) const {
    first = 0;
    last = -1;
    if (_sizes.empty() || to <= from) return;
    // With starts 0, 110, 220 and sizes of 100, the range 105 to 220 first finds groups 0 and 2,
    // then narrows to group 1 alone.
    first = GroupAt(from);
    if (_starts[first] + _sizes[first] <= from) ++first;  // `from` falls in the spacing after it
    last = GroupAt(to);
    if (_starts[last] >= to) --last;
    if (first >= GroupCount() || last < first) first = 0, last = -1;
}

}  // namespace engine
