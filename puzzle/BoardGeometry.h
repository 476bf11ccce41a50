// puzzle/BoardGeometry.h: the board's scale on a screen and the area a dragged tile stays in.
#pragma once
#include <algorithm>
#include <array>

#include "core/GameConfig.h"
#include "engine/core/Types.h"

class BoardGeometry {
public:
    // The uniform scale of `RTBoard` for a reference resolution: room for margins and the tool bar.
    static float BoardScale(engine::Vector2 reference) {
        return std::min((reference.x - 140) / GameConfig::LevelBgSize.x,
                        (reference.y - 140 - 195) / GameConfig::LevelBgSize.y);
    }
    // The drag area's world corners (bottom-left, top-left, top-right, bottom-right) around `centre`, the
    // game background's world position, scaled by that background's world scale.
    static std::array<engine::Vector3, 4> DragArea(engine::Vector2 reference, engine::Vector3 centre,
                                                   engine::Vector3 bgWorldScale) {
        float hx = (reference.x - 40) / 2 * bgWorldScale.x;
        float hy = (reference.y - 235) / 2 * bgWorldScale.y;
        return {engine::Vector3{centre.x - hx, centre.y - hy, 0},
                engine::Vector3{centre.x - hx, centre.y + hy, 0},
                engine::Vector3{centre.x + hx, centre.y + hy, 0},
                engine::Vector3{centre.x + hx, centre.y - hy, 0}};
    }

    BoardGeometry() = delete;
};
