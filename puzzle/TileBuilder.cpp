#include "puzzle/TileBuilder.h"

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/ViewTemplate.h"
#include "puzzle/BoardRules.h"

namespace {

// Something read from a file and kept with the file's stamp: a settled file with the same stamp is not read
// again; any other is read and its text compared.
template <class T>
struct Kept {
    engine::FileStamp Stamp;
    std::string Text;
    std::shared_ptr<const T> Value;
};

// By the file's path, so that another data root is read anew.
template <class T>
std::map<std::string, Kept<T>>& KeptFiles() {
    static std::map<std::string, Kept<T>> kept;
    return kept;
}

// The value kept for `file` when its stamp says it has not changed since.
template <class T>
std::shared_ptr<const T> Unchanged(const std::string& file, const std::optional<engine::FileStamp>& stamp) {
    if (!stamp || !stamp->Settled) return nullptr;
    auto& kept = KeptFiles<T>();
    auto at = kept.find(file);
    return at != kept.end() && at->second.Stamp == *stamp ? at->second.Value : nullptr;
}

// The value kept for `file` when its text is the one read; the stamp is brought up to date.
template <class T>
std::shared_ptr<const T> SameText(const std::string& file, const std::optional<engine::FileStamp>& stamp,
                                  const std::string& text) {
    auto& kept = KeptFiles<T>();
    auto at = kept.find(file);
    if (at == kept.end() || at->second.Text != text) return nullptr;
    if (stamp) at->second.Stamp = *stamp;
    return at->second.Value;
}

template <class T>
void Keep(const std::string& file, const std::optional<engine::FileStamp>& stamp, std::string text,
          std::shared_ptr<const T> value) {
    KeptFiles<T>()[file] = Kept<T>{stamp.value_or(engine::FileStamp{}), std::move(text), std::move(value)};
}

// The "tile" view template, prepared once and kept while its file stays the same.
std::shared_ptr<const engine::PreparedView> TileTemplate(std::string& error) {
    const std::string file = engine::Resources::ViewTemplatePath("tile");
    const auto stamp = engine::Resources::Stamp(file);
    if (auto kept = Unchanged<engine::PreparedView>(file, stamp)) return kept;
    std::string text;
    if (!engine::Resources::ReadFile(file, text)) {
        error = "no view template 'tile' (" + file + ")";
        return nullptr;
    }
    if (auto kept = SameText<engine::PreparedView>(file, stamp, text)) return kept;
    auto description = nlohmann::json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        error = "view template 'tile' is not valid JSON";
        return nullptr;
    }
    auto view = engine::ViewTemplate::Prepare(description);
    // A faulty template is not kept: it is read again, and reported again, next time.
    if (view->Errors().empty()) Keep<engine::PreparedView>(file, stamp, std::move(text), view);
    return view;
}

}  // namespace

std::shared_ptr<const BoardLayout> TileBuilder::Layout(engine::ResLoader& loader, const std::string& path,
                                                       std::string& error) {
    const std::string file = engine::Resources::TextPath(path);
    const auto stamp = file.empty() ? std::nullopt : engine::Resources::Stamp(file);
    if (auto kept = Unchanged<BoardLayout>(file, stamp)) return kept;
    std::string loadError;
    auto text = loader.LoadText(path, &loadError);
    if (!text) {
        error = path + ": " + loadError;
        return nullptr;
    }
    if (auto kept = SameText<BoardLayout>(file, stamp, *text)) return kept;
    auto info = LevelRectInfo::Parse(*text, loadError);
    if (!info) {
        error = path + ": " + loadError;
        return nullptr;
    }
    if (info->TileInfoList.empty()) {
        error = path + " has no tiles";
        return nullptr;
    }
    auto layout = std::make_shared<BoardLayout>();
    for (const auto& t : info->TileInfoList) layout->Forms.push_back(LevelRectInfo::FormIndexOf(t.Name));
    // Tiles trade places only within their form group, so a group of one tile can never leave its slot.
    if (std::string groups = BoardRules::GroupError(layout->Forms); !groups.empty()) {
        error = path + ": " + groups;
        return nullptr;
    }
    layout->Info = std::move(*info);
    Keep<BoardLayout>(file, stamp, std::move(*text), layout);
    return layout;
}

bool TileBuilder::Build(const BoardLayout& layout, engine::ResLoader& loader,
                        const std::shared_ptr<engine::Texture>& picture, const MaskName& maskName,
                        std::vector<Tile*>& tiles, std::map<int, engine::Vector3>& slots,
                        std::string& error) {
    std::string loadError;
    auto view = TileTemplate(loadError);
    if (!view) {
        error = "the view template \"tile\": " + loadError;
        return false;
    }
    std::map<std::string, std::shared_ptr<engine::Sprite>> masks;
    const auto& entries = layout.Info.TileInfoList;
    bool built = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TileInfo& entry = entries[i];
        engine::Object* copy = engine::ViewTemplate::Build(*view, nullptr, &loader, &loadError);
        Tile* tile = copy ? copy->GetComponent<Tile>() : nullptr;
        if (!tile) {
            error = "the view template \"tile\": " +
                    (copy ? std::string("no Tile component") : "view template 'tile': " + loadError);
            if (copy) engine::World::Current().DestroyImmediate(copy);
            built = false;
            break;
        }
        tile->RightIndex = static_cast<int>(i);
        copy->SetName(engine::Format("Tile_{0}", i));
        auto mask = masks.find(entry.Name);
        if (mask == masks.end()) {
            std::string spriteName = maskName(entry);
            auto sprite = loader.LoadSprite(spriteName, &loadError);
            if (!sprite) {
                error = "mask " + spriteName + ": " + loadError;
                engine::World::Current().DestroyImmediate(copy);
                built = false;
                break;
            }
            mask = masks.emplace(entry.Name, sprite).first;
        }
        tile->InitTexture(entry, picture, mask->second);
        slots[static_cast<int>(i)] = {entry.X, entry.Y, 0};
        tiles.push_back(tile);
        tile->SetDebugIndex(static_cast<int>(i) + 1);
    }
    return built;
}
