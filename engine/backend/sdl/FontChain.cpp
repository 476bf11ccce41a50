/*
 * Picks, for each piece of a text, the first font in an ordered list that can draw it. Font files
 * are located once per weight, then opened lazily by a FaceStore, which keeps a few sized handles
 * per face over one mapping of the file. Runs decodes the text and asks FontFor about code points;
 * FontFor asks faces that are already open first-hand and uses fontconfig's coverage to avoid
 * opening the others. Chains may share one store, so a font pointer is only good for its size
 * until the store is next asked for a font.
 */
#include "engine/backend/sdl/FontChain.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/core/Log.h"

#if __has_include(<fontconfig/fontconfig.h>)
#include <fontconfig/fontconfig.h>
#define QUILBEX_HAVE_FONTCONFIG 1
#endif

namespace engine::sdl {

namespace {

struct Wanted {
    const char* family;
    const char* fallbackPath;  // Debian's path when fontconfig does not answer
    const char* fallbackBold;
    int index;  // face inside the CJK collection
};

// Order matters: the first font with a glyph draws it.
const Wanted Chain[] = {
    {"Noto Sans", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", 0},
    {"Noto Sans Devanagari", "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Bold.ttf", 0},
    {"Noto Sans Thai", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf", 0},
    {"Noto Sans CJK SC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 2},
    {"Noto Sans CJK JP", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0},
    {"Noto Sans CJK KR", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 1},
    {"Noto Sans CJK TC", "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 3},
    {"Noto Sans Symbols", "/usr/share/fonts/truetype/noto/NotoSansSymbols-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSansSymbols-Bold.ttf", 0},
    {"Noto Sans Symbols2", "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf",
     "/usr/share/fonts/truetype/noto/NotoSansSymbols2-Regular.ttf", 0},
};

#ifdef QUILBEX_HAVE_FONTCONFIG
// Asks fontconfig for a family; returns the file and face only when the match really is that family.
bool Lookup(FcConfig* config, const char* family, bool bold, FontFace& out) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // fontconfig answers with its nearest font even when the family is not installed, so the name
    // it returns is compared with the one asked for before the file is accepted.
    FcPattern* match = FcFontMatch(config, pattern, &result);
    bool ok = false;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* got = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch &&
            std::string_view(reinterpret_cast<char*>(got)) == family &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // The strings belong to the match pattern, so the path is copied before the pattern is
            // destroyed below.
            out.path = reinterpret_cast<char*>(file);
            out.index = index;
            FcCharSet* charset = nullptr;
            // The copy holds its own reference to the set, which lets the coverage outlive the
            // pattern; the deleter gives that reference back when the last FontFace sharing it
            // goes.
            if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch && charset)
                out.coverage = std::shared_ptr<const void>(FcCharSetCopy(charset), [](const void* c) {
                    FcCharSetDestroy(static_cast<FcCharSet*>(const_cast<void*>(c)));
                });
            ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return ok;
}
#endif

}  // namespace

// Each entry pairs a code point with the byte offset where it starts, which Runs uses as run
// boundaries.
std::vector<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view s) {
    std::vector<std::pair<char32_t, std::size_t>> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 1) {
            cp = c;
        } else if (len > 1 && i + len <= s.size()) {
            // Keeps the payload bits of the lead byte. For C3 A9, len is 2 and the mask is 0x1F,
            // leaving 3; the loop then gives (3 << 6) | 0x29 = 0xE9.
            cp = c & (0xFF >> (len + 1));
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(s[i + k]);
                if ((cc >> 6) != 2) ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok) {
                cp = 0xFFFD;
                // Only the lead byte is consumed, so a valid character right after a broken
                // sequence is still decoded.
                len = 1;
            }
        } else {
            // A stray byte or a sequence cut off by the end of the text advances by one, which
            // keeps the loop moving.
            len = 1;
        }
        i += static_cast<std::size_t>(len);
        out.emplace_back(cp, start);
    }
    return out;
}

