// engine/gfx/Sprite.h: a rectangle of a texture with a pivot, nine-slice borders and an optional outline.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/gfx/Texture.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // pixels
    constexpr bool operator==(const SpriteBorder&) const = default;
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
};

class Sprite {
public:
    static constexpr float DefaultPixelsPerUnit = 100;

    // `rect` in texture pixels, origin top-left, y down (the bitmap's order); `pivot` normalised with y up.
    // A rect of zero size means the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = DefaultPixelsPerUnit,
                                          SpriteBorder border = {});

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    Rect GetRect() const { return _rect; }
    Vector2 Pivot() const { return _pivot; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    SpriteBorder Border() const { return _border; }
    // The rect as texture coordinates, u to the right and v up from the bottom.
    Rect UvRect() const;

    // A shape outline from metadata, normalised 0..1 over the rect with y down; empty when none was given.
    const std::vector<Vector2>& OutlineHint() const { return _outlineHint; }
    void SetOutlineHint(std::vector<Vector2> points) { _outlineHint = std::move(points); }

private:
    std::string _name;
    std::shared_ptr<Texture> _texture;
    Rect _rect;
    Vector2 _pivot{0.5f, 0.5f};
    float _pixelsPerUnit = DefaultPixelsPerUnit;
    SpriteBorder _border;
    std::vector<Vector2> _outlineHint;
};

}  // namespace engine
