// engine/gfx/Bitmap.h: a CPU image, 8-bit RGBA, rows from the top.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

class Bitmap {
public:
    Bitmap() = default;
    // A bitmap of the given size filled with `fill`; non-positive sizes give an empty bitmap.
    Bitmap(int width, int height, Color32 fill = {});

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    // x from the left, y from the top; out-of-range reads give transparent black, writes are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 c);
    const std::vector<std::uint8_t>& Data() const { return _rgba; }
    std::vector<std::uint8_t>& MutableData() { return _rgba; }
    // Takes ownership of width * height * 4 bytes of RGBA.
    static Bitmap FromRgba(int width, int height, std::vector<std::uint8_t> rgba);

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace engine
