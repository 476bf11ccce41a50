// engine/backend/sdl/FontChain.h: a fallback chain of fonts so that every script the game shows has glyphs.
//
// A face (one font file, collection index and weight) is opened once and shared by every size: a chain sets
// the face's size before each use. A chain opens its faces in order and only as far as a text needs: the
// first face at once, a fallback when a code point turns up that the faces open so far lack.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct _TTF_Font;

namespace engine::sdl {

struct FontFace {
    std::string path;
    int index = 0;  // face inside a collection (.ttc)
    // The code points the face maps, as fontconfig knows them without opening it; null when unknown.
    std::shared_ptr<const void> coverage;
};

// The open faces, shared by the chains of every size. Not thread-safe: callers hold one lock around it.
class FaceStore {
public:
    FaceStore() = default;
    ~FaceStore();
    FaceStore(const FaceStore&) = delete;
    FaceStore& operator=(const FaceStore&) = delete;

    // The face at `pointSize`, opened on first use; nullptr (logged once) when it cannot be opened.
    _TTF_Font* At(const FontFace& face, int pointSize);
    // The face if it is open already, at whatever size it was used last; no opening.
    _TTF_Font* IfOpen(const FontFace& face) const;
    // True once opening the face has been tried, whether or not it opened.
    bool Tried(const FontFace& face) const;
    std::size_t OpenCount() const;

private:
    // Layout measures at reference sizes and drawing at pixel sizes, so a face is used at a few sizes in
    // turn; resizing a handle drops its glyph cache, so a face keeps a handle for each of the few sizes it
    // was used at last, all reading one mapping of its file.
    static constexpr std::size_t HandlesPerFace = 3;
    struct Handle {
        _TTF_Font* font = nullptr;
        int size = 0;
        std::uint64_t used = 0;
    };
    struct Open {
        bool failed = false;
        std::shared_ptr<const void> data;  // the file, mapped: FreeType reads it without a system call
        std::size_t bytes = 0;
        std::vector<Handle> handles;
    };
    _TTF_Font* NewHandle(const FontFace& face, Open& open, int pointSize);
    std::uint64_t _uses = 0;
    std::map<std::pair<std::string, int>, Open> _faces;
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

    // A chain with faces of its own.
    FontChain(std::vector<FontFace> faces, int pointSize);
    // A chain over faces that `store` keeps open for other sizes too; `store` outlives the chain.
    FontChain(std::vector<FontFace> faces, int pointSize, FaceStore& store);
    ~FontChain();
    FontChain(const FontChain&) = delete;
    FontChain& operator=(const FontChain&) = delete;

    // True when the first face cannot be opened.
    bool Empty() const;
    std::size_t Size() const { return _faces.size(); }
    // Face i set to this chain's size, opened if need be; nullptr when it cannot be opened.
    _TTF_Font* Font(int i) const;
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
    std::unique_ptr<FaceStore> _own;
    FaceStore* _store;
    std::vector<FontFace> _faces;
    int _pointSize;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view text);

}  // namespace engine::sdl
