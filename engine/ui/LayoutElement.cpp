/*
 * Merges the sizes offered by an object's enabled layout sources into one set per axis.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>
#include <climits>

namespace engine {

bool LayoutUtility::IgnoresLayout(const Object& object) {
    auto* e = object.GetComponent<LayoutElement>();
    return e && e->Enabled() && e->IgnoreLayout();
}

LayoutSizes LayoutUtility::GetSizes(const Object& object, int axis) {
    struct Pick {
        int priority = INT_MIN;
        float value = 0;
        // Negatives drop out before priorities are compared, so a LayoutElement with only minWidth
        // set leaves the preferred width to lower priorities. Equal priorities keep the larger
        // value.
        void Offer(int p, float v) {
            if (v < 0) return;
            if (p > priority) {
                priority = p;
                value = v;
            } else if (p == priority) {
                value = std::max(value, v);
            }
        }
    } minP, prefP, flexP;
    for (Component* c : object.Components()) {
        auto* src = dynamic_cast<LayoutSource*>(c);
        if (!src || !c->Enabled()) continue;
        int p = src->LayoutPriority();
        minP.Offer(p, src->MinSize(axis));
        prefP.Offer(p, src->PreferredSize(axis));
        flexP.Offer(p, src->FlexibleSize(axis));
    }
    LayoutSizes s{minP.value, prefP.value, flexP.value};
    // Min and preferred may come from different sources: min 50 with preferred 30 gives preferred
    // 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

}  // namespace engine
