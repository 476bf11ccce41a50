// engine/backend/sdl/ShaderRegistry.h: what each named shader does, as a pass over the graphic's texture.
//
// The renderer draws a graphic with a material by drawing the pass's result in place of its texture, its
// texture coordinates mapped onto the result's window. A result is kept until the material, the shader, a
// texture or the drawn size changes.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Types.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Material.h"

namespace engine::sdl {

// What a pass reads: the graphic's own texture (may be empty) and the part of it the graphic shows.
struct ShaderInput {
    const Bitmap* main = nullptr;
    Rect mainUv{0, 0, 1, 1};  // v up
    const Material* material = nullptr;
    // Target pixels the graphic covers on screen; 0 when unknown (the pass then works at texel size).
    int drawnWidth = 0, drawnHeight = 0;
};

// What a pass makes: pixels standing for `window` of the graphic's texture (fractions, v up), so a pass may
// compute only the part the graphic shows, at the size it is drawn.
struct ShaderResult {
    Bitmap pixels;
    Rect window{0, 0, 1, 1};
};

class ShaderRegistry {
public:
    // A picture cut out by the graphic's sprite: "_ContentTex" seen through the window "_UvInfo"
    // (u, v, width, height as fractions of the picture) over the sprite's rectangle, the sprite's alpha
    // as the shape; "_SubTex" blended over it by "_Rate2"; darkened by "_Rate"; a shaded rim unless
    // "_OnlyAlpha" is 1 (a tile in its home slot joins its neighbours seamlessly). Computed at the size
    // the sprite is drawn, sampling picture and shape smoothly, so a large tile stays as sharp as the
    // picture.
    static constexpr const char* TileMask = "TileMask";
    // Luminance, alpha kept.
    static constexpr const char* Grey = "Grey";
    // A box blur of "_Radius" texels (default 4), three passes.
    static constexpr const char* Blur = "Blur";
    // A picture seen through a cut-out: with "_CutoutTex", the texture's alpha times the cut-out's alpha
    // (stretched over the whole texture); without one, alpha below "_Cutoff" (default 0.5) becomes 0,
    // the rest 1.
    static constexpr const char* CutOut = "CutOut";

    using Pass = std::function<ShaderResult(const ShaderInput&)>;
    static ShaderRegistry& Instance();
    // Registers (or replaces) a shader.
    void Register(const std::string& name, Pass pass);
    // nullptr for a name nothing registered.
    const Pass* Find(const std::string& name) const;

private:
    ShaderRegistry();
    std::map<std::string, Pass> _passes;
};

}  // namespace engine::sdl
