// Decoding and encoding pictures: round trips, and bad or oversized input failing cleanly.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"

using namespace engine;

namespace {

// Red grows across and green down, so swapped axes or channels show up. Alpha varies too, which
// proves that it survives a PNG. The max(1, ...) avoids dividing by zero for a picture one pixel
// wide or high. At width 37, x = 18 gives red 18 * 255 / 36 = 127, rounded down.
Bitmap Gradient(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y,
                       {static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1)),
                        static_cast<std::uint8_t>(y * 255 / std::max(1, h - 1)), 128,
                        static_cast<std::uint8_t>((x + y) % 256)});
    return b;
}

// EXPECT is used because ASSERT cannot stand in a function that returns a value. After a failed
// encode the caller still gets whatever bytes were written.
std::vector<std::uint8_t> Encoded(ImageFormat f, const Bitmap& b) {
    std::vector<std::uint8_t> out;
    std::string error;
    bool ok = f == ImageFormat::Png ? ImageCodec::EncodePng(b, out, error)
                                    : ImageCodec::EncodeJpeg(b, out, error, 95);
    EXPECT_TRUE(ok) << error;
    return out;
}

// The sizes are odd and unequal, which brings out mistakes in row length or swapped sides. A
// 16-bit file must come back as exactly the same 8-bit pixels.
TEST(ImageCodec, PngRoundTripsExactlyAtBothDepths) {
    Bitmap src = Gradient(37, 21);
    for (int depth : {8, 16}) {
        std::vector<std::uint8_t> png;
        std::string error;
        ASSERT_TRUE(ImageCodec::EncodePng(src, png, error, depth)) << error;
        EXPECT_EQ(ImageCodec::Sniff(png.data(), png.size()), ImageFormat::Png);
        Bitmap back;
        ASSERT_TRUE(ImageCodec::Decode(png.data(), png.size(), back, error)) << error;
        EXPECT_EQ(back.Width(), 37);
        EXPECT_EQ(back.Height(), 21);
        EXPECT_EQ(back.Data(), src.Data()) << "depth " << depth;
    }
    std::vector<std::uint8_t> out;
    std::string error;
    // A depth other than the two above must be refused with a message, not rounded to one of them.
    EXPECT_FALSE(ImageCodec::EncodePng(src, out, error, 12));
    EXPECT_NE(error.find("bit depth"), std::string::npos);
}

// JPEG is lossy, so the test bounds the largest error of a single colour channel over all pixels.
// It stores no alpha, so decoded pixels must be opaque although the source's alpha varies.
TEST(ImageCodec, JpegRoundTripsClosely) {
    Bitmap src = Gradient(64, 48);
    auto jpg = Encoded(ImageFormat::Jpeg, src);
    Bitmap back;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(jpg.data(), jpg.size(), back, error)) << error;
    ASSERT_EQ(back.Width(), 64);
    ASSERT_EQ(back.Height(), 48);
    int worst = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            Color32 a = src.GetPixel(x, y), b = back.GetPixel(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            EXPECT_EQ(b.a, 255);
        }
    EXPECT_LT(worst, 24);
}

// One way to fail. The spoiler and the limits are separate, so a row can damage the bytes, tighten
// the limits, or leave either alone; {} keeps the default limits.
struct BadInput {
    const char* name;
    ImageFormat format;
    // Turns a good encoding into the bad input.
    std::vector<std::uint8_t> (*spoil)(std::vector<std::uint8_t>);
    DecodeLimits limits;
    const char* errorPart;
};

