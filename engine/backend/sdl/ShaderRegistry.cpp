/*
 * Runs named material effects on the CPU over bitmaps and keeps them in a map from name to
 * function. A pass reads a ShaderInput and hands back new pixels plus the window of the source
 * texture they stand for, leaving its input unchanged. The four built-in passes enter the map when
 * the registry is first used; Register adds to or replaces them, and Find looks one up. Grey,
 * cut-out and blur keep the source's size and the default full window, while the tile mask picks
 * its own size and covers just the sprite's part.
 */
#include "engine/backend/sdl/ShaderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Clamping comes before the half is added, so 255 becomes 255.5 and truncates back to 255 instead
// of wrapping; 76.245 gives 76.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// The four texels around (x, y) in texel coordinates (texel centres at .5), blended; edges clamp.
struct Texel {
    float r, g, b, a;
};
Texel Bilinear(const Bitmap& b, float x, float y) {
    // Needs a non-empty bitmap, or the upper bound falls below the lower one; the callers here
    // check first. Taking off 0.5 moves texel centres onto whole numbers: x = 1.25 becomes 0.75,
    // so texel 0 weighs 0.25 and texel 1 weighs 0.75.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(b.Width() - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(b.Height() - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, b.Width() - 1), y1 = std::min(y0 + 1, b.Height() - 1);
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    Color32 c00 = b.GetPixel(x0, y0), c10 = b.GetPixel(x1, y0), c01 = b.GetPixel(x0, y1),
            c11 = b.GetPixel(x1, y1);
    auto mix = [&](std::uint8_t v00, std::uint8_t v10, std::uint8_t v01, std::uint8_t v11) {
        float top = Lerp(static_cast<float>(v00), static_cast<float>(v10), fx);
        float bottom = Lerp(static_cast<float>(v01), static_cast<float>(v11), fx);
        return Lerp(top, bottom, fy);
    };
    return {mix(c00.r, c10.r, c01.r, c11.r), mix(c00.g, c10.g, c01.g, c11.g), mix(c00.b, c10.b, c01.b, c11.b),
            mix(c00.a, c10.a, c01.a, c11.a)};
}

// The picture at (u, v), v up, blended between texels; white for no picture.
Texel Sample(const Bitmap& b, float u, float v) {
    if (b.Empty()) return {255, 255, 255, 255};
    // Bitmap rows run from the top, so v = 1 has to land on row 0.
    return Bilinear(b, u * static_cast<float>(b.Width()), (1 - v) * static_cast<float>(b.Height()));
}

ShaderResult GreyPass(const ShaderInput& in) {
    if (!in.main) return {};
    Bitmap out = *in.main;
    auto& d = out.MutableData();
    for (std::size_t i = 0; i + 3 < d.size(); i += 4) {
        float l = 0.299f * d[i] + 0.587f * d[i + 1] + 0.114f * d[i + 2];
        d[i] = d[i + 1] = d[i + 2] = Byte(l);
    }
    return {std::move(out)};
}

ShaderResult CutOutPass(const ShaderInput& in) {
    if (!in.main) return {};
    Bitmap out = *in.main;
    auto& d = out.MutableData();
    if (auto cut = in.material->GetTexture("_CutoutTex"); cut && !cut->Pixels().Empty()) {
        // The cut-out is stretched over the whole texture (the board picture and its cut-out are made for
        // each other, whatever their pixel sizes).
        const Bitmap& c = cut->Pixels();
        // Source texels per output pixel: a 100 wide cut-out over a 200 wide texture gives 0.5, so
        // pixel 0 samples at 0.25 and pixel 199 at 99.75.
        float sx = static_cast<float>(c.Width()) / static_cast<float>(std::max(1, out.Width()));
        float sy = static_cast<float>(c.Height()) / static_cast<float>(std::max(1, out.Height()));
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                float a =
                    Bilinear(c, (static_cast<float>(x) + 0.5f) * sx, (static_cast<float>(y) + 0.5f) * sy).a;
                auto& alpha = d[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.Width()) +
                                 static_cast<std::size_t>(x)) *
                                    4 +
                                3];
                alpha = Byte(static_cast<float>(alpha) * a / 255.0f);
            }
        return {std::move(out)};
    }
    float cutoff = in.material->GetFloat("_Cutoff", 0.5f);
    // With the default cutoff, alpha 127 (0.498) becomes 0 and 128 (0.502) becomes 255.
    for (std::size_t i = 3; i < d.size(); i += 4) d[i] = static_cast<float>(d[i]) / 255.0f < cutoff ? 0 : 255;
    return {std::move(out)};
}

