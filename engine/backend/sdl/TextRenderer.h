// engine/backend/sdl/TextRenderer.h: shaped text through the font chain: measuring, and white glyph images
// that the renderer tints. A chain per pixel size and weight, all over one set of open faces.
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/FontChain.h"
#include "engine/gfx/Bitmap.h"
#include "engine/ui/FontMetrics.h"

struct SDL_Surface;

namespace engine::sdl {

// One stretch of a line drawn with one font: where it starts (pixels from the line's start) and its image.
struct ShapedSegment {
    std::string text;
    int font = 0;
    int x = 0;       // pixels from the start of the run
    int width = 0;   // pixels
    int ascent = 0;  // of the segment's font
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False when no font of the chain could be opened (the renderer then draws no text).
    bool Ready();
    // Segments of a run without line breaks at `px` pixels, each shaped with its own font.
    std::vector<ShapedSegment> Shape(std::string_view utf8, int px, bool bold, bool italic);
    // Width in pixels of a run without line breaks.
    int Measure(std::string_view utf8, int px, bool bold, bool italic);
    int Ascent(int px, bool bold);
    int LineSkip(int px, bool bold);
    // Faces open now, over every size and weight.
    std::size_t OpenFaces();
    // A white image of one segment (owned by the caller; free with SDL_FreeSurface); nullptr on failure.
    SDL_Surface* RenderSegment(const ShapedSegment& segment, int px, bool bold, bool italic);

private:
    FontChain* Chain(int px, bool bold);
    std::mutex _mutex;
    FaceStore _store;
    std::vector<FontFace> _faces[2];
    bool _looked = false;
    std::map<std::pair<int, bool>, std::unique_ptr<FontChain>> _chains;
    // Layout measures the same words every frame; shaping them once is enough.
    std::unordered_map<std::string, std::vector<ShapedSegment>> _shaped;
};

// The UI layer's font metrics from the real fonts: one reference unit is one pixel at scale 1.
class ChainFontMetrics : public FontMetrics {
public:
    explicit ChainFontMetrics(std::shared_ptr<TextRenderer> text) : _text(std::move(text)) {}
    float Advance(std::string_view utf8, int fontSize, bool bold, bool italic) const override;
    float LineHeight(int fontSize) const override;

private:
    std::shared_ptr<TextRenderer> _text;
};

}  // namespace engine::sdl
