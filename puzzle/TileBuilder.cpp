#include "puzzle/TileBuilder.h"

#include "engine/core/Format.h"
#include "engine/core/World.h"
#include "engine/resources/ViewTemplate.h"
#include "puzzle/BoardRules.h"

namespace {

struct Kept {
    std::string Text;
    std::shared_ptr<const BoardLayout> Layout;
};

// By path; the text is compared too, so a layout changed on disk (or another data root) is read anew.
std::map<std::string, Kept>& KeptLayouts() {
    static std::map<std::string, Kept> kept;
    return kept;
}

}  // namespace

std::shared_ptr<const BoardLayout> TileBuilder::Layout(engine::ResLoader& loader, const std::string& path,
                                                       std::string& error) {
    std::string loadError;
    auto text = loader.LoadText(path, &loadError);
    if (!text) {
        error = path + ": " + loadError;
        return nullptr;
    }
    auto& kept = KeptLayouts();
    if (auto at = kept.find(path); at != kept.end() && at->second.Text == *text) return at->second.Layout;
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
    kept[path] = Kept{std::move(*text), layout};
    return layout;
}

bool TileBuilder::Build(const BoardLayout& layout, engine::ResLoader& loader,
                        const std::shared_ptr<engine::Texture>& picture, const MaskName& maskName,
                        std::vector<Tile*>& tiles, std::map<int, engine::Vector3>& slots,
                        std::string& error) {
    std::string loadError;
    engine::Object* working = loader.Instantiate("tile", nullptr, &loadError);
    if (!working || !working->GetComponent<Tile>()) {
        error = "the view template \"tile\": " + (working ? std::string("no Tile component") : loadError);
        if (working) engine::World::Current().DestroyImmediate(working);
        return false;
    }
    nlohmann::json description = engine::ViewTemplate::Serialize(*working);
    std::map<std::string, std::shared_ptr<engine::Sprite>> masks;
    const auto& entries = layout.Info.TileInfoList;
    bool built = true;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TileInfo& entry = entries[i];
        engine::Object* copy = engine::ViewTemplate::Build(description, nullptr, &loader, &loadError);
        Tile* tile = copy ? copy->GetComponent<Tile>() : nullptr;
        if (!tile) {
            error = "a copy of the view template \"tile\": " + loadError;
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
    engine::World::Current().DestroyImmediate(working);
    return built;
}
