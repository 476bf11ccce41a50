/*
 * Answers how opaque the mask is at a world point by mapping the point into the rectangle, then
 * into the sprite's pixels. MaskOf finds the mask that applies to an object, and the version tells
 * callers when the sprite was replaced.
 */
#include "engine/ui/SoftMask.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

void SoftMask::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == _sprite) return;
    _sprite = std::move(sprite);
    ++_version;
}

float SoftMask::MaskAlphaAt(Vector2 world) const {
    if (!IsMasking()) return 1;
    Vector2 local = Transform().InverseTransformPoint(world);
    Rect r = Transform().GetRect();
    if (r.width <= 0 || r.height <= 0) return 0;
    float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;  // v up from the bottom
    if (u < 0 || u > 1 || v < 0 || v > 1) return 0;
    const auto& texture = _sprite->GetTexture();
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return 0;
    // The sprite's rect is in texture pixels, top-left origin; a zero rect is the whole texture.
    Rect sr = _sprite->GetRect();
    if (sr.width <= 0 || sr.height <= 0)
        sr = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    int x = std::clamp(static_cast<int>(std::floor(sr.x + u * sr.width)), 0, texture->Width() - 1);
    // Texture rows run downwards while v runs up, hence 1 - v. For a 10-pixel-high sprite at row
    // 0, v = 1 gives row 0, and v = 0 gives 10, which the clamp brings back to 9.
    int y = std::clamp(static_cast<int>(std::floor(sr.y + (1 - v) * sr.height)), 0, texture->Height() - 1);
    return texture->Pixels().GetPixel(x, y).a / 255.f;
}

const SoftMask* SoftMask::MaskOf(const Object* object) {
    // Masks that are disabled or lack a sprite are passed over, and the search goes on upwards.
    for (const Object* o = object ? object->Parent() : nullptr; o; o = o->Parent())
        if (auto* m = o->GetComponent<SoftMask>(); m && m->IsMasking()) return m;
    return nullptr;
}

void SoftMask::Inspect(nlohmann::json& out) const {
    out["softMask"] = _sprite ? _sprite->Name() : std::string();
}

}  // namespace engine
