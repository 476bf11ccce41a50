// engine/list/ViewsHolder.h: the views of one item of a recycling list, reused for other items while
// scrolling.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class ViewsHolder {
public:
    virtual ~ViewsHolder() = default;
    // The root object of the item's views; the list parents and places it.
    Object* root = nullptr;
    // The item shown now; -1 while the holder waits in the pool.
    int itemIndex = -1;
};

}  // namespace engine