// Keeps the first two thirds, rounded down: 1000 bytes become 666. The start stays intact, so
// decoding begins well and runs out of data.
std::vector<std::uint8_t> Truncate(std::vector<std::uint8_t> v) {
    v.resize(v.size() * 2 / 3);
    return v;
}
std::vector<std::uint8_t> HeaderOnly(std::vector<std::uint8_t> v) {
    // The minimum matters because resize would otherwise pad a shorter input with zeros.
    v.resize(std::min<std::size_t>(v.size(), 40));
    return v;
}
// Leaves the bytes valid, so that only the limits can be the reason for a refusal.
std::vector<std::uint8_t> Same(std::vector<std::uint8_t> v) {
    return v;
}
// The first 20 bytes keep the format's signature, so the decoder gets past recognition. The rest
// is a fixed pattern, the same on each run: byte 40 becomes 280 - 256 = 24.
std::vector<std::uint8_t> Garbage(std::vector<std::uint8_t> v) {
    for (std::size_t i = 20; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>(i * 7);
    return v;
}
// An empty vector may give a null data pointer along with size 0, so the decoder has to look at
// the size first.
std::vector<std::uint8_t> Empty(std::vector<std::uint8_t>) {
    return {};
}

// The test picture is 160 x 120, over this limit on both sides.
DecodeLimits Small() {
    DecodeLimits l;
    l.maxWidth = 100;
    l.maxHeight = 100;
    return l;
}
// Only the area is limited here: 160 * 120 = 19200 pixels against 1000, while the side limits keep
// their defaults.
DecodeLimits FewPixels() {
    DecodeLimits l;
    l.maxPixels = 1000;
    return l;
}
DecodeLimits FewBytes() {
    DecodeLimits l;
    l.maxBytes = 64;
    return l;
}

const BadInput BadInputs[] = {
    {"truncated PNG", ImageFormat::Png, Truncate, {}, "PNG"},
    {"PNG cut inside the header", ImageFormat::Png, HeaderOnly, {}, "PNG"},
    {"corrupt PNG", ImageFormat::Png, Garbage, {}, "PNG"},
    {"PNG too wide", ImageFormat::Png, Same, Small(), "limit"},
    {"PNG of too many pixels", ImageFormat::Png, Same, FewPixels(), "limit"},
    {"PNG too many bytes", ImageFormat::Png, Same, FewBytes(), "limit"},
    {"truncated JPEG", ImageFormat::Jpeg, Truncate, {}, "JPEG"},
    {"JPEG cut inside the header", ImageFormat::Jpeg, HeaderOnly, {}, "JPEG"},
    {"corrupt JPEG", ImageFormat::Jpeg, Garbage, {}, "JPEG"},
    {"JPEG too wide", ImageFormat::Jpeg, Same, Small(), "limit"},
    {"JPEG of too many pixels", ImageFormat::Jpeg, Same, FewPixels(), "limit"},
    {"no data", ImageFormat::Png, Empty, {}, "no image data"},
};

class BadImages : public ::testing::TestWithParam<BadInput> {};

// The output starts as a small picture of known colour. After the failure its width and a pixel
// are read back, so a decoder that resizes or fills it before it is sure of success is caught.
TEST_P(BadImages, FailWithAClearErrorAndLeaveTheOutputAlone) {
    const BadInput& c = GetParam();
    auto bytes = c.spoil(Encoded(c.format, Gradient(160, 120)));
    Bitmap out(2, 2, {1, 2, 3, 4});
    std::string error;
    // The decoder is chosen by the row instead of by sniffing, so even damaged bytes reach the
    // decoder whose name the error must contain.
    bool ok = c.format == ImageFormat::Png
                  ? ImageCodec::DecodePng(bytes.data(), bytes.size(), out, error, c.limits)
                  : ImageCodec::DecodeJpeg(bytes.data(), bytes.size(), out, error, c.limits);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(out.Width(), 2) << c.name;
    EXPECT_EQ(out.GetPixel(1, 1), (Color32{1, 2, 3, 4})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadImages, ::testing::ValuesIn(BadInputs), testsupport::ByName{});

// The version tells users of the texture that its pixels changed. It must stay the same after a
// failed load and grow after a good one.
TEST(ImageCodec, TextureKeepsItsPixelsWhenLoadingFails) {
    Texture tex(Gradient(4, 4), "pic");
    auto version = tex.Version();
    std::string error;
    EXPECT_FALSE(tex.LoadImage({1, 2, 3, 4, 5}, error));
    EXPECT_NE(error.find("not a PNG or JPEG"), std::string::npos);
    EXPECT_EQ(tex.Width(), 4);
    EXPECT_EQ(tex.Version(), version);
    ASSERT_TRUE(tex.LoadImage(Encoded(ImageFormat::Png, Gradient(8, 3)), error)) << error;
    EXPECT_EQ(tex.Width(), 8);
    EXPECT_GT(tex.Version(), version);
}

}  // namespace
