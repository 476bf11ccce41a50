#include "engine/backend/sdl/ShaderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Nearest texel at (u, v), v up.
Color32 Sample(const Bitmap& b, float u, float v) {
    if (b.Empty()) return {255, 255, 255, 255};
    int x = std::clamp(static_cast<int>(u * static_cast<float>(b.Width())), 0, b.Width() - 1);
    int y = std::clamp(static_cast<int>((1 - v) * static_cast<float>(b.Height())), 0, b.Height() - 1);
    return b.GetPixel(x, y);
}

Bitmap GreyPass(const ShaderInput& in) {
    if (!in.main) return {};
    Bitmap out = *in.main;
    auto& d = out.MutableData();
    for (std::size_t i = 0; i + 3 < d.size(); i += 4) {
        float l = 0.299f * d[i] + 0.587f * d[i + 1] + 0.114f * d[i + 2];
        d[i] = d[i + 1] = d[i + 2] = Byte(l);
    }
    return out;
}

Bitmap CutOutPass(const ShaderInput& in) {
    if (!in.main) return {};
    float cutoff = in.material->GetFloat("_Cutoff", 0.5f);
    Bitmap out = *in.main;
    auto& d = out.MutableData();
    for (std::size_t i = 3; i < d.size(); i += 4) d[i] = static_cast<float>(d[i]) / 255.0f < cutoff ? 0 : 255;
    return out;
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
            float sum = 0;
            for (int i = -r; i <= r; ++i) sum += src[at(std::clamp(i, 0, len - 1))];
            for (int i = 0; i < len; ++i) {
                dst[at(i)] = sum / static_cast<float>(2 * r + 1);
                sum += src[at(std::min(i + r + 1, len - 1))] - src[at(std::max(i - r, 0))];
            }
        }
}

Bitmap BlurPass(const ShaderInput& in) {
    if (!in.main || in.main->Empty()) return {};
    int r = std::clamp(static_cast<int>(std::lround(in.material->GetFloat("_Radius", 4))), 0, 64);
    const Bitmap& b = *in.main;
    int w = b.Width(), h = b.Height();
    std::vector<float> a(b.Data().size()), t(a.size());
    for (std::size_t i = 0; i < a.size(); i += 4) {
        float alpha = b.Data()[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) a[i + c] = b.Data()[i + c] * alpha;
        a[i + 3] = b.Data()[i + 3];
    }
    for (int pass = 0; pass < 3 && r > 0; ++pass) {
        BoxPass(a, t, w, h, r, true);
        BoxPass(t, a, w, h, r, false);
    }
    Bitmap out(w, h);
    auto& d = out.MutableData();
    for (std::size_t i = 0; i < a.size(); i += 4) {
        float alpha = a[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) d[i + c] = Byte(alpha > 0 ? a[i + c] / alpha : 0);
        d[i + 3] = Byte(a[i + 3]);
    }
    return out;
}

Bitmap TileMaskPass(const ShaderInput& in) {
    const Material& m = *in.material;
    auto content = m.GetTexture("_ContentTex");
    auto sub = m.GetTexture("_SubTex");
    Vector4 uvInfo = m.GetVector("_UvInfo", {0, 0, 1, 1});
    float rate = std::clamp(m.GetFloat("_Rate"), 0.0f, 1.0f);
    float rate2 = sub ? std::clamp(m.GetFloat("_Rate2"), 0.0f, 1.0f) : 0.0f;
    bool onlyAlpha = m.GetInt("_OnlyAlpha") == 1;
    if (!in.main || in.main->Empty()) return {};
    const Bitmap& mask = *in.main;
    int w = mask.Width(), h = mask.Height();
    Bitmap out(w, h);
    // Texels of the mask texture that the sprite covers, in texel coordinates (y down).
    float rx0 = in.mainUv.x * static_cast<float>(w), rx1 = in.mainUv.xMax() * static_cast<float>(w);
    float ry0 = (1 - in.mainUv.yMax()) * static_cast<float>(h),
          ry1 = (1 - in.mainUv.y) * static_cast<float>(h);
    auto alphaAt = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : mask.GetPixel(x, y).a;
    };
    constexpr int Rim = 2;
    for (int y = std::max(0, static_cast<int>(ry0)); y < std::min(h, static_cast<int>(std::ceil(ry1))); ++y)
        for (int x = std::max(0, static_cast<int>(rx0)); x < std::min(w, static_cast<int>(std::ceil(rx1)));
             ++x) {
            std::uint8_t a = mask.GetPixel(x, y).a;
            if (a == 0) continue;
            // Where this texel lies over the sprite (0..1, v up), then on the picture.
            float s = (static_cast<float>(x) + 0.5f - rx0) / std::max(1.0f, rx1 - rx0);
            float t = 1 - (static_cast<float>(y) + 0.5f - ry0) / std::max(1.0f, ry1 - ry0);
            float u = uvInfo.x + s * uvInfo.z, v = uvInfo.y + t * uvInfo.w;
            Color32 c = content ? Sample(content->Pixels(), u, v) : Color32{255, 255, 255, 255};
            float r = c.r, g = c.g, bl = c.b;
            if (rate2 > 0) {
                Color32 sc = Sample(sub->Pixels(), u, v);
                r = Lerp(r, sc.r, rate2);
                g = Lerp(g, sc.g, rate2);
                bl = Lerp(bl, sc.b, rate2);
            }
            float shade = 1 - rate;
            if (!onlyAlpha) {
                bool edge = false;
                for (int d = 1; d <= Rim && !edge; ++d)
                    edge = alphaAt(x - d, y) == 0 || alphaAt(x + d, y) == 0 || alphaAt(x, y - d) == 0 ||
                           alphaAt(x, y + d) == 0;
                if (edge) shade *= 0.75f;
            }
            out.SetPixel(x, y,
                         {Byte(r * shade), Byte(g * shade), Byte(bl * shade),
                          Byte(static_cast<float>(a) * static_cast<float>(c.a) / 255.0f)});
        }
    return out;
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

const ShaderRegistry::Pass* ShaderRegistry::Find(const std::string& name) const {
    auto it = _passes.find(name);
    return it == _passes.end() ? nullptr : &it->second;
}

}  // namespace engine::sdl
