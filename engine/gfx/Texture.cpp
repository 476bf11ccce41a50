/*
 * Passes encoding and decoding on to ImageCodec, with the CPU pixels as source or result.
 */
#include "engine/gfx/Texture.h"

namespace engine {

Texture::Texture(Bitmap pixels, std::string name) : _pixels(std::move(pixels)), _name(std::move(name)) {}

bool Texture::LoadImage(const std::vector<std::uint8_t>& bytes, std::string& error,
                        const DecodeLimits& limits) {
    // Decodes into a local first and moves it in only after success; Apply then raises the version
    // so the renderer sees a new picture.
    Bitmap decoded;
    if (!ImageCodec::Decode(bytes.data(), bytes.size(), decoded, error, limits)) return false;
    _pixels = std::move(decoded);
    Apply();
    return true;
}

bool Texture::EncodeToPng(std::vector<std::uint8_t>& out, std::string& error, int bitDepth) const {
    return ImageCodec::EncodePng(_pixels, out, error, bitDepth);
}

bool Texture::EncodeToJpg(std::vector<std::uint8_t>& out, std::string& error, int quality) const {
    return ImageCodec::EncodeJpeg(_pixels, out, error, quality);
}

}  // namespace engine
