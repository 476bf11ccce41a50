/*
 * Draws a world's UI graphics, text and particles, then the overlays, through an SDL renderer.
 * DrawFrame fixes the scale from screen units to target pixels, and each drawing method turns its
 * content into vertices for Emit, which gathers them into a batch per texture. Flush sends the
 * batch to SDL, and it has to run before the texture or the clip rectangle changes, or waiting
 * geometry would be drawn with the wrong state. Uploaded textures, shader results and glyph images
 * are cached between frames, and Sweep lets go of stale ones once the frame has been flushed.
 * DrawFrameIfChanged skips the work when a hash of the scene matches that of the last still frame.
 */
#include "engine/backend/sdl/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/backend/sdl/ShaderRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SoftMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

namespace engine::sdl {

namespace {

// Adding a half before the cut rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Bytes an entry counts against the glyph budget, at four per pixel. An entry without a texture
// counts as nothing, so adding and removing it leaves _glyphBytes right.
std::size_t GlyphSize(const auto& e) {
    return e.texture ? static_cast<std::size_t>(e.width) * static_cast<std::size_t>(e.height) * 4 : 0;
}

// Walks parents before children and appends in that order, which DrawWorld's stable sort keeps for
// equal sorting orders. An inactive or destroyed object cuts off its whole subtree.
void CollectParticles(const Object& o, std::vector<const ParticleSystem*>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    for (Component* c : o.Components())
        if (auto* ps = ComponentCast<const ParticleSystem>(c); ps && ps->Enabled() && ps->DrawsItself())
            out.push_back(ps);
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectParticles(*o.Child(i), out);
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::shared_ptr<TextRenderer> text)
    : _renderer(renderer), _text(text ? std::move(text) : std::make_shared<TextRenderer>()) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    // Software rendering needs its own handling: Flush splits large textured triangles for it, and
    // Emit tries plain copies before triangles.
    _software = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    _preferCopies = _software;
}

// Renders into a surface in memory instead of a window. Sizes below 1 are raised to 1, and nullptr
// comes back, with a log line, when SDL cannot make the surface or the renderer.
std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height,
                                                    std::shared_ptr<TextRenderer> text) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Logger::Error(std::string("off-screen surface failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Logger::Error(std::string("software renderer failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto out = std::make_unique<Renderer>(r, std::move(text));
    // A non-null _surface marks the SDL renderer as owned, so the destructor destroys both. Until
    // it is set, the renderer would be left alone.
    out->_surface = surface;
    return out;
}

// Textures go before the renderer they were made with. A renderer handed to the constructor stays
// with the caller; the one made by CreateOffscreen is destroyed, and then the surface it draws
// into.
Renderer::~Renderer() {
    for (auto& [k, e] : _textures) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : _glyphs) SDL_DestroyTexture(e.texture);
    _textures.clear();
    _glyphs.clear();
    if (_surface) {
        SDL_DestroyRenderer(_renderer);
        SDL_FreeSurface(_surface);
    }
}

// SDL reports the size of the current render target, so during RenderToTexture this is the
// texture's width and not the window's.
int Renderer::TargetWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int Renderer::TargetHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

// A negative width or height stands for the whole target in that direction. DrawFrame works the
// value out, so a new viewport takes effect with the next frame.
void Renderer::SetViewport(int x, int y, int width, int height) {
    _viewX = x;
    _viewY = y;
    _viewW = width;
    _viewH = height;
}

// World y grows upwards and target y downwards, hence the flip. With _screenH 600, _sy 2 and no
// offset, world y 600 lands on pixel row 0 and world y 0 on 1200.
Vector2 Renderer::ToTarget(Vector2 w) const {
    return {static_cast<float>(_viewX) + w.x * _sx, static_cast<float>(_viewY) + (_screenH - w.y) * _sy};
}

