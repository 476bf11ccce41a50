// puzzle/TileBuilder.h: reads a tile layout once and keeps it, and builds one Tile view per entry from the
// view template "tile".
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"
#include "engine/resources/ResLoader.h"
#include "puzzle/LevelRectInfo.h"
#include "puzzle/Tile.h"

// A layout parsed and checked: its entries and the form group of each (index = RightIndex).
struct BoardLayout {
    LevelRectInfo Info;
    std::vector<int> Forms;
};

class TileBuilder {
public:
    // The layout at `path`, parsed the first time its text is seen and kept: another board of the same layout
    // reuses it. A text that cannot be read, parsed or dealt (no tiles, a form group of one) gives none and
    // an error starting with the path; such a text is not kept.
    static std::shared_ptr<const BoardLayout> Layout(engine::ResLoader& loader, const std::string& path,
                                                     std::string& error);

    // The mask sprite name of a layout entry.
    using MaskName = std::function<std::string(const TileInfo&)>;
    // Appends one tile per layout entry to `tiles` (named "Tile_<i>", RightIndex i, each distinct mask loaded
    // once) and records slot i at the entry's centre in `slots`. False with `error` when the template or a
    // mask cannot be had; the tiles built so far stay in `tiles` for the caller to destroy.
    static bool Build(const BoardLayout& layout, engine::ResLoader& loader,
                      const std::shared_ptr<engine::Texture>& picture, const MaskName& maskName,
                      std::vector<Tile*>& tiles, std::map<int, engine::Vector3>& slots, std::string& error);
};
