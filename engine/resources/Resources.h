// engine/resources/Resources.h: shipped data by name, under the data root.
//
// Names are relative slash paths without ".." or a leading "/" (a name from outside must not reach
// files elsewhere). A text "Level/L_0_0" is data/Level/L_0_0.json, else .txt, else the bare name.
// A sprite "btn_ok" is data/sprites/btn_ok.png with optional data/sprites/btn_ok.json
// ({"border": [l, b, r, t], "pivot": [x, y], "outline": [[x, y], ...] normalised, y down}).
// A view template "tile" is data/views/tile.json. Loaded pictures are shared while anyone holds them.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

// What a file looked like when seen: its size and modification time. A file changed less than a few
// seconds ago is not settled: a second change within the file system's clock tick could leave both alike.
struct FileStamp {
    std::uintmax_t Size = 0;
    std::int64_t ModifiedNs = 0;
    bool Settled = false;
    bool operator==(const FileStamp& o) const { return Size == o.Size && ModifiedNs == o.ModifiedNs; }
};

class Resources {
public:
    static bool IsValidName(std::string_view name);
    // The file a text resource resolves to, or empty.
    static std::string TextPath(std::string_view name);
    static std::optional<std::string> LoadText(std::string_view name, std::string* error = nullptr);
    static std::shared_ptr<Sprite> LoadSprite(std::string_view name, std::string* error = nullptr);
    // Whether a sprite of that name is shipped (whether or not it can be decoded).
    static bool HasSprite(std::string_view name);
    // A picture by its file name under the data root ("pictures/1.jpg").
    static std::shared_ptr<Texture> LoadTexture(std::string_view name, std::string* error = nullptr);
    static std::optional<nlohmann::json> LoadViewTemplate(std::string_view name,
                                                          std::string* error = nullptr);
    // A sprite from a picture's bytes and its metadata JSON (empty: none); shared by the loaders and tests.
    static std::shared_ptr<Sprite> MakeSprite(std::string name, std::shared_ptr<Texture> texture,
                                              const nlohmann::json& meta, std::string* error);
    static bool ReadFile(const std::string& path, std::string& out);
    // The stamp of the file at `path`, or none when it cannot be seen.
    static std::optional<FileStamp> Stamp(const std::string& path);
    // The file a view template resolves to.
    static std::string ViewTemplatePath(std::string_view name);
    // Forgets the cached pictures nobody holds any more; how many were dropped. Main thread.
    static std::size_t UnloadUnusedAssets();
    // Cache entries, held or not.
    static std::size_t CachedAssetCount();
};

}  // namespace engine
