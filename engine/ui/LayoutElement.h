// engine/ui/LayoutElement.h: sizes that a layout group reads from a child; a negative value means "not set".
#pragma once
#include "engine/core/Object.h"

namespace engine {

// The sizes one child asks of a layout along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

// Anything that can tell a layout its sizes (texts, images, layout groups, layout elements). The highest
// priority that sets a value wins, value by value.
class LayoutSource {
public:
    virtual ~LayoutSource() = default;
    virtual int LayoutPriority() const { return 0; }
    // Negative: this source does not set that value.
    virtual float MinSize(int /*axis*/) const { return -1; }
    virtual float PreferredSize(int axis) const = 0;
    virtual float FlexibleSize(int /*axis*/) const { return -1; }
};

class LayoutElement : public Component, public LayoutSource {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    int LayoutPriority() const override { return 1; }
    float MinSize(int axis) const override { return axis == 0 ? minWidth : minHeight; }
    float PreferredSize(int axis) const override { return axis == 0 ? preferredWidth : preferredHeight; }
    float FlexibleSize(int axis) const override { return axis == 0 ? flexibleWidth : flexibleHeight; }

private:
    bool _ignoreLayout = false;
};

class LayoutUtility {
public:
    // Combined over the object's enabled layout sources; 0 when none sets a value. Preferred is at least min.
    static LayoutSizes GetSizes(const Object& object, int axis);
    static bool IgnoresLayout(const Object& object);
};

}  // namespace engine
