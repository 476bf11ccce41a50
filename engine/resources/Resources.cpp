/*
 * Finds shipped files by name under the data root and turns them into text, JSON, textures and
 * sprites. A loader first checks the name, then builds the path, reads the bytes and decodes them;
 * a failure comes back as an empty result with a message for the caller. Sprites and textures also
 * pass through two caches guarded by one mutex. The caches hold weak pointers, so a picture lives
 * as long as somebody outside holds it, and UnloadUnusedAssets clears the entries left behind.
 */
#include "engine/resources/Resources.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Guards both maps below. It is held for lookups and stores but not while a file is read or
// decoded, so slow loads do not block each other.
std::mutex cacheMutex;
std::map<std::string, std::weak_ptr<Sprite>> spriteCache;
std::map<std::string, std::weak_ptr<Texture>> textureCache;

void SetError(std::string* error, std::string message) {
    // Callers may pass null when they do not want the message.
    if (error) *error = std::move(message);
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Writes `out` only on success, so a default put there beforehand survives a malformed value.
bool ReadVec2(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

}  // namespace

bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" the second round starts at 2,
    // which equals the size, and finds an empty part. "a//b" fails the same way, and "a/../b"
    // fails on its middle part.
    while (start <= name.size()) {
        auto end = name.find('/', start);
        std::string_view part =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

bool Resources::ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    // An empty file inserts nothing, which sets a fail bit on `ss` but not the bad bit on `in`, so
    // it counts as read, with empty text.
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

std::optional<FileStamp> Resources::Stamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    FileStamp stamp;
    stamp.Size = static_cast<std::uintmax_t>(st.st_size);
    stamp.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // A file modified 2 s ago is unsettled and one modified 4 s ago is settled. A modification
    // time in the future gives a negative age, which is unsettled too.
    constexpr std::int64_t settleNs = 3'000'000'000;
    stamp.Settled =
        static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec - stamp.ModifiedNs > settleNs;
    return stamp;
}

std::string Resources::ViewTemplatePath(std::string_view name) {
    return Paths::DataRoot() + "/views/" + std::string(name) + ".json";
}

std::string Resources::TextPath(std::string_view name) {
    if (!IsValidName(name)) return {};
    std::string base = Paths::DataRoot() + "/" + std::string(name);
    // The order decides which file wins when several exist. A name that already has its extension
    // falls through to the last try: "a.json" is tried as a.json.json, then a.json.txt, then
    // a.json.
    for (const char* ext : {".json", ".txt", ""})
        if (IsFile(base + ext)) return base + ext;
    return {};
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::string* error) {
    // TextPath returns an empty path for a bad name as well as for a missing file; checking here
    // first gives the two cases different messages.
    if (!IsValidName(name)) {
        SetError(error, "invalid resource name '" + std::string(name) + "'");
        return std::nullopt;
    }
    std::string path = TextPath(name);
    std::string text;
    if (path.empty() || !ReadFile(path, text)) {
        SetError(error, "no text resource '" + std::string(name) + "' under " + Paths::DataRoot());
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<Sprite> Resources::MakeSprite(std::string name, std::shared_ptr<Texture> texture,
                                              const nlohmann::json& meta, std::string* error) {
    if (!texture) return nullptr;
    SpriteBorder border;
    Vector2 pivot{0.5f, 0.5f};
    std::vector<Vector2> outline;
    // Null metadata means the sprite has no description, and it gets a centred pivot, a default
    // border and no outline hint.
    if (!meta.is_null()) {
        if (!meta.is_object()) {
            SetError(error, "sprite '" + name + "': metadata is not an object");
            return nullptr;
        }
        if (auto it = meta.find("border"); it != meta.end()) {
            if (!it->is_array() || it->size() != 4 ||
                !std::all_of(it->begin(), it->end(), [](auto& v) { return v.is_number(); })) {
                SetError(error, "sprite '" + name + "': border must be [left, bottom, right, top]");
                return nullptr;
            }
            border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                      (*it)[3].get<float>()};
        }
        // A missing pivot is fine and keeps the centre; one that is present but malformed rejects
        // the sprite.
        if (auto it = meta.find("pivot"); it != meta.end() && !ReadVec2(*it, pivot)) {
            SetError(error, "sprite '" + name + "': pivot must be [x, y]");
            return nullptr;
        }
        if (auto it = meta.find("outline"); it != meta.end()) {
            // Fewer than three points cannot enclose an area. Leaving the key out is the way to
            // say there is no outline.
            if (!it->is_array() || it->size() < 3) {
                SetError(error, "sprite '" + name + "': outline must list at least three [x, y] points");
                return nullptr;
            }
            for (auto& p : *it) {
                Vector2 v;
                if (!ReadVec2(p, v)) {
                    SetError(error, "sprite '" + name + "': outline points must be [x, y]");
                    return nullptr;
                }
                outline.push_back(v);
            }
        }
    }
    auto sprite = Sprite::Create(std::move(texture), {}, pivot, Sprite::DefaultPixelsPerUnit, border);
    sprite->SetName(std::move(name));
    sprite->SetOutlineHint(std::move(outline));
    return sprite;
}

std::shared_ptr<Texture> Resources::LoadTexture(std::string_view name, std::string* error) {
    if (!IsValidName(name)) {
        SetError(error, "invalid resource name '" + std::string(name) + "'");
        return nullptr;
    }
    // The name carries its own extension here, unlike sprite names, to which LoadSprite adds
    // ".png".
    std::string path = Paths::DataRoot() + "/" + std::string(name);
    {
        std::lock_guard lock(cacheMutex);
        // On a miss operator[] adds an empty entry. If the load then fails, that entry counts in
        // CachedAssetCount until UnloadUnusedAssets drops it as expired.
        if (auto t = textureCache[path].lock()) return t;
    }
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        SetError(error, "no picture '" + std::string(name) + "' under " + Paths::DataRoot());
        return nullptr;
    }
    Bitmap bitmap;
    std::string why;
    if (!ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), bitmap, why)) {
        SetError(error, "picture '" + std::string(name) + "': " + why);
        return nullptr;
    }
    // The texture is named after the bare file name: "pictures/1.jpg" becomes "1".
    auto tex = std::make_shared<Texture>(std::move(bitmap), fs::path(path).stem().string());
    std::lock_guard lock(cacheMutex);
    textureCache[path] = tex;
    return tex;
}

