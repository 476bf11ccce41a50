// engine/gfx/Texture.h: a picture the renderer can draw, over a CPU image.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Bitmap.h"
#include "engine/gfx/ImageCodec.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture() = default;
    explicit Texture(Bitmap pixels, std::string name = {});

    int Width() const { return _pixels.Width(); }
    int Height() const { return _pixels.Height(); }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    FilterMode Filter() const { return _filter; }
    void SetFilter(FilterMode f) { _filter = f; }

    const Bitmap& Pixels() const { return _pixels; }
    // Edit the pixels, then Apply() so the renderer uploads them again.
    Bitmap& MutablePixels() { return _pixels; }
    void Apply() { ++_version; }
    // Changes whenever the pixels do; the renderer keys its uploads on it.
    std::uint64_t Version() const { return _version; }

    // Replaces the pixels with a decoded PNG or JPEG; on failure the texture is unchanged.
    bool LoadImage(const std::vector<std::uint8_t>& bytes, std::string& error,
                   const DecodeLimits& limits = {});
    bool EncodeToPng(std::vector<std::uint8_t>& out, std::string& error, int bitDepth = 8) const;
    bool EncodeToJpg(std::vector<std::uint8_t>& out, std::string& error, int quality = 90) const;

private:
    Bitmap _pixels;
    std::string _name;
    FilterMode _filter = FilterMode::Bilinear;
    std::uint64_t _version = 1;
};

}  // namespace engine
