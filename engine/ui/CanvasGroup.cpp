/*
 * Combines the settings of the enabled groups from an object up to the root. Alphas multiply, so
 * 0.5 inside 0.5 gives 0.25, while one group switched off is enough to turn a flag false. Without
 * groups the results are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
template <class F>
void ForEachGroup(const Object* o, F&& f) {
    // Goes through the components one by one, so several groups on one object all count.
    for (; o; o = o->Parent())
        for (Component* c : o->Components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->Enabled()) f(*g);
}
}  // namespace

float CanvasGroup::AlphaOf(const Object* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.GetAlpha(); });
    return a;
}

bool CanvasGroup::InteractableOf(const Object* object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.IsInteractable(); });
    return on;
}

bool CanvasGroup::BlocksRaycastsOf(const Object* object) {
    bool on = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { on = on && g.BlocksRaycasts(); });
    return on;
}

void CanvasGroup::Inspect(nlohmann::json& out) const {
    out["alpha"] = _alpha;
    out["interactable"] = _interactable;
    out["blocksRaycasts"] = _blocksRaycasts;
}

}  // namespace engine
