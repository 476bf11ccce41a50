// progression/CollectionData.h: one collection of the album: its number (position and id), name and picture.
#pragma once
#include <cstdint>
#include <string>

class CollectionData {
public:
    std::int32_t ID = 0;
    std::string Name;
    std::string ImgName;  // the picture's sprite
};