// Draws one complete frame into the current render target without presenting it. The scale is
// worked out first because ToTarget, the clip and the font sizes all read it.
void Renderer::DrawFrame(const World& world, Color clear) {
    ++_frame;
    _stats.batches = 0;
    _stats.triangles = 0;
    int tw = TargetWidth(), th = TargetHeight();
    int vw = _viewW < 0 ? tw : _viewW, vh = _viewH < 0 ? th : _viewH;
    _screenH = static_cast<float>(Screen::Height());
    // Target pixels per screen unit: a viewport 1280 wide over a screen 640 wide gives 2. The
    // lower bound of 1 keeps an empty screen from dividing by zero.
    _sx = static_cast<float>(vw) / static_cast<float>(std::max(1, Screen::Width()));
    _sy = static_cast<float>(vh) / std::max(1.0f, _screenH);
    // SDL's clip and _clipped are reset together, since SetClip compares against _clipped to
    // decide whether SDL has to be told.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _clipped = false;
    SDL_SetRenderDrawColor(_renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(_renderer);
    DrawWorld(world);
    // The loop runs over a copy, so an overlay may add or remove overlays while it is being drawn.
    for (auto& overlay : std::vector(_overlays)) overlay.draw(*this);
    // The batch holds a bare SDL texture pointer, so it has to go out before Sweep destroys
    // textures.
    Flush();
    SetScreenClip(std::nullopt);
    Sweep();
}

namespace {

// FNV-1a over what the frame is drawn from.
struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    template <class V>
    void Add(const V& v) {
        // The raw bytes are hashed, so a pointer counts by its address and not by what it points
        // to. A type with padding would bring in undefined bytes and make equal scenes look
        // different.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (std::size_t i = 0; i < sizeof v; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

// The address notices another texture being put in place, and the version notices new pixels in
// the same one.
void AddTexture(Hash& h, const Texture* t) {
    h.Add(t);
    if (t) h.Add(t->Version());
}

// Folds one object and its subtree; false when something in it moves by itself (live particles).
bool Fold(const Object& o, Hash& h) {
    // A hidden subtree adds nothing and counts as still, even with live particles inside. Showing
    // it again adds its fields and so changes the hash.
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return true;
    const RectTransform& t = o.Transform();
    h.Add(&o);
    h.Add(t.anchorMin);
    h.Add(t.anchorMax);
    h.Add(t.pivot);
    h.Add(t.anchoredPosition);
    h.Add(t.sizeDelta);
    h.Add(t.localScale);
    h.Add(t.localRotationZ);
    h.Add(t.localZ);
    for (Component* c : o.Components()) {
        h.Add(c);
        h.Add(c->Enabled());
        // A disabled component counts by its address and flag alone, so changes to it cause no
        // redraw until it is enabled.
        if (!c->Enabled()) continue;
        if (auto* g = ComponentCast<const Graphic>(c)) {
            h.Add(g->Version());
            const auto& material = g->GetMaterial();
            h.Add(material.get());
            if (material) {
                h.Add(material->Version());
                // Textures among the properties are folded with their own versions; other property
                // values are covered by the material's version.
                for (auto& [name, value] : material->Properties())
                    if (auto* tex = std::get_if<std::shared_ptr<Texture>>(&value)) AddTexture(h, tex->get());
            }
            AddTexture(h, g->MainTexture().get());
        } else if (auto* group = ComponentCast<const CanvasGroup>(c)) {
            h.Add(group->GetAlpha());
        } else if (auto* canvas = ComponentCast<const Canvas>(c)) {
            h.Add(canvas->SortingOrder());
            h.Add(canvas->OverrideSorting());
        } else if (auto* mask = ComponentCast<const SoftMask>(c)) {
            h.Add(mask->Version());
        } else if (auto* ps = ComponentCast<const ParticleSystem>(c)) {
            // Live particles end the walk at once: Signature then reports an animating scene and
            // the partial hash is dropped.
            if (ps->IsAlive()) return false;
        }
    }
    // The count keeps tree shapes apart: an object with two children hashes differently from one
    // with a single child followed by a sibling.
    h.Add(o.ChildCount());
    for (std::size_t i = 0; i < o.ChildCount(); ++i)
        if (!Fold(*o.Child(i), h)) return false;
    return true;
}

}  // namespace

// When animating comes back true the returned 0 means nothing and must not be compared. Running
// tweens, a showing overlay and live particles all set it.
std::uint64_t Renderer::Signature(const World& world, Color clear, bool& animating) const {
    animating = TweenManager::Get().ActiveCount() > 0;
    // An overlay added without a showing function cannot say that it is idle, so it counts as
    // moving in every frame.
    for (const auto& overlay : _overlays)
        if (!overlay.showing || overlay.showing()) animating = true;
    if (animating) return 0;
    Hash h;
    h.Add(clear);
    h.Add(Screen::Width());
    h.Add(Screen::Height());
    h.Add(TargetWidth());
    h.Add(TargetHeight());
    h.Add(std::array{_viewX, _viewY, _viewW, _viewH});
    for (Object* root : world.Roots())
        if (!Fold(*root, h)) {
            animating = true;
            return 0;
        }
    return h.h;
}

// Returns false when the previous picture still holds and nothing was drawn. While something
// moves, each call draws and leaves _stillValid false. The first call after the movement ends
// therefore draws once more and stores its signature, and the calls after that are skipped until
// the hash changes.
bool Renderer::DrawFrameIfChanged(const World& world, Color clear) {
    bool animating = false;
    std::uint64_t signature = Signature(world, clear, animating);
    if (!animating && _stillValid && signature == _stillSignature) return false;
    DrawFrame(world, clear);
    _stillSignature = signature;
    _stillValid = !animating;
    return true;
}

void Renderer::Present() {
    SDL_RenderPresent(_renderer);
}

// Merges two sequences by sorting order, graphics and particle systems. Particles are sorted here,
// while the items are taken in the order Collect gives, so the merge depends on that order being
// ascending.
void Renderer::DrawWorld(const World& world) {
    auto items = UIDrawList::Collect(world);
    std::vector<const ParticleSystem*> particles;
    for (Object* root : world.Roots()) CollectParticles(*root, particles);
    // The sort is stable so that systems of equal order keep their hierarchy order and do not swap
    // from frame to frame.
    std::stable_sort(
        particles.begin(), particles.end(),
        [](const ParticleSystem* a, const ParticleSystem* b) { return a->sortingOrder < b->sortingOrder; });
    std::size_t p = 0;
    for (const UIDrawItem& item : items) {
        // A particle system draws after the graphics of its own order and below those of higher orders.
        while (p < particles.size() && particles[p]->sortingOrder < item.sortingOrder)
            DrawParticles(*particles[p++]);
        SetClip(item.clipped, item.clipRect);
        if (auto* t = ComponentCast<const Text>(item.graphic))
            DrawText(*t, item);
        else
            DrawGraphic(*item.graphic, item);
    }
    SetClip(false, {});
    while (p < particles.size()) DrawParticles(*particles[p++]);
}

// Takes the rectangle in world units with its origin at the bottom left, and turns it into whole
// target pixels. The top-left corner comes from yMax because of the flip in ToTarget.
void Renderer::SetClip(bool clipped, Rect c) {
    Rect target;
    if (clipped) {
        Vector2 a = ToTarget({c.x, c.yMax()}), b = ToTarget({c.xMax(), c.y});
        // Edges are rounded rather than the size, so two masks sharing an edge meet on the same
        // pixel. Edges at 10.4 and 20.6 become 10 and 21, a width of 11.
        target = {std::floor(a.x + 0.5f), std::floor(a.y + 0.5f), 0, 0};
        target.width = std::max(0.0f, std::floor(b.x + 0.5f) - target.x);
        target.height = std::max(0.0f, std::floor(b.y + 0.5f) - target.y);
    }
    // Comparing the rounded rectangle lets neighbours under the same mask share a batch, since an
    // unchanged clip needs no flush.
    if (clipped == _clipped && (!clipped || target == _clipTarget)) return;
    // What is waiting was emitted under the old clip, so it is drawn before the clip changes.
    Flush();
    _clipped = clipped;
    _clipTarget = target;
    if (!clipped) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(target.x), static_cast<int>(target.y), static_cast<int>(target.width),
               static_cast<int>(target.height)};
    // SDL treats an empty clip rectangle as no clip; an empty mask shows nothing instead.
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(_renderer, &r);
}

// Gives the SDL texture for an engine texture, sending pixels only when it is new or its version
// has moved on. A missing or empty texture gives nullptr, which Emit draws as plain colour.
SDL_Texture* Renderer::Upload(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->Pixels().Empty()) return nullptr;
    auto& e = _textures[texture.get()];
    // The cache is keyed by address, and a new texture can be given the address of one that has
    // been freed. The expired owner shows this even when the versions happen to be equal.
    bool expired = e.texture && e.owner.expired();
    if (e.texture && !expired && e.version == texture->Version()) return e.texture;
    const Bitmap& px = texture->Pixels();
    int w = px.Width(), h = px.Height();
    int tw = 0, th = 0;
    if (e.texture) SDL_QueryTexture(e.texture, nullptr, nullptr, &tw, &th);
    // New pixels of the same size go into the existing SDL texture. A new size, or an address
    // taken over by another texture, gets a fresh one.
    if (!e.texture || expired || tw != w || th != h) {
        if (e.texture) SDL_DestroyTexture(e.texture);
        e.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!e.texture) {
            Logger::Error(std::string("texture upload failed: ") + SDL_GetError());
            // The entry was added by the lookup above, so it is removed again and the next draw
            // tries afresh.
            _textures.erase(texture.get());
            return nullptr;
        }
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureScaleMode(
        e.texture, texture->Filter() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(e.texture, nullptr, px.Data().data(), w * 4);
    // The owner is held weakly: the cache does not keep the engine texture alive, and Sweep can
    // tell when it has gone.
    e.owner = std::static_pointer_cast<const void>(texture);
    e.version = texture->Version();
    ++_stats.textureUploads;
    return e.texture;
}

// Runs the pass registered under the name of the material's shader and caches the result per
// material. Without a material, a shader or a registered pass, the main texture is returned as it
// is. The window returned with the pixels is what Map uses to carry the graphic's texture
// coordinates over to the result.
Renderer::BakedTexture Renderer::Baked(const Graphic& g, const std::shared_ptr<Texture>& main, int drawnWidth,
                                       int drawnHeight) {
    const auto& material = g.GetMaterial();
    if (!material || !material->GetShader()) return {main};
    const ShaderRegistry::Pass* pass = ShaderRegistry::Instance().Find(material->GetShader()->Name());
    if (!pass) return {main};
    // Everything the result depends on, folded into one key.
    std::uint64_t key =
        material->Version() * 1000003u ^ reinterpret_cast<std::uintptr_t>(material->GetShader().get());
    auto fold = [&](const Texture* t) {
        // Multiplying by 31 first makes the order of the textures matter, and a missing one still
        // moves the key on a place.
        key = key * 31 + (t ? reinterpret_cast<std::uintptr_t>(t) * 7 + t->Version() : 0);
    };
    fold(main.get());
    for (auto& [name, value] : material->Properties())
        if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value)) fold(t->get());
    Rect uv{0, 0, 1, 1};
    if (auto* im = ComponentCast<const Image>(&g); im && im->GetSprite()) uv = im->GetSprite()->UvRect();
    // The weights spread the four numbers over different magnitudes before they are summed. The
    // full window 0, 0, 1, 1 gives 1048576 + 16777216 = 17825792.
    key = key * 31 +
          static_cast<std::uint64_t>(uv.x * 4096 + uv.y * 65536 + uv.width * 1048576 + uv.height * 16777216);
    // The height sits below the width in one number: 100 by 50 gives 100 * 65536 + 50 = 6553650.
    key = key * 31 + static_cast<std::uint64_t>(drawnWidth) * 65536 + static_cast<std::uint64_t>(drawnHeight);
    // There is one entry per material, so a graphic with another key, such as another drawn size,
    // replaces the stored result.
    auto& e = _bakes[material.get()];
    // An entry whose pass gave no pixels has no result, so the pass runs again at the next draw.
    if (e.result && !e.owner.expired() && e.key == key) return {e.result, e.window};
    ShaderInput in;
    in.main = main ? &main->Pixels() : nullptr;
    in.mainUv = uv;
    in.material = material.get();
    in.drawnWidth = drawnWidth;
    in.drawnHeight = drawnHeight;
    ShaderResult out = (*pass)(in);
    ++_stats.bakes;
    e.owner = std::static_pointer_cast<const void>(material);
    e.key = key;
    // A pass that leaves the window empty means the whole result.
    e.window = out.window.width > 0 && out.window.height > 0 ? out.window : Rect{0, 0, 1, 1};
    e.result = out.pixels.Empty() ? nullptr : std::make_shared<Texture>(std::move(out.pixels));
    return {e.result, e.window};
}

