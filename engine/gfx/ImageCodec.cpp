/*
 * Turns PNG and JPEG data into RGBA bitmaps and back, through libspng and TurboJPEG. Decode picks
 * the codec from the leading bytes; each decoder then checks the input size, reads the header,
 * checks the dimensions, and only then allocates the pixels. The order matters, because the
 * header's numbers decide how much memory is taken. Each call makes its own codec handle, so calls
 * share no decoder state. The output argument is written on success alone, and a false return
 * comes with a message in error.
 */
#include "engine/gfx/ImageCodec.h"

#include <spng.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

bool CheckDimensions(const char* format, std::uint64_t w, std::uint64_t h, const DecodeLimits& limits,
                     std::string& error) {
    if (w == 0 || h == 0) {
        error = std::string(format) + " header: incomplete, or an image without pixels";
        return false;
    }
    // The product is worked out only after both sides have passed their own limits. An image
    // exactly at a limit is accepted.
    if (w > static_cast<std::uint64_t>(limits.maxWidth) || h > static_cast<std::uint64_t>(limits.maxHeight) ||
        w * h > limits.maxPixels) {
        error = std::string(format) + " image of " + std::to_string(w) + " x " + std::to_string(h) +
                " exceeds the limit of " + std::to_string(limits.maxWidth) + " x " +
                std::to_string(limits.maxHeight) + " (" + std::to_string(limits.maxPixels) + " pixels)";
        return false;
    }
    return true;
}

bool CheckInput(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& error) {
    if (!data || size == 0) {
        error = "no image data";
        return false;
    }
    if (size > limits.maxBytes) {
        error = "image data of " + std::to_string(size) + " bytes exceeds the limit of " +
                std::to_string(limits.maxBytes);
        return false;
    }
    return true;
}

// Holding the C handles in a unique_ptr frees them on every early return below.
struct TjDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

struct SpngDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using SpngCtx = std::unique_ptr<spng_ctx, SpngDeleter>;

}  // namespace

ImageFormat ImageCodec::Sniff(const std::uint8_t* data, std::size_t size) {
    // The length is tested before the compare, so short input gives Unknown without a read past
    // its end.
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (data && size >= 8 && std::memcmp(data, png, 8) == 0) return ImageFormat::Png;
    if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    return ImageFormat::Unknown;
}

bool ImageCodec::Decode(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                        const DecodeLimits& limits) {
    switch (Sniff(data, size)) {
        case ImageFormat::Png:
            return DecodePng(data, size, out, error, limits);
        case ImageFormat::Jpeg:
            return DecodeJpeg(data, size, out, error, limits);
        default:
            error = "not a PNG or JPEG image";
            return false;
    }
}

bool ImageCodec::DecodeJpeg(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                            const DecodeLimits& limits) {
    if (!CheckInput(data, size, limits, error)) return false;
    TjHandle tj(tjInitDecompress());
    if (!tj) {
        error = "JPEG decoder could not start";
        return false;
    }
    int w = 0, h = 0, subsamp = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.get(), data, static_cast<unsigned long>(size), &w, &h, &subsamp,
                            &colorspace) != 0) {
        error = std::string("JPEG header: ") + tjGetErrorStr2(tj.get());
        return false;
    }
    // Must come before the allocation: a tiny file whose header claims 60000 x 60000 would
    // otherwise ask for 14.4 GB.
    if (!CheckDimensions("JPEG", static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), limits, error))
        return false;
    // A row stride of w * 4 leaves no padding, so the buffer has exactly the size that FromRgba
    // insists on. JPEG carries no alpha, and TJPF_RGBA fills it in as opaque.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    // A warning (such as a premature end of data) counts as a failure: a cut-off download must not
    // show as a picture with a grey lower half.
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), pixels.data(), w, w * 4, h, TJPF_RGBA,
                      TJFLAG_STOPONWARNING) != 0) {
        error = std::string("JPEG data: ") + tjGetErrorStr2(tj.get());
        return false;
    }
    out = Bitmap::FromRgba(w, h, std::move(pixels));
    return true;
}

