// puzzle/LevelRectInfo.h: a tile-layout resource: every tile's rectangle on the 975 x 1300 picture and its
// mask.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One tile of a layout. X, Y: the centre's offset from the picture's centre (y up); Name "T_<group digit>".
struct TileInfo {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
    std::string Name;
};

class LevelRectInfo {
public:
    std::int32_t LevelVersion = 0;
    std::vector<TileInfo> TileInfoList;

    // Parses the layout text; a malformed text, entry or mask name gives none and an error naming it.
    static std::optional<LevelRectInfo> Parse(const std::string& text, std::string& error);
    // The form group of a mask name: the integer after the first "_", or -1 when there is none.
    static int FormIndexOf(const std::string& name);
};