// Returns true when the quad has been drawn here. False leaves it to the caller, with nothing
// drawn and the batch untouched, because the checks come before the first Flush.
bool Renderer::CopyRect(const std::vector<Vertex>& v, SDL_Texture* texture) {
    // An upright rectangle of one colour, whose texture window falls on whole texels, is a plain copy: far
    // cheaper than triangles in the software renderer.
    if (v.size() != 4) return false;
    const Color c = v[0].color;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    Vector2 t[4];
    // Gathers the bounding box in target pixels and stops at the first corner with a different
    // colour, since a copy has one colour for the whole rectangle.
    for (int i = 0; i < 4; ++i) {
        if (!(v[static_cast<std::size_t>(i)].color == c)) return false;
        t[i] = ToTarget(v[static_cast<std::size_t>(i)].world);
        x0 = std::min(x0, t[i].x), y0 = std::min(y0, t[i].y), x1 = std::max(x1, t[i].x),
        y1 = std::max(y1, t[i].y);
    }
    float u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    // Each corner has to lie on a vertical and a horizontal side of the box, which rules out
    // rotated quads. The texture coordinates of the sides are collected on the way.
    for (int i = 0; i < 4; ++i) {
        bool left = std::abs(t[i].x - x0) < 1e-3f, right = std::abs(t[i].x - x1) < 1e-3f;
        bool top = std::abs(t[i].y - y0) < 1e-3f, bottom = std::abs(t[i].y - y1) < 1e-3f;
        if (!(left || right) || !(top || bottom)) return false;
        const Vector2 uv = v[static_cast<std::size_t>(i)].uv;
        (left ? u0 : u1) = uv.x;
        (top ? v0 : v1) = uv.y;
    }
    // The two corners on a side must agree on its coordinate. A quad whose picture is turned or
    // sheared passes the first loop but fails here.
    for (int i = 0; i < 4; ++i) {
        bool left = std::abs(t[i].x - x0) < 1e-3f, top = std::abs(t[i].y - y0) < 1e-3f;
        const Vector2 uv = v[static_cast<std::size_t>(i)].uv;
        if (std::abs(uv.x - (left ? u0 : u1)) > 1e-6f || std::abs(uv.y - (top ? v0 : v1)) > 1e-6f)
            return false;
    }
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!texture) {
        // Waiting geometry goes out first, or it would end up on top of this rectangle.
        Flush();
        SDL_SetRenderDrawColor(_renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
        SDL_RenderFillRectF(_renderer, &dst);
        ++_stats.batches;
        _stats.triangles += 2;
        return true;
    }
    if (u1 < u0 || v0 < v1) return false;  // mirrored: leave it to the triangles
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // Texture v grows upwards while texel rows count downwards, hence 1 - v. In a texture 64 high,
    // v0 = 1 and v1 = 0.5 give rows 0 to 32.
    float sx0 = u0 * static_cast<float>(tw), sx1 = u1 * static_cast<float>(tw);
    float sy0 = (1 - v0) * static_cast<float>(th), sy1 = (1 - v1) * static_cast<float>(th);
    auto whole = [](float f) { return std::abs(f - std::round(f)) < 1e-3f; };
    // SDL takes the source rectangle in integers, so a window that starts or ends inside a texel
    // cannot be copied exactly.
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1)) return false;
    SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                 static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    if (src.w <= 0 || src.h <= 0) return false;
    Flush();
    // These settings stay on the texture, so each copy sets them anew. SDL_RenderGeometry ignores
    // them and uses the vertex colours.
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
    SDL_RenderCopyF(_renderer, texture, &src, &dst);
    ++_stats.batches;
    _stats.triangles += 2;
    return true;
}

