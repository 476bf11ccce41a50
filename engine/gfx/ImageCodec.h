// engine/gfx/ImageCodec.h: JPEG (libjpeg-turbo) and PNG (libspng) to and from CPU images.
// Pictures can come from the network, so decoding checks sizes before it allocates.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/Bitmap.h"

namespace engine {

struct DecodeLimits {
    std::size_t maxBytes = 32u << 20;  // encoded size
    int maxWidth = 8192;
    int maxHeight = 8192;
    std::uint64_t maxPixels = 32ull << 20;  // width * height
};

enum class ImageFormat { Unknown, Png, Jpeg };

class ImageCodec {
public:
    static ImageFormat Sniff(const std::uint8_t* data, std::size_t size);
    // Each returns false with a reason in `error` and leaves `out` untouched on failure.
    static bool Decode(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                       const DecodeLimits& limits = {});
    static bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                           const DecodeLimits& limits = {});
    static bool DecodePng(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                          const DecodeLimits& limits = {});
    // bitDepth 8 or 16 bits per channel (16 widens each 8-bit channel exactly: v * 257).
    static bool EncodePng(const Bitmap& image, std::vector<std::uint8_t>& out, std::string& error,
                          int bitDepth = 8);
    // quality 1..100; alpha is dropped.
    static bool EncodeJpeg(const Bitmap& image, std::vector<std::uint8_t>& out, std::string& error,
                           int quality = 90);
};

}  // namespace engine
