// engine/gfx/Vector4.h: four floats, the vector kind of material properties.
#pragma once

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace engine