namespace {

// Keeps the order of Chain but leaves out fonts that are not found, so positions in the result can
// differ from those in Chain.
std::vector<FontFace> FindFaces(bool bold) {
    std::vector<FontFace> faces;
#ifdef QUILBEX_HAVE_FONTCONFIG
    // Loading fontconfig's configuration is the slow part of a look-up: once for the whole chain.
    FcConfig* config = FcInitLoadConfigAndFonts();
#endif
    for (const auto& w : Chain) {
        FontFace face;
        bool found = false;
#ifdef QUILBEX_HAVE_FONTCONFIG
        found = config && Lookup(config, w.family, bold, face);
        // fontconfig names a collection face by its own index; keep ours for the CJK collection.
        if (found && face.path.ends_with(".ttc")) face.index = w.index;
#endif
        if (!found) {
            const char* path = bold ? w.fallbackBold : w.fallbackPath;
            if (std::filesystem::exists(path)) {
                // Coverage stays null here, so MayCover cannot rule the face out and FontFor has
                // to open it to know.
                face = FontFace{path, w.index, nullptr};
                found = true;
            }
        }
        if (found)
            faces.push_back(face);
        else
            Logger::Warn(std::string("font not found: ") + w.family);
    }
#ifdef QUILBEX_HAVE_FONTCONFIG
    if (config) FcConfigDestroy(config);
#endif
    return faces;
}

// False only when the face is known not to map the code point.
bool MayCover(const FontFace& face, char32_t cp) {
#ifdef QUILBEX_HAVE_FONTCONFIG
    if (face.coverage)
        return FcCharSetHasChar(static_cast<const FcCharSet*>(face.coverage.get()),
                                static_cast<FcChar32>(cp));
#endif
    (void)face;
    (void)cp;
    return true;
}

// The whole file mapped read-only; null when it cannot be.
std::shared_ptr<const void> MapFile(const std::string& path, std::size_t& size) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    void* at = MAP_FAILED;
    // An empty file is refused because a mapping of length zero fails. The mapping stays valid
    // after the descriptor is closed.
    if (::fstat(fd, &st) == 0 && st.st_size > 0)
        at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (at == MAP_FAILED) return nullptr;
    size = static_cast<std::size_t>(st.st_size);
    // The deleter captures the length by value, so unmapping does not depend on the caller's
    // variable still existing.
    return std::shared_ptr<const void>(at, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
}

bool StartFonts() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    Logger::Error(std::string("font system failed to start: ") + TTF_GetError());
    return false;
}

}  // namespace

std::vector<FontFace> FontChain::DefaultFaces(bool bold) {
    // The installed fonts do not change while the game runs: looked up once per weight.
    static std::mutex mutex;
    static std::optional<std::vector<FontFace>> found[2];
    // Held during the first search too, so a second thread waits for the result instead of
    // searching again. Callers get a copy of the list.
    std::lock_guard lock(mutex);
    auto& slot = found[bold ? 1 : 0];
    if (!slot) slot = FindFaces(bold);
    return *slot;
}

FaceStore::~FaceStore() {
    // Once SDL_ttf has shut down, its fonts can no longer be closed. Otherwise they are closed
    // here, before the members are destroyed, because they still read from the mapped files.
    if (!TTF_WasInit()) return;
    for (auto& [key, open] : _faces)
        for (auto& h : open.handles) TTF_CloseFont(h.font);
}

_TTF_Font* FaceStore::NewHandle(const FontFace& face, Open& open, int pointSize) {
    SDL_RWops* rw = open.data ? SDL_RWFromConstMem(open.data.get(), static_cast<int>(open.bytes))
                              : SDL_RWFromFile(face.path.c_str(), "rb");
    // The 1 hands the stream over to SDL_ttf, which closes it even when opening the font fails.
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, pointSize, face.index) : nullptr;
    if (!font) Logger::Error("cannot open font " + face.path + ": " + TTF_GetError());
    return font;
}

_TTF_Font* FaceStore::At(const FontFace& face, int pointSize) {
    // The entry is created before any opening is attempted, which is what makes Tried true for
    // failed faces as well.
    auto [it, fresh] = _faces.try_emplace({face.path, face.index});
    Open& open = it->second;
    // A failure is remembered, so the face is neither retried nor logged again.
    if (open.failed) return nullptr;
    if (fresh) {
        if (!StartFonts()) {
            open.failed = true;
            return nullptr;
        }
        // If mapping fails, data stays null and NewHandle reads the file by path instead.
        open.data = MapFile(face.path, open.bytes);
    }
    ++_uses;
    for (auto& h : open.handles)
        if (h.size == pointSize) {
            h.used = _uses;
            return h.font;
        }
    if (open.handles.size() < HandlesPerFace) {
        TTF_Font* font = NewHandle(face, open, pointSize);
        if (!font) {
            // The face counts as failed only when it has no handle at all; otherwise an existing
            // handle is returned, at its own size.
            open.failed = open.handles.empty();
            return open.handles.empty() ? nullptr : open.handles.front().font;
        }
        open.handles.push_back({font, pointSize, _uses});
        return font;
    }
    // All handles busy with other sizes: the one used longest ago changes size.
    Handle& oldest = *std::min_element(open.handles.begin(), open.handles.end(),
                                       [](const Handle& a, const Handle& b) { return a.used < b.used; });
    // The recorded size changes only on success, so a later look-up does not match a size the
    // handle does not have.
    if (TTF_SetFontSize(oldest.font, pointSize) == 0) oldest.size = pointSize;
    oldest.used = _uses;
    return oldest.font;
}

