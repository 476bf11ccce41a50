/*
 * Stores a CPU image as one tightly packed run of RGBA bytes and reads and writes single pixels in
 * it.
 */
#include "engine/gfx/Bitmap.h"

namespace engine {

Bitmap::Bitmap(int width, int height, Color32 fill) {
    if (width <= 0 || height <= 0) return;
    _width = width;
    _height = height;
    _rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < _rgba.size(); i += 4) {
        _rgba[i] = fill.r;
        _rgba[i + 1] = fill.g;
        _rgba[i + 2] = fill.b;
        _rgba[i + 3] = fill.a;
    }
}

Color32 Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    // Row first, then column, 4 bytes each: in a bitmap 10 wide, pixel (3, 2) starts at (2 * 10 +
    // 3) * 4 = 92.
    const std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Bitmap::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    std::uint8_t* p = &_rgba[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// A buffer whose size does not match exactly gives an empty bitmap, so callers can test Empty().
Bitmap Bitmap::FromRgba(int width, int height, std::vector<std::uint8_t> rgba) {
    Bitmap b;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return b;
    b._width = width;
    b._height = height;
    b._rgba = std::move(rgba);
    return b;
}

}  // namespace engine
