// core/LevelData.h: one level of the catalogue, as the board reads it (id, place in its list, kind, tile form).
#pragma once
#include <cstdint>

#include "core/GEnum.h"

class LevelData {
public:
    std::int32_t ID = 0;
    std::int64_t Index = 0;
    GEnum::LevelType LevelType = GEnum::LevelType::Normal;
    GEnum::FormType FormType = GEnum::FormType::Defalut;
};
