// A level picture a test can serve: PNG bytes of a pattern whose colour changes across the picture, so that
// any part of it drawn on screen is told apart from a plain fill and from other parts.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"

inline std::string PatternPng(int width = 390, int height = 520) {
    engine::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b.SetPixel(
                x, y,
                {static_cast<std::uint8_t>(255 * x / width), static_cast<std::uint8_t>(255 * y / height),
                 static_cast<std::uint8_t>((x / 13 + y / 13) % 2 ? 200 : 40), 255});
    std::vector<std::uint8_t> bytes;
    std::string error;
    engine::ImageCodec::EncodePng(b, bytes, error);
    return {bytes.begin(), bytes.end()};
}