_TTF_Font* FaceStore::IfOpen(const FontFace& face) const {
    auto it = _faces.find({face.path, face.index});
    return it == _faces.end() || it->second.handles.empty() ? nullptr : it->second.handles.front().font;
}

bool FaceStore::Tried(const FontFace& face) const {
    return _faces.count({face.path, face.index}) > 0;
}

// Counts faces, not handles: one face open at three sizes adds 1.
std::size_t FaceStore::OpenCount() const {
    std::size_t n = 0;
    for (auto& [key, open] : _faces) n += open.handles.empty() ? 0 : 1;
    return n;
}

FontChain::FontChain(std::vector<FontFace> faces, int pointSize)
    : _own(std::make_unique<FaceStore>()),
      _store(_own.get()),
      _faces(std::move(faces)),
      _pointSize(pointSize) {}

FontChain::FontChain(std::vector<FontFace> faces, int pointSize, FaceStore& store)
    : _store(&store), _faces(std::move(faces)), _pointSize(pointSize) {}

FontChain::~FontChain() = default;

_TTF_Font* FontChain::Font(int i) const {
    // Accepts the -1 that FontFor and Runs use for "no font" and answers nullptr.
    if (i < 0 || static_cast<std::size_t>(i) >= _faces.size()) return nullptr;
    return _store->At(_faces[static_cast<std::size_t>(i)], _pointSize);
}

bool FontChain::Empty() const {
    // Asking this opens the first face if it is not open yet.
    return _faces.empty() || !Font(0);
}

int FontChain::Ascent() const {
    TTF_Font* first = Font(0);
    // Without a usable first font the point size stands in, so layout still gets a line height.
    return first ? TTF_FontAscent(first) : _pointSize;
}
int FontChain::LineSkip() const {
    TTF_Font* first = Font(0);
    return first ? TTF_FontLineSkip(first) : _pointSize;
}

int FontChain::FontFor(char32_t cp) const {
    // Whether a face has a glyph does not depend on its size: open faces are asked as they are; a face not
    // open yet is opened only when fontconfig does not rule it out.
    for (std::size_t i = 0; i < _faces.size(); ++i) {
        const FontFace& face = _faces[i];
        TTF_Font* font = _store->IfOpen(face);
        if (!font) {
            // A face that was tried but is not open has failed, so it is skipped.
            if (_store->Tried(face) || !MayCover(face, cp)) continue;
            font = Font(static_cast<int>(i));
        }
        // Coverage can only exclude a face; the opened font has the final say.
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) return static_cast<int>(i);
    }
    return -1;
}

namespace {
// Characters that any font draws well enough and that should not break a run.
bool Neutral(char32_t cp) {
    return cp == ' ' || cp == '\n' || cp == '\t' || (cp >= 0x300 && cp <= 0x36F) || cp == 0x200B ||
           cp == 0x200C || cp == 0x200D;
}
}  // namespace

std::vector<FontRun> FontChain::Runs(std::string_view utf8) const {
    std::vector<FontRun> runs;
    for (auto [cp, at] : DecodeUtf8(utf8)) {
        // A neutral character takes the font of the run before it. In "a 中", if 中 comes from font
        // 3, the runs are bytes [0,2) with font 0 and [2,5) with font 3.
        int font = (Neutral(cp) && !runs.empty()) ? runs.back().font : FontFor(cp);
        // Applies to a neutral character that no font has at the start of the text, and also to
        // one following a run with font -1, where it begins a new run with font 0.
        if (font < 0 && Neutral(cp)) font = 0;
        if (runs.empty() || runs.back().font != font) {
            if (!runs.empty()) runs.back().end = at;
            // The end is provisional: the next change of font pulls it back to that character's
            // offset.
            runs.push_back(FontRun{at, utf8.size(), font});
        }
    }
    if (!runs.empty()) runs.back().end = utf8.size();
    return runs;
}

std::vector<char32_t> FontChain::Missing(std::string_view utf8) const {
    std::vector<char32_t> missing;
    for (auto [cp, at] : DecodeUtf8(utf8)) {
        (void)at;
        // These need no glyph. Unlike in Neutral, spaces and combining marks are still checked.
        if (cp == '\n' || cp == '\t' || cp == 0x200B || cp == 0x200C || cp == 0x200D) continue;
        // A character missing twice is listed twice, and the search may open every fallback face
        // that coverage does not exclude.
        if (FontFor(cp) < 0) missing.push_back(cp);
    }
    return missing;
}

}  // namespace engine::sdl
