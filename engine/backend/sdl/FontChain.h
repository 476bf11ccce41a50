// engine/backend/sdl/FontChain.h: a fallback chain of fonts so that every script the game shows has glyphs.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine::sdl {

struct FontFace {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
};

// One stretch of text drawn with one font of the chain.
struct FontRun {
    std::size_t begin = 0, end = 0;  // byte offsets into the UTF-8 text
    int font = -1;                   // index in the chain; -1 when no font has the glyphs
};

class FontChain {
public:
    // The Noto faces for Latin, Greek, Cyrillic, Devanagari, Thai and CJK (simplified Chinese first, then
    // Japanese, Korean and traditional Chinese), found through fontconfig or at Debian's standard paths.
    static std::vector<FontFace> DefaultFaces(bool bold = false);

    FontChain(std::vector<FontFace> faces, int pointSize);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    bool Empty() const { return _fonts.empty(); }
    std::size_t Size() const { return _fonts.size(); }
    _TTF_Font* Font(int i) const { return _fonts[static_cast<std::size_t>(i)]; }
    int PointSize() const { return _pointSize; }
    // Ascent and line skip of the chain's first font, in pixels.
    int Ascent() const;
    int LineSkip() const;

    // The first font of the chain that has this code point, or -1.
    int FontFor(char32_t codePoint) const;
    // Splits text into runs of one font each; spaces and marks stay with the run before them.
    std::vector<FontRun> Runs(std::string_view utf8) const;
    // Code points that no font of the chain provides.
    std::vector<char32_t> Missing(std::string_view utf8) const;

private:
    std::vector<_TTF_Font*> _fonts;
    int _pointSize;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text);

}  // namespace engine::sdl
