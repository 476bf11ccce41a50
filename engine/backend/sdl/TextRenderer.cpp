/*
 * Splits text into segments by font, measures them and renders them as white images, using font
 * chains made on demand for each size and weight. Shape does the layout and caches it, Measure
 * reads its result, and RenderSegment later draws one segment from it. The chains, the font store
 * and the shaping cache are shared state under one mutex, which the public methods take directly
 * or through Shape; Chain takes no lock and relies on its caller holding it.
 */
#include "engine/backend/sdl/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::sdl {

namespace {

// The script HarfBuzz shapes a segment with, from its first letter; mixed segments fall back to guessing.
const char* ScriptOf(std::string_view utf8) {
    for (auto [cp, at] : DecodeUtf8(utf8)) {
        (void)at;
        // Skips digits, spaces and most ASCII punctuation. The first code point past them decides
        // alone, so "12 Я" gives Cyrl.
        if (cp < 0x41) continue;
        if (cp >= 0x900 && cp <= 0x97F) return "Deva";
        if (cp >= 0xE00 && cp <= 0xE7F) return "Thai";
        if (cp >= 0x370 && cp <= 0x3FF) return "Grek";
        if (cp >= 0x400 && cp <= 0x4FF) return "Cyrl";
        if (cp >= 0xAC00 && cp <= 0xD7AF) return "Hang";
        if (cp >= 0x3040 && cp <= 0x30FF) return "Kana";
        if (cp >= 0x4E00 && cp <= 0x9FFF) return "Hani";
        return "Latn";
    }
    return "Latn";
}

// Bold needs no style: the bold chain opens the bold faces themselves.
void Prepare(TTF_Font* font, std::string_view text, bool italic) {
    int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    // Setting a style makes SDL_ttf drop the font's cached glyphs, so it is set only on a change.
    // The script is set each time, as segments of different scripts can share a font.
    if (TTF_GetFontStyle(font) != style) TTF_SetFontStyle(font, style);
    TTF_SetFontScriptName(font, ScriptOf(text));
}

}  // namespace

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

FontChain* TextRenderer::Chain(int px, bool bold) {
    // Sizes outside the range share the chain at its nearest end: 600 uses the one for 512.
    px = std::clamp(px, 1, 512);
    if (!_looked) {
        _faces[0] = FontChain::DefaultFaces(false);
        _faces[1] = FontChain::DefaultFaces(true);
        _looked = true;
    }
    auto& slot = _chains[{px, bold}];
    if (!slot) slot = std::make_unique<FontChain>(_faces[bold ? 1 : 0], px, _store);
    return slot.get();
}

bool TextRenderer::Ready() {
    std::lock_guard lock(_mutex);
    return !Chain(16, false)->Empty();
}

std::vector<ShapedSegment> TextRenderer::Shape(std::string_view utf8, int px, bool bold, bool italic) {
    std::lock_guard lock(_mutex);
    // The bar keeps size and style apart from the text: size 2 with text "4" gives "2|4", size 24
    // with no text gives "24|".
    std::string key = std::to_string(px) + (bold ? "b" : "") + (italic ? "i" : "") + '|' + std::string(utf8);
    if (auto it = _shaped.find(key); it != _shaped.end()) return it->second;
    std::vector<ShapedSegment> out;
    FontChain* chain = Chain(px, bold);
    // Returns before the cache is written, so an empty result for lack of fonts is not remembered.
    if (chain->Empty()) return out;
    int x = 0;
    for (const FontRun& run : chain->Runs(utf8)) {
        ShapedSegment seg;
        seg.text = std::string(utf8.substr(run.begin, run.end - run.begin));
        // A letter no font has is drawn by the first font, as its missing-glyph box.
        seg.font = run.font < 0 ? 0 : run.font;
        TTF_Font* font = chain->Font(seg.font);
        if (!font) font = chain->Font(0);
        int w = 0, h = 0;
        if (font) {
            Prepare(font, seg.text, italic);
            if (TTF_SizeUTF8(font, seg.text.c_str(), &w, &h) != 0) w = 0;
        }
        // Segments lie end to end: widths 30 and 12 get x 0 and 30, and Measure then returns 42.
        seg.x = x;
        seg.width = w;
        seg.ascent = font ? TTF_FontAscent(font) : px;
        x += w;
        out.push_back(std::move(seg));
    }
    // The whole cache goes at once; callers hold copies, so their segments stay valid.
    if (_shaped.size() > 20000) _shaped.clear();
    _shaped.emplace(std::move(key), out);
    return out;
}

int TextRenderer::Measure(std::string_view utf8, int px, bool bold, bool italic) {
    auto segs = Shape(utf8, px, bold, italic);
    return segs.empty() ? 0 : segs.back().x + segs.back().width;
}

int TextRenderer::Ascent(int px, bool bold) {
    std::lock_guard lock(_mutex);
    return Chain(px, bold)->Ascent();
}

int TextRenderer::LineSkip(int px, bool bold) {
    std::lock_guard lock(_mutex);
    return Chain(px, bold)->LineSkip();
}

std::size_t TextRenderer::OpenFaces() {
    std::lock_guard lock(_mutex);
    return _store.OpenCount();
}

SDL_Surface* TextRenderer::RenderSegment(const ShapedSegment& seg, int px, bool bold, bool italic) {
    std::lock_guard lock(_mutex);
    FontChain* chain = Chain(px, bold);
    // seg.font is an index into the chain it was shaped with, so px and bold must match those
    // given to Shape.
    if (chain->Empty() || seg.text.empty() || seg.font >= static_cast<int>(chain->Size())) return nullptr;
    TTF_Font* font = chain->Font(seg.font);
    if (!font) return nullptr;
    Prepare(font, seg.text, italic);
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, seg.text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    // Fixes the byte order to R, G, B, A on every platform. The caller owns the returned surface,
    // which is nullptr if the conversion fails.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

float ChainFontMetrics::Advance(std::string_view utf8, int fontSize, bool bold, bool italic) const {
    return static_cast<float>(_text->Measure(utf8, fontSize, bold, italic));
}

float ChainFontMetrics::LineHeight(int fontSize) const {
    // Line height comes from the regular chain, so bold text gets the same spacing.
    return static_cast<float>(_text->LineSkip(fontSize, false));
}

}  // namespace engine::sdl