// Adds triangles to the current batch. The vertices are in world space and the indices count from
// this call's first vertex. A null texture means plain colour, and a null mask means that alpha is
// left as it is.
void Renderer::Emit(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                    SDL_Texture* texture, const SoftMask* softMask) {
    if (indices.empty()) return;
    // A batch has one texture, so a change of texture sends off what is waiting. Draw order is
    // kept because batches are never reordered.
    if (texture != _batchTexture) {
        Flush();
        _batchTexture = texture;
    }
    // Converts to SDL's conventions: target pixels, colour bytes, and texture v counted from the
    // top. The mask touches alpha alone.
    auto push = [&](const Vertex& v, float maskAlpha) {
        Vector2 t = ToTarget(v.world);
        SDL_Vertex sv;
        sv.position = {t.x, t.y};
        sv.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a * maskAlpha)};
        sv.tex_coord = {v.uv.x, 1 - v.uv.y};
        _batch.push_back(sv);
    };
    // Masked quads are kept out because a copy has one alpha for the whole rectangle. CopyRect
    // flushes by itself, so the order holds when it succeeds, and a refusal falls through to the
    // triangles.
    if (!softMask && _preferCopies && indices.size() == 6 && CopyRect(vertices, texture)) return;
    if (!softMask) {
        // Indices are moved past the vertices already waiting: with four in the batch, a quad's
        // index 0 becomes 4.
        int base = static_cast<int>(_batch.size());
        for (const Vertex& v : vertices) push(v, 1);
        for (auto i : indices) _batchIndices.push_back(base + static_cast<int>(i));
        _stats.triangles += static_cast<int>(indices.size() / 3);
        return;
    }
    // A soft mask scales alpha per vertex, so each triangle is cut finely enough to follow the mask's edge.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const Vertex& a = vertices[indices[t]];
        const Vertex& b = vertices[indices[t + 1]];
        const Vertex& c = vertices[indices[t + 2]];
        float len = std::max({(ToTarget(a.world) - ToTarget(b.world)).Length(),
                              (ToTarget(b.world) - ToTarget(c.world)).Length(),
                              (ToTarget(c.world) - ToTarget(a.world)).Length()});
        // The longest side is cut into steps of at most 4 pixels, so 100 pixels give 25. The limit
        // of 48 is reached at 192 pixels, and beyond that the steps grow longer. A triangle of no
        // size still gets 1.
        int n = std::clamp(static_cast<int>(std::ceil(len / 4)), 1, 48);
        // A point on the triangle's grid, with i counting steps from a towards b and j from a
        // towards c. So (0, 0) is a, (n, 0) is b and (0, n) is c, and colour and texture
        // coordinates are blended with the same weights.
        auto at = [&](int i, int j) {
            float u = static_cast<float>(i) / static_cast<float>(n),
                  w = static_cast<float>(j) / static_cast<float>(n);
            Vertex v;
            v.world = a.world + (b.world - a.world) * u + (c.world - a.world) * w;
            v.uv = a.uv + (b.uv - a.uv) * u + (c.uv - a.uv) * w;
            auto mix = [&](float ca, float cb, float cc) { return ca + (cb - ca) * u + (cc - ca) * w; };
            v.color = {mix(a.color.r, b.color.r, c.color.r), mix(a.color.g, b.color.g, c.color.g),
                       mix(a.color.b, b.color.b, c.color.b), mix(a.color.a, b.color.a, c.color.a)};
            return v;
        };
        int base = static_cast<int>(_batch.size());
        // Row i holds n - i + 1 points, one fewer than the row before. For n = 2 that is 3 + 2 + 1
        // = 6 vertices.
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n - i; ++j) {
                Vertex v = at(i, j);
                // The mask is sampled at the world position, and SDL blends the resulting alphas
                // between the grid points.
                push(v, softMask->MaskAlphaAt(v.world));
            }
        // Position of a grid point in the batch: the lengths of the earlier rows, plus j. For n =
        // 2 the rows start at 0, 3 and 5. It must match the order in which the loop above pushes
        // the points.
        auto idx = [&](int i, int j) { return base + i * (n + 1) - i * (i - 1) / 2 + j; };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n - i; ++j) {
                _batchIndices.insert(_batchIndices.end(), {idx(i, j), idx(i + 1, j), idx(i, j + 1)});
                ++_stats.triangles;
                // The gap between two upright triangles is filled by a turned one, which the last
                // place of a row does not have. For n = 2 this makes 3 + 1 = 4 triangles, n
                // squared in general.
                if (j + 1 < n - i) {
                    _batchIndices.insert(_batchIndices.end(),
                                         {idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1)});
                    ++_stats.triangles;
                }
            }
    }
}

