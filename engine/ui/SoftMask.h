// engine/ui/SoftMask.h: shows the graphics below it only where a sprite, stretched over its rectangle, is
// opaque.
//
// The renderer multiplies each masked graphic's alpha by MaskAlphaAt; with no sprite nothing is masked.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class SoftMask : public Component {
public:
    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Masking happens while the component is enabled, active and has a sprite.
    bool IsMasking() const { return _sprite && IsActiveAndEnabled(); }

    // The mask's alpha (0..1) at a world point: 0 outside the rectangle, the sprite's alpha inside
    // (nearest texel); 1 everywhere when not masking.
    float MaskAlphaAt(Vector2 world) const;
    // The nearest masking soft mask above `object` (the object itself excluded: a mask masks its children).
    static const SoftMask* MaskOf(const Object* object);
    // Changes with the sprite, so renderers can cache.
    std::uint64_t Version() const { return _version; }

    void Inspect(nlohmann::json& out) const override;

private:
    std::shared_ptr<Sprite> _sprite;
    std::uint64_t _version = 1;
};

}  // namespace engine
