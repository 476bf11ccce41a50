// engine/ui/CanvasGroup.h: alpha, interactability and raycast blocking for a whole subtree.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float GetAlpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = Clamp01(alpha); }
    bool IsInteractable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    // Off: nothing below this group is hit by the pointer; the pointer passes to what lies behind.
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }

    // Products and conjunctions over every enabled group from `object` up to the root.
    static float AlphaOf(const Object* object);
    static bool InteractableOf(const Object* object);
    static bool BlocksRaycastsOf(const Object* object);

    void Inspect(nlohmann::json& out) const override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
};

}  // namespace engine