// Sends the waiting triangles to SDL as one draw call and empties the batch. _batchTexture stays,
// so geometry with the same texture can go on filling it.
void Renderer::Flush() {
    if (_batchIndices.empty()) {
        _batch.clear();
        return;
    }
    // Plain colour reads no texels, so those batches need no splitting.
    if (_software && _batchTexture) SplitForSoftware();
    SDL_RenderGeometry(_renderer, _batchTexture, _batch.data(), static_cast<int>(_batch.size()),
                       _batchIndices.data(), static_cast<int>(_batchIndices.size()));
    ++_stats.batches;
    _batch.clear();
    _batchIndices.clear();
}

// Rewrites _batchIndices and appends midpoints to _batch; vertices already there are neither moved
// nor changed, so the old indices remain valid.
void Renderer::SplitForSoftware() {
    // SDL's software rasteriser multiplies a texel coordinate by the triangle's doubled area, in half pixels,
    // in 32-bit integers. A large triangle over a large texture overflows that and reads texels far outside
    // the texture (wrong pixels, or a crash where that memory is not mapped). Such triangles go out cut into
    // quarters until the product fits with room to spare for SDL's rounding of the corners.
    constexpr double Limit = std::numeric_limits<int>::max() / 2.0;
    // Each cut makes four pieces, so the depth limit holds one triangle to 4 to the power of 6, or
    // 4096 pieces. A piece at that depth goes out whatever its size.
    constexpr int MaxDepth = 6;
    int tw = 0, th = 0;
    SDL_QueryTexture(_batchTexture, nullptr, nullptr, &tw, &th);
    // cross is twice the area in pixels, and the factor 4 turns it into half pixels both ways.
    // Legs of 1000 by 1000 with texel coordinates up to 1024 give 4 * 1000000 * 1025, far over the
    // limit of about 1.07 billion. One cut brings that down to 1.025 billion, which fits.
    auto fits = [&](int i, int j, int k) {
        const SDL_Vertex &a = _batch[static_cast<std::size_t>(i)], &b = _batch[static_cast<std::size_t>(j)],
                         &c = _batch[static_cast<std::size_t>(k)];
        double cross =
            std::abs(static_cast<double>(b.position.x - a.position.x) * (c.position.y - a.position.y) -
                     static_cast<double>(b.position.y - a.position.y) * (c.position.x - a.position.x));
        double texel = 1;
        for (const SDL_Vertex* v : {&a, &b, &c})
            texel = std::max({texel, std::abs(static_cast<double>(v->tex_coord.x)) * tw,
                              std::abs(static_cast<double>(v->tex_coord.y)) * th});
        // Written so that a non-finite corner counts as fitting: splitting cannot mend it.
        return !(4 * cross * (texel + 1) >= Limit);
    };
    // Appends the middle of an edge and returns its index. The sums do not depend on the order of
    // the ends, so triangles that share an edge get the same midpoint and leave no gap. Colours
    // round up: 10 and 13 give 12.
    auto middle = [&](int i, int j) {
        const SDL_Vertex a = _batch[static_cast<std::size_t>(i)], b = _batch[static_cast<std::size_t>(j)];
        auto mid = [](Uint8 p, Uint8 q) { return static_cast<Uint8>((p + q + 1) / 2); };
        _batch.push_back({{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2},
                          {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
                           mid(a.color.a, b.color.a)},
                          {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2}});
        return static_cast<int>(_batch.size()) - 1;
    };
    bool any = false;
    // A first look without changes, so a batch in which everything fits keeps its indices and
    // allocates nothing.
    for (std::size_t t = 0; t + 2 < _batchIndices.size() && !any; t += 3)
        any = !fits(_batchIndices[t], _batchIndices[t + 1], _batchIndices[t + 2]);
    if (!any) return;
    struct Piece {
        int i, j, k, depth;
    };
    std::vector<int> out;
    out.reserve(_batchIndices.size() * 2);
    // Pieces still to be checked, kept as a stack and emptied before the next triangle, so
    // triangles stay in their drawing order.
    std::vector<Piece> work;
    for (std::size_t t = 0; t + 2 < _batchIndices.size(); t += 3) {
        work.push_back({_batchIndices[t], _batchIndices[t + 1], _batchIndices[t + 2], 0});
        while (!work.empty()) {
            Piece p = work.back();
            work.pop_back();
            if (p.depth == MaxDepth || fits(p.i, p.j, p.k)) {
                out.insert(out.end(), {p.i, p.j, p.k});
                continue;
            }
            int ij = middle(p.i, p.j), jk = middle(p.j, p.k), ki = middle(p.k, p.i), d = p.depth + 1;
            // Three pieces at the corners and one in the middle, each a quarter of the area and
            // wound the same way as the original.
            work.insert(work.end(), {{p.i, ij, ki, d}, {ij, p.j, jk, d}, {ki, jk, p.k, d}, {ij, jk, ki, d}});
        }
    }
    _batchIndices = std::move(out);
}

// Builds the graphic's mesh in local space, lets its material's pass replace the texture, and
// emits the result in world space with the inherited alpha applied.
void Renderer::DrawGraphic(const Graphic& g, const UIDrawItem& item) {
    UIMesh mesh;
    g.PopulateMesh(mesh);
    if (mesh.indices.empty()) return;
    const Matrix2D& m = item.world;
    // The size the graphic is drawn at, so that a pass can compute it at that size.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const UIVertex& v : mesh.vertices) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    // hypot gives the length of the transformed axis, so rotation does not change the size. A mesh
    // 100 wide with scale 2 and _sx 1.5 is drawn 300 pixels wide.
    int drawnW = static_cast<int>(std::lround((x1 - x0) * std::hypot(m.a, m.b) * _sx));
    int drawnH = static_cast<int>(std::lround((y1 - y0) * std::hypot(m.c, m.d) * _sy));
    BakedTexture baked = Baked(g, g.MainTexture(), drawnW, drawnH);
    SDL_Texture* tex = Upload(baked.texture);
    std::vector<Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
        Color c = v.color;
        // The item's alpha goes in through the vertices, so a fading group needs neither a new
        // bake nor a new upload.
        c.a *= item.alpha;
        vertices.push_back({m.Apply(v.position), baked.Map(v.uv), c});
    }
    Emit(vertices, mesh.indices, tex, SoftMask::MaskOf(g.GetObject()));
}

