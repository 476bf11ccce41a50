// engine/backend/sdl/Renderer.h: draws the scene tree through an SDL renderer, into a window or into an
// off-screen software surface (no display needed).
//
// Order: canvases by sorting order, then the hierarchy (UIDrawList), with particle systems placed by their
// own sorting order after the graphics of the same order; then the overlays (immediate-mode drawing in
// screen pixels, origin top-left). The world (screen pixels, origin bottom-left) is scaled to the target.
// Textures are uploaded once per version and kept while their owner lives; consecutive draws with the
// same texture and clip go out as one batch.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/TextRenderer.h"
#include "engine/core/Types.h"
#include "engine/gfx/Bitmap.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {
class World;
class Graphic;
class Text;
class ParticleSystem;
class SoftMask;
struct UIDrawItem;
}  // namespace engine

namespace engine::sdl {

class Renderer {
public:
    struct Stats {
        int batches = 0;  // geometry submissions this frame
        int triangles = 0;
        int textureUploads = 0;  // since the renderer was made
        int bakes = 0;           // shader passes run, since the renderer was made
    };

    // Draws through `renderer`, which the caller keeps alive.
    explicit Renderer(SDL_Renderer* renderer, std::shared_ptr<TextRenderer> text = nullptr);
    // A software renderer over an RGBA surface of its own; nullptr (logged) when SDL cannot make one.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height,
                                                     std::shared_ptr<TextRenderer> text = nullptr);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* Native() const { return _renderer; }
    int TargetWidth() const;
    int TargetHeight() const;
    // The part of the target the screen maps onto (the window keeps the portrait proportion); default: all.
    void SetViewport(int x, int y, int width, int height);
    TextRenderer& Fonts() { return *_text; }
    const std::shared_ptr<TextRenderer>& SharedFonts() const { return _text; }

    // Clears, draws the world and the overlays. Present() shows it in a window.
    void DrawFrame(const World& world, Color clear = Color::Black());
    // Draws a frame unless nothing that draws has changed since the last one this drew (no transform,
    // graphic, text, material, texture, canvas or mask change, no running tween, no live particle, no
    // overlay showing); true when it drew, and the frame then needs presenting.
    bool DrawFrameIfChanged(const World& world, Color clear = Color::Black());
    // The next DrawFrameIfChanged draws (the window's pixels were lost or resized).
    void Invalidate() { _stillValid = false; }
    void Present();
    // The target's pixels (rows from the top).
    Bitmap ReadPixels() const;
    // Draws a frame and writes it as PNG; false with a reason on failure.
    bool Screenshot(const World& world, const std::string& path, std::string& error);
    // Draws the world into `target` (a render texture of any size) and reads it back into its pixels.
    bool RenderToTexture(const World& world, Texture& target, Color clear = Color::Clear());

    // Immediate-mode drawing for overlays, in screen pixels with the origin top-left.
    using Overlay = std::function<void(Renderer&)>;
    // `showing` tells whether the overlay draws anything now; without it the overlay counts as always
    // showing, and every frame is drawn.
    int AddOverlay(Overlay overlay, std::function<bool()> showing = {});
    void RemoveOverlay(int id);
    void FillScreenRect(Rect rect, Color color);
    // One line of text with its top-left at (x, y); returns its width in screen pixels.
    float DrawScreenText(std::string_view utf8, float x, float y, int fontSize, Color color,
                         bool bold = false);
    float MeasureScreenText(std::string_view utf8, int fontSize, bool bold = false);
    float ScreenLineHeight(int fontSize);
    // Clips later overlay drawing to a screen rectangle; nullopt ends the clip.
    void SetScreenClip(std::optional<Rect> rect);

    const Stats& LastStats() const { return _stats; }
    // Pixels kept for text images are capped: past this, the images drawn longest ago go first.
    static constexpr std::size_t GlyphBudgetBytes = 24u << 20;
    std::size_t GlyphBytes() const { return _glyphBytes; }
    // Upright one-colour quads as plain copies instead of batched triangles: on by default for software
    // renderers, where copies are much cheaper; a GPU renderer does better with fewer, larger batches.
    void SetPreferCopies(bool on) { _preferCopies = on; }

private:
    struct Vertex {
        Vector2 world;
        Vector2 uv;  // v up
        Color color;
    };
    struct TextureEntry {
        std::weak_ptr<const void> owner;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    struct BakeEntry {
        std::weak_ptr<const void> owner;
        std::uint64_t key = 0;
        std::shared_ptr<Texture> result;
        Rect window{0, 0, 1, 1};  // the part of the graphic's texture the result stands for
    };
    struct BakedTexture {
        std::shared_ptr<Texture> texture;
        Rect window{0, 0, 1, 1};
        Vector2 Map(Vector2 uv) const {
            return {(uv.x - window.x) / window.width, (uv.y - window.y) / window.height};
        }
    };
    struct GlyphEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };

    void DrawWorld(const World& world);
    void DrawGraphic(const Graphic& g, const UIDrawItem& item);
    void DrawText(const Text& t, const UIDrawItem& item);
    void DrawParticles(const ParticleSystem& ps);
    void Emit(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
              SDL_Texture* texture, const SoftMask* softMask);
    void Flush();
    void SplitForSoftware();
    bool CopyRect(const std::vector<Vertex>& vertices, SDL_Texture* texture);
    void SetClip(bool clipped, Rect worldClip);
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    // The graphic's texture through its material's pass, made for `drawnWidth` x `drawnHeight` target
    // pixels (0: the texture's own size).
    BakedTexture Baked(const Graphic& g, const std::shared_ptr<Texture>& main, int drawnWidth = 0,
                       int drawnHeight = 0);
    GlyphEntry* Glyphs(const ShapedSegment& seg, int px, bool bold, bool italic);
    Vector2 ToTarget(Vector2 world) const;
    void Sweep();
    void TrimGlyphs();

    SDL_Renderer* _renderer;
    SDL_Surface* _surface = nullptr;  // owned when off-screen
    std::shared_ptr<TextRenderer> _text;
    int _viewX = 0, _viewY = 0, _viewW = -1, _viewH = -1;
    float _sx = 1, _sy = 1, _screenH = 0;
    std::unordered_map<const void*, TextureEntry> _textures;
    std::unordered_map<const void*, BakeEntry> _bakes;
    std::unordered_map<std::string, GlyphEntry> _glyphs;
    std::size_t _glyphBytes = 0;
    std::uint64_t _frame = 0;
    struct OverlayEntry {
        int id = 0;
        Overlay draw;
        std::function<bool()> showing;
    };
    std::uint64_t Signature(const World& world, Color clear, bool& animating) const;
    std::vector<OverlayEntry> _overlays;
    std::uint64_t _stillSignature = 0;
    bool _stillValid = false;
    int _nextOverlay = 1;
    Stats _stats;
    // The batch being built.
    std::vector<SDL_Vertex> _batch;
    std::vector<int> _batchIndices;
    SDL_Texture* _batchTexture = nullptr;
    bool _clipped = false;
    Rect _clipTarget;
    bool _preferCopies = false;
    bool _software = false;
};

}  // namespace engine::sdl
