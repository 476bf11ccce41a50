// core/GEnum.h: the enumerations several subsystems share. The numbers are stored and exchanged (save file,
// level database, saved games, backend records, text tables) and may not change; names are kept as spelled.
#pragma once
#include <cstdint>

class GEnum {
public:
    enum class DeviceType : std::int32_t { None = 0, LongPhone = 1, Phone = 4, Pad = 8 };
    enum class FormType : std::int32_t {
        Defalut = -1,
        Square = 0,
        Hexagon = 1,
        Triangle = 2,
        Trapezoid = 3,
        Jigsaw = 4
    };
    enum class LevelType : std::int32_t { Normal = 0, Category = 1, Side = 2 };
    enum class LevelStatus : std::int32_t { Idle = 0, Gaming = 1, Finish = 2 };
    enum class TileState : std::int32_t { Idle = 0, Pressing = 1, Selecting = 2, Dragging = 3, Checking = 4 };
    enum class ItemType : std::int32_t {
        None = 0,
        Coin = 1,
        Theme_Background = 2,
        Theme_PhotoFrame = 3,
        Hint = 4,
        Preview = 5,
        Theme_Efx = 6,
        Collection = 7,
    };
    enum class DefaultPanel : std::int32_t { Game = 0, Menu = 1, LastLevel = 2 };
    enum class ColorType : std::int32_t { Light = 0, Dark = 1 };
    enum class GuideState : std::int32_t { None = 0, Base = 1, Heart = 2, Hiden = 3, Rotate = 4 };
    enum class NetPuzzleType : std::int32_t { Level = 0, Section = 1 };

    GEnum() = delete;
};

enum class GEnumItem : std::int32_t { Coin = 1, Hint = 2 };