// Gives the cached image of a piece of text, rendering it on first use, or nullptr when there is
// none to draw. Marking the entry with the current frame protects it from TrimGlyphs while the
// batch may still point to its texture.
Renderer::GlyphEntry* Renderer::Glyphs(const ShapedSegment& seg, int px, bool bold, bool italic) {
    // The text comes last, so a bar inside it cannot be mistaken for a separator. Font 0 at 24
    // pixels in bold with "Hi" gives "0|24b|Hi".
    std::string key = std::to_string(seg.font) + '|' + std::to_string(px) + (bold ? "b" : "") +
                      (italic ? "i" : "") + '|' + seg.text;
    auto it = _glyphs.find(key);
    if (it == _glyphs.end()) {
        SDL_Surface* s = _text->RenderSegment(seg, px, bold, italic);
        // A segment that cannot be rendered is stored without a texture, so it is not attempted
        // again each time it is drawn.
        GlyphEntry e;
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(_renderer, s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            ++_stats.textureUploads;
        }
        if (e.texture) _glyphBytes += GlyphSize(e);
        // This has to be set before trimming, which would otherwise treat the new entry as the
        // oldest.
        e.lastFrame = _frame;
        it = _glyphs.emplace(key, e).first;
        if (_glyphBytes > GlyphBudgetBytes) {
            TrimGlyphs();
            // Trimming erases entries, so the new one is looked up again rather than trusting the
            // iterator from before.
            it = _glyphs.find(key);
            if (it == _glyphs.end()) return nullptr;
        }
    }
    it->second.lastFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

void Renderer::TrimGlyphs() {
    // Oldest first, down to three quarters of the budget; what this frame draws stays.
    std::vector<std::pair<std::uint64_t, const std::string*>> byAge;
    byAge.reserve(_glyphs.size());
    // Entries of the current frame are left out because the waiting batch may use their textures.
    // A frame that needs more than the budget by itself therefore stays above it.
    for (auto& [k, e] : _glyphs)
        if (e.lastFrame < _frame) byAge.emplace_back(e.lastFrame, &k);
    // Sorts by last use; entries from the same frame fall in order of their address, so which of
    // them goes first is arbitrary.
    std::sort(byAge.begin(), byAge.end());
    std::vector<std::string> gone;
    std::size_t bytes = _glyphBytes;
    for (auto& [frame, k] : byAge) {
        // Stopping below the full budget leaves room for new text, so the next new image does not
        // trim again at once.
        if (bytes <= GlyphBudgetBytes / 4 * 3) break;
        bytes -= GlyphSize(_glyphs.at(*k));
        // The key is copied because the pointer leads into the entry that is about to be erased.
        gone.push_back(*k);
    }
    for (const auto& k : gone) {
        auto it = _glyphs.find(k);
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        _glyphs.erase(it);
    }
    _glyphBytes = bytes;
}

// Lays the text out in local units, renders glyphs at the pixel size they will have on the target,
// and divides by k to get back to local units. This way letters are not stretched from another
// size.
void Renderer::DrawText(const Text& t, const UIDrawItem& item) {
    Rect r = t.Transform().GetRect();
    bool wrap = t.GetHorizontalOverflow() == HorizontalWrapMode::Wrap;
    std::vector<TextLine> lines = t.Layout(wrap ? r.width : -1);
    float total = 0;
    for (auto& l : lines) total += l.height;
    int anchor = static_cast<int>(t.GetAlignment());
    // The alignment counts through a grid of three by three, row by row from the top left: 5 is
    // row 1, column 2, which is middle right.
    int col = anchor % 3, row = anchor / 3;
    // y is the top of the first line and moves down from there. In a rectangle from 0 to 100 with
    // 40 of text, it starts at 100, 70 or 40 for top, middle and bottom.
    float y = row == 0 ? r.yMax() : row == 1 ? r.center().y + total / 2 : r.y + total;
    const Matrix2D& m = item.world;
    // Pixels per local unit, along the text's vertical axis.
    float k = std::sqrt(m.c * m.c + m.d * m.d) * _sy;
    // Text squashed to no height has nothing to show, and the divisions by k below need it above
    // zero.
    if (k <= 0) return;
    const SoftMask* mask = SoftMask::MaskOf(t.GetObject());
    bool truncate = t.GetVerticalOverflow() == VerticalWrapMode::Truncate;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        // Lines that would pass the bottom edge are dropped, with half a unit allowed for
        // rounding. The first line is drawn even when it does not fit.
        if (truncate && li > 0 && y - line.height < r.y - 0.5f) break;
        float x = col == 0 ? r.x : col == 1 ? r.center().x - line.width / 2 : r.xMax() - line.width;
        int maxSize = 1;
        for (auto& run : line.runs) maxSize = std::max(maxSize, run.style.size);
        // The largest run sets the baseline for the whole line, so runs of different sizes stand
        // on the same one.
        int linePx = std::max(1, static_cast<int>(std::lround(static_cast<float>(maxSize) * k)));
        float ascent = static_cast<float>(_text->Ascent(linePx, false)) / k;
        float skip = static_cast<float>(_text->LineSkip(linePx, false)) / k;
        // Height beyond the font's own line skip is shared equally above and below: a line of 30
        // with a skip of 24 starts 3 lower. A line tighter than the skip is not moved up.
        float baseline = y - std::max(0.0f, line.height - skip) / 2 - ascent;
        for (const TextRun& run : line.runs) {
            int px = static_cast<int>(std::lround(static_cast<float>(run.style.size) * k));
            // A run too small for one pixel is skipped and takes up no width.
            if (px < 1 || run.text.empty()) continue;
            auto segs = _text->Shape(run.text, px, run.style.bold, run.style.italic);
            Color c = run.style.color;
            c.a *= item.alpha;
            for (const ShapedSegment& seg : segs) {
                GlyphEntry* g = Glyphs(seg, px, run.style.bold, run.style.italic);
                if (!g) continue;
                // Segment offsets are in pixels from the start of the run, and the ascent lifts
                // the top of the image above the baseline.
                float x0 = x + static_cast<float>(seg.x) / k,
                      top = baseline + static_cast<float>(seg.ascent) / k;
                float x1 = x0 + static_cast<float>(g->width) / k,
                      bottom = top - static_cast<float>(g->height) / k;
                std::vector<Vertex> quad = {{m.Apply({x0, bottom}), {0, 0}, c},
                                            {m.Apply({x1, bottom}), {1, 0}, c},
                                            {m.Apply({x1, top}), {1, 1}, c},
                                            {m.Apply({x0, top}), {0, 1}, c}};
                Emit(quad, {0, 1, 2, 0, 2, 3}, g->texture, mask);
            }
            // The next run begins where the last segment ends, even when some segments had no
            // image to draw.
            if (!segs.empty()) x += static_cast<float>(segs.back().x + segs.back().width) / k;
        }
        y -= line.height;
    }
}

