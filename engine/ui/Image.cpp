/*
 * Builds the mesh of a picture as one quad, as nine slices, or as the part that a fill amount
 * reveals. BuildMesh clears the mesh, takes the rectangle from DrawRect and passes it to the
 * builder for the type. The setters mark the graphic dirty when they change what is drawn. Without
 * a sprite the same shapes are drawn with no texture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/ui/Canvas.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = std::move(sprite);
    MarkDirty();
}
void Image::SetType(Type type) {
    _type = type;
    MarkDirty();
}
void Image::SetFillMethod(FillMethod method) {
    _fillMethod = method;
    MarkDirty();
}
void Image::SetFillAmount(float amount) {
    float a = Clamp01(amount);
    // Compared after clamping, so going from 1 to 1.2 changes nothing and keeps the version.
    if (a == _fillAmount) return;
    _fillAmount = a;
    MarkDirty();
}
void Image::SetFillOrigin(FillOrigin origin) {
    _fillOrigin = origin;
    MarkDirty();
}
void Image::SetFillClockwise(bool on) {
    _fillClockwise = on;
    MarkDirty();
}
void Image::SetPreserveAspect(bool on) {
    _preserveAspect = on;
    MarkDirty();
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    Rect r = _sprite->GetRect();
    // Converts sprite pixels to canvas units: at 50 pixels per unit the factor is 2, so 200 pixels
    // become 400 units.
    float k = Canvas::ReferencePixelsPerUnit / _sprite->PixelsPerUnit();
    Transform().SetSize({r.width * k, r.height * k});
}

std::shared_ptr<Texture> Image::MainTexture() const {
    return _sprite ? _sprite->GetTexture() : nullptr;
}
std::string Image::SpriteName() const {
    return _sprite ? _sprite->Name() : std::string();
}

Rect Image::DrawRect() const {
    Rect r = Transform().GetRect();
    // A sliced image takes up the stretch in its middle parts, so the aspect setting does not
    // apply to it.
    if (!_preserveAspect || !_sprite || _type == Type::Sliced) return r;
    Rect s = _sprite->GetRect();
    if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = s.width / s.height;
    float rectAspect = r.width / r.height;
    Vector2 pv = Transform().pivot;
    // The side that would overflow sets the limit and the other shrinks. A 200x100 sprite in a
    // 100x100 rectangle becomes 50 high, and the pivot divides the spare 50: at 0.5 the picture
    // moves up by 25.
    if (spriteAspect > rectAspect) {
        float h = r.width / spriteAspect;
        r.y += (r.height - h) * pv.y;
        r.height = h;
    } else {
        float w = r.height * spriteAspect;
        r.x += (r.width - w) * pv.x;
        r.width = w;
    }
    return r;
}

void Image::BuildMesh(UIMesh& mesh) const {
    mesh.Clear();
    Rect r = DrawRect();
    switch (_type) {
        case Type::Simple:
            BuildSimple(mesh, r);
            break;
        case Type::Sliced:
            BuildSliced(mesh, r);
            break;
        case Type::Filled:
            BuildFilled(mesh, r);
            break;
    }
}

void Image::BuildSimple(UIMesh& mesh, Rect r) const {
    Rect uv = _sprite ? _sprite->UvRect() : Rect{0, 0, 1, 1};
    mesh.AddQuad({r.x, r.y}, {r.xMax(), r.yMax()}, {uv.x, uv.y}, {uv.xMax(), uv.yMax()}, GetColor());
}

void Image::BuildSliced(UIMesh& mesh, Rect r) const {
    if (!_sprite || _sprite->Border().IsZero()) return BuildSimple(mesh, r);
    SpriteBorder b = _sprite->Border();
    Rect uv = _sprite->UvRect();
    Rect sr = _sprite->GetRect();
    float k = Canvas::ReferencePixelsPerUnit / _sprite->PixelsPerUnit();
    float l = b.left * k, rt = b.right * k, bt = b.bottom * k, tp = b.top * k;
    // A rectangle smaller than its borders shrinks them in proportion rather than overlapping them.
    if (l + rt > r.width && l + rt > 0) {
        // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, which leaves no
        // middle.
        float s = r.width / (l + rt);
        l *= s;
        rt *= s;
    }
    if (bt + tp > r.height && bt + tp > 0) {
        float s = r.height / (bt + tp);
        bt *= s;
        tp *= s;
    }
    float xs[4] = {r.x, r.x + l, r.xMax() - rt, r.xMax()};
    float ys[4] = {r.y, r.y + bt, r.yMax() - tp, r.yMax()};
    // Texture cuts use the borders in sprite pixels, not the shrunk ones, so a squeezed corner
    // still shows its whole piece of the sprite.
    float us[4] = {uv.x, uv.x + uv.width * b.left / sr.width, uv.xMax() - uv.width * b.right / sr.width,
                   uv.xMax()};
    float vs[4] = {uv.y, uv.y + uv.height * b.bottom / sr.height, uv.yMax() - uv.height * b.top / sr.height,
                   uv.yMax()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Slices without area, such as those of a zero border, add no quad.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]},
                         GetColor());
        }
}

void Image::BuildFilled(UIMesh& mesh, Rect r) const {
    if (_fillAmount <= 0) return;
    Rect uv = _sprite ? _sprite->UvRect() : Rect{0, 0, 1, 1};
    float a = _fillAmount;
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        Vector2 p0{r.x, r.y}, p1{r.xMax(), r.yMax()}, t0{uv.x, uv.y}, t1{uv.xMax(), uv.yMax()};
        bool horizontal = _fillMethod == FillMethod::Horizontal;
        // These references pick the axis to cut, so the code below serves both directions.
        float& pLo = horizontal ? p0.x : p0.y;
        float& pHi = horizontal ? p1.x : p1.y;
        float& tLo = horizontal ? t0.x : t0.y;
        float& tHi = horizontal ? t1.x : t1.y;
        // Origin 0 grows from the low edge, others from the high one: at 0.25 a span of 0..100
        // shows 0..25 or 75..100. Texture and position are cut by the same fraction, so the
        // picture is uncovered and not squeezed.
        if (_fillOrigin == 0) {
            pHi = Lerp(pLo, pHi, a);
            tHi = Lerp(tLo, tHi, a);
        } else {
            pLo = Lerp(pHi, pLo, a);
            tLo = Lerp(tHi, tLo, a);
        }
        mesh.AddQuad(p0, p1, t0, t1, GetColor());
        return;
    }
    // A full sweep covers the whole rectangle, so one quad replaces the fan.
    if (a >= 1) return BuildSimple(mesh, r);
    // Radial: a fan from the centre over the part of the rectangle swept from the origin's direction.
    constexpr float Pi = std::numbers::pi_v<float>;
    Vector2 c = r.center();
    float hw = r.width / 2, hh = r.height / 2;
    if (hw <= 0 || hh <= 0) return;
    // Origins 0 to 3 start at the bottom, right, top and left. Angles grow counter-clockwise, so a
    // clockwise sweep is negative.
    float startAngles[4] = {-Pi / 2, 0, Pi / 2, Pi};
    float start = startAngles[std::clamp(_fillOrigin, 0, 3)];
    float sweep = a * 2 * Pi * (_fillClockwise ? -1.0f : 1.0f);
    auto toUv = [&](Vector2 p) {
        return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (p.y - r.y) / r.height * uv.height};
    };
    // Follows a ray from the centre to the nearer side of the rectangle. A ray parallel to a side
    // gets a huge distance for it, so the other side decides.
    auto edgePoint = [&](float ang) {
        float cs = std::cos(ang), sn = std::sin(ang);
        float tx = std::abs(cs) > 1e-6f ? hw / std::abs(cs) : 1e30f;
        float ty = std::abs(sn) > 1e-6f ? hh / std::abs(sn) : 1e30f;
        float t = std::min(tx, ty);
        return Vector2{c.x + cs * t, c.y + sn * t};
    };
    std::vector<UIVertex> fan;
    fan.push_back({c, toUv(c), GetColor()});
    auto add = [&](Vector2 p) { fan.push_back({p, toUv(p), GetColor()}); };
    add(edgePoint(start));
    // Corners lie at these angles; every corner passed by the sweep is a vertex of the fan.
    float corner = std::atan2(hh, hw);
    float corners[4] = {corner, Pi - corner, Pi + corner, 2 * Pi - corner};
    std::vector<float> passed;
    for (float k : corners)
        for (int turn = -2; turn <= 2; ++turn) {
            // The start and the sweep can lie outside 0..2 Pi, so each corner is also tried whole
            // turns away.
            float ang = k + turn * 2 * Pi;
            // Position along the sweep as a fraction; dividing by the signed sweep makes it
            // positive in both directions. In a square, half a turn counter-clockwise from the
            // bottom passes corners at 0.25 and 0.75.
            float rel = (ang - start) / sweep;
            if (rel > 0 && rel < 1) passed.push_back(rel);
        }
    // The rim has to be in sweep order, or the fan's triangles would overlap.
    std::sort(passed.begin(), passed.end());
    for (float rel : passed) add(edgePoint(start + rel * sweep));
    add(edgePoint(start + sweep));
    // The centre stays first as the hub in either case; only the rim behind it is reversed for a
    // clockwise fill.
    if (!_fillClockwise) {
        mesh.AddFan(fan);
        return;
    }
    // Keep the triangles counter-clockwise whatever the direction of the sweep.
    std::reverse(fan.begin() + 1, fan.end());
    mesh.AddFan(fan);
}

void Image::Inspect(nlohmann::json& out) const {
    Graphic::Inspect(out);
    out["sprite"] = SpriteName();
    if (_type == Type::Filled) out["fillAmount"] = _fillAmount;
}

}  // namespace engine
