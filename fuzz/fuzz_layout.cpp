// Tile layouts ("Level/L_<form>_<difficulty>"): any text gives a layout or an error.
#include <cstdint>
#include <string>

#include "puzzle/LevelRectInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto layout = LevelRectInfo::Parse(std::string(reinterpret_cast<const char*>(data), size), error);
    (void)layout;
    return 0;
}