// Builds one quad per particle and emits them together, so a whole system normally costs a single
// batch.
void Renderer::DrawParticles(const ParticleSystem& ps) {
    if (ps.Particles().empty()) return;
    // The particle's picture is the sprite of an Image on the same object, kept disabled so it is not drawn
    // itself.
    const Image* image = nullptr;
    // Whether the Image is enabled is not asked. With several Images that have a sprite, the last
    // one is used.
    for (Component* c : ps.GetObject()->Components())
        if (auto* im = ComponentCast<const Image>(c); im && im->GetSprite()) image = im;
    BakedTexture baked = image ? Baked(*image, image->MainTexture()) : BakedTexture{};
    SDL_Texture* tex = Upload(baked.texture);
    Rect uv = image ? image->GetSprite()->UvRect() : Rect{0, 0, 1, 1};
    // The sprite's window is carried over to the baked texture by its two opposite corners, so the
    // sheet tiles below divide the picture that is really drawn.
    Vector2 uvMin = baked.Map({uv.x, uv.y}), uvMax = baked.Map({uv.xMax(), uv.yMax()});
    uv = {uvMin.x, uvMin.y, uvMax.x - uvMin.x, uvMax.y - uvMin.y};
    Color tint = image ? image->GetColor() : Color::White();
    Matrix2D m = ps.Transform().WorldMatrix();
    bool local = ps.simulationSpace == ParticleSystem::SimulationSpace::Local;
    // Local particles grow with the length of the object's x axis, while world particles keep
    // their own size.
    float scale = local ? std::sqrt(m.a * m.a + m.b * m.b) : 1;
    const SoftMask* mask = ps.showInsideMaskOnly ? SoftMask::MaskOf(ps.GetObject()) : nullptr;
    // Number of pictures in the animation; a single row uses just its columns. The minimum of 1
    // keeps the modulo below from dividing by zero.
    int frames = ps.textureSheetEnabled
                     ? std::max(1, ps.sheetAnimation == ParticleSystem::SheetAnimation::SingleRow
                                       ? ps.tilesX
                                       : ps.tilesX * ps.tilesY)
                     : 1;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Particle& p : ps.Particles()) {
        Vector2 centre = local ? m.Apply(p.position.XY()) : p.position.XY();
        float half = p.size * scale / 2;
        float rad = p.rotation * 3.14159265f / 180;
        // Half the size is already multiplied in, so the corners are plain sums. A particle of
        // size 10 without rotation has cs 5 and sn 0, which gives corners at 5 either side of the
        // centre.
        float cs = std::cos(rad) * half, sn = std::sin(rad) * half;
        Rect fuv = uv;
        if (frames > 1) {
            // With an Age() of 0.3, 8 frames and 2 cycles the value is 4.8, so picture 4 is shown.
            // On a sheet 4 tiles wide that is column 0 of row 1.
            int f = static_cast<int>(p.Age() * static_cast<float>(frames) * ps.sheetCycleCount) % frames;
            int tx = f % std::max(1, ps.tilesX);
            int ty = ps.sheetAnimation == ParticleSystem::SheetAnimation::SingleRow
                         ? ps.sheetRowIndex
                         : f / std::max(1, ps.tilesX);
            // For a sheet of 4 by 2 over the full window, a tile is 0.25 wide and 0.5 high, and
            // row 1 starts at 1 - 0.5 * 2 = 0, the lower half.
            float w = uv.width / static_cast<float>(std::max(1, ps.tilesX));
            float h = uv.height / static_cast<float>(std::max(1, ps.tilesY));
            // Rows count from the top of the sheet.
            fuv = {uv.x + w * static_cast<float>(tx), uv.yMax() - h * static_cast<float>(ty + 1), w, h};
        }
        Color c = Multiply(p.color, tint);
        // Taken before the four corners are added, so the indices point at this particle's own
        // quad.
        auto base = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back({centre + Vector2{-cs + sn, -sn - cs}, {fuv.x, fuv.y}, c});
        vertices.push_back({centre + Vector2{cs + sn, sn - cs}, {fuv.xMax(), fuv.y}, c});
        vertices.push_back({centre + Vector2{cs - sn, sn + cs}, {fuv.xMax(), fuv.yMax()}, c});
        vertices.push_back({centre + Vector2{-cs - sn, -sn + cs}, {fuv.x, fuv.yMax()}, c});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Emit(vertices, indices, tex, mask);
}

// Reads the current render target at its full size, whatever the viewport. A failure is logged and
// the bitmap is still returned, so the caller cannot tell from the result.
Bitmap Renderer::ReadPixels() const {
    int w = TargetWidth(), h = TargetHeight();
    Bitmap out(w, h);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.MutableData().data(), w * 4) !=
        0)
        Logger::Error(std::string("reading pixels failed: ") + SDL_GetError());
    return out;
}

// Draws a fresh frame, so the current target is overwritten, then encodes it as PNG and writes the
// file. On false, error says which step failed.
bool Renderer::Screenshot(const World& world, const std::string& path, std::string& error) {
    DrawFrame(world);
    Bitmap pixels = ReadPixels();
    // A screenshot is opaque, as the screen is.
    for (std::size_t i = 3; i < pixels.MutableData().size(); i += 4) pixels.MutableData()[i] = 255;
    std::vector<std::uint8_t> png;
    if (!ImageCodec::EncodePng(pixels, png, error)) return false;
    SDL_RWops* f = SDL_RWFromFile(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + SDL_GetError();
        return false;
    }
    bool ok = SDL_RWwrite(f, png.data(), 1, png.size()) == png.size();
    // The file is closed whether or not the write succeeded, and a failed close counts as a
    // failure because buffered data may be written only then.
    ok = SDL_RWclose(f) == 0 && ok;
    if (!ok) error = "cannot write " + path;
    return ok;
}

