// engine/ui/UIMesh.h: the triangles of a graphic in its local space, as the renderer draws them.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct UIVertex {
    Vector2 position;  // local space of the graphic's rectangle
    Vector2 uv;        // texture coordinates, v up
    Color color;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // Adds a quad given bottom-left and top-right corners of position and uv.
    void AddQuad(Vector2 posMin, Vector2 posMax, Vector2 uvMin, Vector2 uvMax, Color color);
    // Adds a convex polygon as a fan around its first vertex.
    void AddFan(const std::vector<UIVertex>& polygon);
};

}  // namespace engine