// One horizontal or vertical box pass of radius r, over premultiplied channels so that clear texels add no
// colour.
void BoxPass(std::vector<float>& src, std::vector<float>& dst, int w, int h, int r, bool horizontal) {
    int len = horizontal ? w : h, lines = horizontal ? h : w;
    for (int line = 0; line < lines; ++line)
        for (int c = 0; c < 4; ++c) {
            auto at = [&](int i) -> std::size_t {
                int x = horizontal ? i : line, y = horizontal ? line : i;
                return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       static_cast<std::size_t>(c);
            };
            // A running sum over 2r + 1 texels keeps the cost per texel independent of r; indices
            // past an end repeat the edge texel. For 10, 20, 30, 40 and r = 1 it starts at 10 + 10
            // + 20 = 40, then adds 30 and drops 10 to give 60, so the second output is 20. src and
            // dst must be different buffers, since texels already passed are read again when they
            // leave the window.
            float sum = 0;
            for (int i = -r; i <= r; ++i) sum += src[at(std::clamp(i, 0, len - 1))];
            for (int i = 0; i < len; ++i) {
                dst[at(i)] = sum / static_cast<float>(2 * r + 1);
                sum += src[at(std::min(i + r + 1, len - 1))] - src[at(std::max(i - r, 0))];
            }
        }
}

ShaderResult BlurPass(const ShaderInput& in) {
    if (!in.main || in.main->Empty()) return {};
    int r = std::clamp(static_cast<int>(std::lround(in.material->GetFloat("_Radius", 4))), 0, 64);
    const Bitmap& b = *in.main;
    int w = b.Width(), h = b.Height();
    std::vector<float> a(b.Data().size()), t(a.size());
    // Colour is weighted by alpha while alpha itself stays on 0 to 255: colour 200 at alpha 51 is
    // stored as 40.
    for (std::size_t i = 0; i < a.size(); i += 4) {
        float alpha = b.Data()[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) a[i + c] = b.Data()[i + c] * alpha;
        a[i + 3] = b.Data()[i + 3];
    }
    // Each round goes from a to t and back, so the result is in a however many rounds run; radius
    // 0 skips them all.
    for (int pass = 0; pass < 3 && r > 0; ++pass) {
        BoxPass(a, t, w, h, r, true);
        BoxPass(t, a, w, h, r, false);
    }
    Bitmap out(w, h);
    auto& d = out.MutableData();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        float alpha = a[i + 3] / 255.0f;
        // Undoes the weighting (40 / 0.2 = 200); a fully clear texel has no colour to recover and
        // would divide by zero.
        for (int c = 0; c < 3; ++c) d[i + c] = Byte(alpha > 0 ? a[i + c] / alpha : 0);
        d[i + 3] = Byte(a[i + 3]);
    }
    return {std::move(out)};
}