// Draws the world into a temporary SDL texture of the target's size and copies the pixels back
// into the engine texture. On false the target keeps its old pixels.
bool Renderer::RenderToTexture(const World& world, Texture& target, Color clear) {
    int w = target.Width(), h = target.Height();
    if (w <= 0 || h <= 0) return false;
    SDL_Texture* t = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Logger::Error(std::string("render texture failed: ") + SDL_GetError());
        return false;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    // Target and viewport are saved here and restored below, before the result is checked, so a
    // failed read leaves the renderer as it was found.
    int vx = _viewX, vy = _viewY, vw = _viewW, vh = _viewH;
    SetViewport(0, 0, -1, -1);
    // The target has to be switched before DrawFrame, which takes its scale from the size of the
    // current one.
    SDL_SetRenderTarget(_renderer, t);
    DrawFrame(world, clear);
    Bitmap pixels(w, h);
    // The pixels are read while the temporary texture is still the target; after the switch back
    // this would read the previous one.
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.MutableData().data(),
                                   w * 4) == 0;
    SDL_SetRenderTarget(_renderer, previous);
    SetViewport(vx, vy, vw, vh);
    SDL_DestroyTexture(t);
    if (!ok) return false;
    target.MutablePixels() = std::move(pixels);
    target.Apply();
    return true;
}

// Overlays draw after the world in the order they were added. The returned id is what
// RemoveOverlay takes; ids count upwards and are not reused after a removal.
int Renderer::AddOverlay(Overlay overlay, std::function<bool()> showing) {
    _overlays.push_back({_nextOverlay, std::move(overlay), std::move(showing)});
    // The stored signature knows nothing of the list of overlays, so the next DrawFrameIfChanged
    // is made to draw.
    _stillValid = false;
    return _nextOverlay++;
}

// An unknown id removes nothing but still causes one redraw.
void Renderer::RemoveOverlay(int id) {
    std::erase_if(_overlays, [id](const auto& o) { return o.id == id; });
    _stillValid = false;
}

// Meant for use while a frame is drawn, as it relies on that frame's _screenH. On a screen 600
// high, a rectangle at y 10 with height 20 covers world y 570 to 590.
void Renderer::FillScreenRect(Rect r, Color c) {
    if (r.width <= 0 || r.height <= 0) return;
    // Screen rectangles have their origin top-left; the world's is bottom-left.
    float y0 = _screenH - r.yMax(), y1 = _screenH - r.y;
    std::vector<Vertex> quad = {{{r.x, y0}, {0, 0}, c},
                                {{r.xMax(), y0}, {1, 0}, c},
                                {{r.xMax(), y1}, {1, 1}, c},
                                {{r.x, y1}, {0, 1}, c}};
    Emit(quad, {0, 1, 2, 0, 2, 3}, nullptr, nullptr);
}

// Draws one line with its top left at x, y in screen units and returns its width in the same
// units. The font is rendered in target pixels and scaled back: size 20 with _sy 1.5 is rendered
// at 30, and 60 pixels of width at _sx 1.5 return 40.
float Renderer::DrawScreenText(std::string_view utf8, float x, float y, int fontSize, Color color,
                               bool bold) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * _sy)));
    auto segs = _text->Shape(utf8, px, bold, false);
    for (const ShapedSegment& seg : segs) {
        GlyphEntry* g = Glyphs(seg, px, bold, false);
        if (!g) continue;
        float x0 = x + static_cast<float>(seg.x) / _sx;
        float w = static_cast<float>(g->width) / _sx, h = static_cast<float>(g->height) / _sy;
        float top = _screenH - y, bottom = top - h;
        std::vector<Vertex> quad = {{{x0, bottom}, {0, 0}, color},
                                    {{x0 + w, bottom}, {1, 0}, color},
                                    {{x0 + w, top}, {1, 1}, color},
                                    {{x0, top}, {0, 1}, color}};
        Emit(quad, {0, 1, 2, 0, 2, 3}, g->texture, nullptr);
    }
    return segs.empty() ? 0 : static_cast<float>(segs.back().x + segs.back().width) / _sx;
}

// Rounds the font size to pixels in the same way as DrawScreenText, so the measure is taken on the
// font that will be drawn.
float Renderer::MeasureScreenText(std::string_view utf8, int fontSize, bool bold) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * _sy)));
    return static_cast<float>(_text->Measure(utf8, px, bold, false)) / _sx;
}

// Depends on _sy, so the value belongs to the scale of the latest frame and should not be kept
// across a change of size.
float Renderer::ScreenLineHeight(int fontSize) {
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * _sy)));
    return static_cast<float>(_text->LineSkip(px, false)) / _sy;
}

// Takes a rectangle with its origin at the top left and turns it over for SetClip. No rectangle
// lifts the clip.
void Renderer::SetScreenClip(std::optional<Rect> rect) {
    if (!rect) return SetClip(false, {});
    SetClip(true, {rect->x, _screenH - rect->yMax(), rect->width, rect->height});
}

// Runs at the end of DrawFrame, after the last Flush, when no waiting geometry refers to the
// textures it destroys.
void Renderer::Sweep() {
    std::erase_if(_textures, [](auto& kv) {
        if (!kv.second.owner.expired()) return false;
        SDL_DestroyTexture(kv.second.texture);
        return true;
    });
    // Dropping a bake releases its result texture after the loop above has run, so the SDL copy of
    // that result goes in the next frame's sweep.
    std::erase_if(_bakes, [](auto& kv) { return kv.second.owner.expired(); });
    // Text that has not been drawn for a few seconds lets its images go.
    if (_frame % 60 == 0)
        std::erase_if(_glyphs, [this](auto& kv) {
            // The check comes every 60 frames, so an image may stay a little longer than 300. One
            // last drawn in frame 61 is 299 old at frame 360 and goes at 420.
            if (_frame - kv.second.lastFrame < 300) return false;
            if (kv.second.texture) {
                SDL_DestroyTexture(kv.second.texture);
                // The budget count has to fall with the entry, or TrimGlyphs would start too
                // early.
                _glyphBytes -= GlyphSize(kv.second);
            }
            return true;
        });
}

}  // namespace engine::sdl