bool ImageCodec::DecodePng(const std::uint8_t* data, std::size_t size, Bitmap& out, std::string& error,
                           const DecodeLimits& limits) {
    if (!CheckInput(data, size, limits, error)) return false;
    SpngCtx ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "PNG decoder could not start";
        return false;
    }
    // Set before the header is read, so that libspng itself refuses an oversized image. The chunk
    // limits bound the memory for one chunk and for all the chunks it keeps.
    spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(limits.maxWidth),
                          static_cast<std::uint32_t>(limits.maxHeight));
    spng_set_chunk_limits(ctx.get(), limits.maxBytes, limits.maxBytes);
    if (int rc = spng_set_png_buffer(ctx.get(), data, size); rc != 0) {
        error = std::string("PNG: ") + spng_strerror(rc);
        return false;
    }
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
        error = std::string("PNG header: ") + spng_strerror(rc);
        if (rc == SPNG_EWIDTH || rc == SPNG_EHEIGHT || rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT)
            error +=
                " (limit " + std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight) + ")";
        return false;
    }
    // libspng was given a limit per side only; this adds the one on total pixels.
    if (!CheckDimensions("PNG", ihdr.width, ihdr.height, limits, error)) return false;
    std::size_t outSize = 0;
    if (int rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize); rc != 0) {
        error = std::string("PNG: ") + spng_strerror(rc);
        return false;
    }
    std::vector<std::uint8_t> pixels(outSize);
    // SPNG_DECODE_TRNS applies the tRNS chunk; without it, pixels made transparent by a palette or
    // colour key would come out opaque.
    if (int rc = spng_decode_image(ctx.get(), pixels.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        rc != 0) {
        error = std::string("PNG data: ") + spng_strerror(rc);
        return false;
    }
    out = Bitmap::FromRgba(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), std::move(pixels));
    return true;
}

bool ImageCodec::EncodePng(const Bitmap& image, std::vector<std::uint8_t>& out, std::string& error,
                           int bitDepth) {
    if (image.Empty()) {
        error = "cannot encode an empty image";
        return false;
    }
    if (bitDepth != 8 && bitDepth != 16) {
        error = "PNG bit depth must be 8 or 16, not " + std::to_string(bitDepth);
        return false;
    }
    SpngCtx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        error = "PNG encoder could not start";
        return false;
    }
    // Makes libspng collect the file in memory; without it there would be no buffer to fetch with
    // spng_get_png_buffer below.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(image.Width());
    ihdr.height = static_cast<std::uint32_t>(image.Height());
    ihdr.bit_depth = static_cast<std::uint8_t>(bitDepth);
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    const auto& src = image.Data();
    std::vector<std::uint8_t> wide;
    // 8-bit samples go to the encoder straight from the bitmap; only the 16-bit case needs a
    // widened copy, which has to outlive the encode call.
    const void* pixels = src.data();
    std::size_t len = src.size();
    if (bitDepth == 16) {
        // PNG stores 16-bit samples big-endian; v * 257 maps 0..255 onto 0..65535 exactly.
        wide.resize(src.size() * 2);
        // Writing the byte twice is the multiplication by 257: 128 becomes 0x80 0x80, which is
        // 32896 = 128 * 257.
        for (std::size_t i = 0; i < src.size(); ++i) {
            wide[2 * i] = src[i];
            wide[2 * i + 1] = src[i];
        }
        pixels = wide.data();
        len = wide.size();
    }
    // SPNG_FMT_PNG means the pixels already have the layout set in ihdr, so len has to be width *
    // height * 4 at 8 bits and twice that at 16. SPNG_ENCODE_FINALIZE also writes the end of the
    // file.
    if (int rc = spng_encode_image(ctx.get(), pixels, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE); rc != 0) {
        error = std::string("PNG encode: ") + spng_strerror(rc);
        return false;
    }
    std::size_t pngSize = 0;
    int rc = 0;
    // The buffer now belongs to the caller and was allocated with malloc, hence the free() after
    // the copy.
    void* png = spng_get_png_buffer(ctx.get(), &pngSize, &rc);
    if (!png) {
        error = std::string("PNG encode: ") + spng_strerror(rc);
        return false;
    }
    out.assign(static_cast<std::uint8_t*>(png), static_cast<std::uint8_t*>(png) + pngSize);
    free(png);
    return true;
}

bool ImageCodec::EncodeJpeg(const Bitmap& image, std::vector<std::uint8_t>& out, std::string& error,
                            int quality) {
    if (image.Empty()) {
        error = "cannot encode an empty image";
        return false;
    }
    if (quality < 1 || quality > 100) {
        error = "JPEG quality must be 1 to 100, not " + std::to_string(quality);
        return false;
    }
    TjHandle tj(tjInitCompress());
    if (!tj) {
        error = "JPEG encoder could not start";
        return false;
    }
    // A null pointer with size 0 lets TurboJPEG allocate the output, which then has to be released
    // with tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long jpegSize = 0;
    // The alpha bytes are skipped, so a transparent pixel is stored with whatever colour it holds.
    // TJSAMP_420 keeps colour at half resolution in both directions.
    if (tjCompress2(tj.get(), image.Data().data(), image.Width(), image.Width() * 4, image.Height(),
                    TJPF_RGBA, &jpeg, &jpegSize, TJSAMP_420, quality, 0) != 0) {
        error = std::string("JPEG encode: ") + tjGetErrorStr2(tj.get());
        if (jpeg) tjFree(jpeg);
        return false;
    }
    out.assign(jpeg, jpeg + jpegSize);
    tjFree(jpeg);
    return true;
}

}  // namespace engine