ShaderResult TileMaskPass(const ShaderInput& in) {
    const Material& m = *in.material;
    auto content = m.GetTexture("_ContentTex");
    auto sub = m.GetTexture("_SubTex");
    Vector4 uvInfo = m.GetVector("_UvInfo", {0, 0, 1, 1});
    float rate = std::clamp(m.GetFloat("_Rate"), 0.0f, 1.0f);
    // Stays 0 without a second picture, which is what lets the blend below use sub without
    // checking it.
    float rate2 = sub ? std::clamp(m.GetFloat("_Rate2"), 0.0f, 1.0f) : 0.0f;
    bool onlyAlpha = m.GetInt("_OnlyAlpha") == 1;
    if (!in.main || in.main->Empty()) return {};
    const Bitmap& mask = *in.main;
    int w = mask.Width(), h = mask.Height();
    // Texels of the mask texture that the sprite covers, in texel coordinates (y down).
    float rx0 = in.mainUv.x * static_cast<float>(w), rx1 = in.mainUv.xMax() * static_cast<float>(w);
    // Turns v up into rows down: a sprite from v 0.25 to 0.75 on a mask 200 high covers rows 50 to
    // 150.
    float ry0 = (1 - in.mainUv.yMax()) * static_cast<float>(h),
          ry1 = (1 - in.mainUv.y) * static_cast<float>(h);
    float spanX = std::max(1.0f, rx1 - rx0), spanY = std::max(1.0f, ry1 - ry0);
    // The result covers the sprite only, one pixel per target pixel it is drawn on.
    constexpr int MaxSide = 4096;
    // An unknown drawn size falls back to the sprite's texel span, rounded up; the lower bound of
    // 1 keeps the output from being empty.
    int ow = std::clamp(in.drawnWidth > 0 ? in.drawnWidth : static_cast<int>(std::ceil(spanX)), 1, MaxSide);
    int oh = std::clamp(in.drawnHeight > 0 ? in.drawnHeight : static_cast<int>(std::ceil(spanY)), 1, MaxSide);
    Bitmap out(ow, oh);
    auto alphaAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : mask.GetPixel(x, y).a;
    };
    constexpr int Rim = 2;  // mask texels
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            // Where this pixel lies over the sprite (0..1, t down), on the mask and on the picture.
            float s = (static_cast<float>(ox) + 0.5f) / static_cast<float>(ow);
            float t = (static_cast<float>(oy) + 0.5f) / static_cast<float>(oh);
            float mx = rx0 + s * spanX, my = ry0 + t * spanY;
            float a = Bilinear(mask, mx, my).a;
            if (a <= 0) continue;
            // t runs down and v up, hence 1 - t: with _UvInfo (0.25, 0.5, 0.25, 0.25), s = 0.5 and
            // t = 0 give u = 0.375 and v = 0.75, the window's top.
            float u = uvInfo.x + s * uvInfo.z, v = uvInfo.y + (1 - t) * uvInfo.w;
            Texel c = content ? Sample(content->Pixels(), u, v) : Texel{255, 255, 255, 255};
            if (rate2 > 0) {
                Texel sc = Sample(sub->Pixels(), u, v);
                c.r = Lerp(c.r, sc.r, rate2);
                c.g = Lerp(c.g, sc.g, rate2);
                c.b = Lerp(c.b, sc.b, rate2);
            }
            float shade = 1 - rate;
            if (!onlyAlpha) {
                int x = static_cast<int>(mx), y = static_cast<int>(my);
                bool edge = false;
                // A pixel is on the rim when a texel one or two steps left, right, up or down has
                // alpha exactly 0. alphaAt gives 0 outside the mask, so the texture's border
                // counts as an edge too. At _Rate 0.2 the shade drops from 0.8 to 0.6 there.
                for (int d = 1; d <= Rim && !edge; ++d)
                    edge = alphaAt(x - d, y) == 0 || alphaAt(x + d, y) == 0 || alphaAt(x, y - d) == 0 ||
                           alphaAt(x, y + d) == 0;
                if (edge) shade *= 0.75f;
            }
            out.SetPixel(ox, oy,
                         {Byte(c.r * shade), Byte(c.g * shade), Byte(c.b * shade), Byte(a * c.a / 255.0f)});
        }
    // The window must be the sprite's own part, because texture coordinates are remapped through
    // it onto these pixels.
    return {std::move(out), in.mainUv};
}

}  // namespace

ShaderRegistry::ShaderRegistry() {
    _passes[TileMask] = TileMaskPass;
    _passes[Grey] = GreyPass;
    _passes[Blur] = BlurPass;
    _passes[CutOut] = CutOutPass;
}

ShaderRegistry& ShaderRegistry::Instance() {
    static ShaderRegistry registry;
    return registry;
}

void ShaderRegistry::Register(const std::string& name, Pass pass) {
    _passes[name] = std::move(pass);
}

// The pointer is to the map's own entry: adding other names leaves it valid, and registering the
// same name again changes the function behind it.
const ShaderRegistry::Pass* ShaderRegistry::Find(const std::string& name) const {
    auto it = _passes.find(name);
    return it == _passes.end() ? nullptr : &it->second;
}

}  // namespace engine::sdl