std::size_t Resources::UnloadUnusedAssets() {
    std::lock_guard lock(cacheMutex);
    // An expired entry has no holder left, so dropping it costs nothing but a fresh load when the
    // name is next asked for.
    std::size_t dropped = std::erase_if(spriteCache, [](const auto& e) { return e.second.expired(); });
    return dropped + std::erase_if(textureCache, [](const auto& e) { return e.second.expired(); });
}

std::size_t Resources::CachedAssetCount() {
    std::lock_guard lock(cacheMutex);
    return spriteCache.size() + textureCache.size();
}

bool Resources::HasSprite(std::string_view name) {
    // symlink_status looks at the link itself, so a link whose target is gone still counts as a
    // shipped sprite. ViewTemplate relies on this to tell a wrong name from an unreadable picture.
    std::error_code ec;
    return IsValidName(name) &&
           fs::exists(fs::symlink_status(Paths::DataRoot() + "/sprites/" + std::string(name) + ".png", ec));
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name, std::string* error) {
    if (!IsValidName(name)) {
        SetError(error, "invalid sprite name '" + std::string(name) + "'");
        return nullptr;
    }
    // The path without extension is the cache key and the common stem of the picture and its
    // metadata.
    std::string base = Paths::DataRoot() + "/sprites/" + std::string(name);
    {
        std::lock_guard lock(cacheMutex);
        if (auto s = spriteCache[base].lock()) return s;
    }
    std::string bytes;
    if (!ReadFile(base + ".png", bytes)) {
        SetError(error, "no sprite '" + std::string(name) + "' (" + base + ".png)");
        return nullptr;
    }
    Bitmap bitmap;
    std::string why;
    if (!ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), bitmap, why)) {
        SetError(error, "sprite '" + std::string(name) + "': " + why);
        return nullptr;
    }
    nlohmann::json meta;
    std::string metaText;
    // Metadata is optional, but once the file exists it has to be readable and valid; otherwise
    // the load fails instead of showing the sprite with default borders.
    if (IsFile(base + ".json")) {
        if (!ReadFile(base + ".json", metaText)) {
            SetError(error, "sprite '" + std::string(name) + "': metadata unreadable");
            return nullptr;
        }
        // With exceptions turned off, a syntax error gives a discarded value. An empty file is a
        // syntax error too, while the text "null" parses and then counts as no metadata.
        meta = nlohmann::json::parse(metaText, nullptr, false);
        if (meta.is_discarded()) {
            SetError(error, "sprite '" + std::string(name) + "': metadata is not valid JSON");
            return nullptr;
        }
    }
    auto tex = std::make_shared<Texture>(std::move(bitmap), std::string(name));
    // The sprite keeps its full name, folders included, so a template written from it can load it
    // again by that name.
    auto sprite = MakeSprite(std::string(name), std::move(tex), meta, error);
    if (!sprite) return nullptr;
    std::lock_guard lock(cacheMutex);
    spriteCache[base] = sprite;
    return sprite;
}

std::optional<nlohmann::json> Resources::LoadViewTemplate(std::string_view name, std::string* error) {
    if (!IsValidName(name)) {
        SetError(error, "invalid view template name '" + std::string(name) + "'");
        return std::nullopt;
    }
    std::string path = ViewTemplatePath(name);
    std::string text;
    if (!ReadFile(path, text)) {
        SetError(error, "no view template '" + std::string(name) + "' (" + path + ")");
        return std::nullopt;
    }
    // Nothing is cached here, so a call sees the file as it is on disk now.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        SetError(error, "view template '" + std::string(name) + "' is not valid JSON");
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
