// Decoding a 975 x 1300 level picture: our decoder (limits, checks, bitmap) beside the bare libjpeg-turbo
// call.
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cmath>

#include "engine/gfx/ImageCodec.h"

using namespace engine;

namespace {

// A picture with gradients and texture, so the encoder has real detail to keep.
const std::vector<std::uint8_t>& LevelJpeg() {
    // Built once, on the first call, and kept for the whole run. Both benchmarks ask for it before
    // their timed loops, so drawing and encoding the picture is never measured and both decode the
    // same bytes.
    static const std::vector<std::uint8_t> jpeg = [] {
        Bitmap b(975, 1300);
        for (int y = 0; y < 1300; ++y)
            for (int x = 0; x < 975; ++x) {
                // The sine runs from -1 to 1, so the sum stays within 0 to 255 and the cast cannot
                // overflow: f = 0 gives 127.5, stored as 127.
                auto v = [&](float f) { return static_cast<std::uint8_t>(127.5f + 127.5f * std::sin(f)); };
                b.SetPixel(x, y, {v(x * 0.013f + y * 0.002f), v(y * 0.011f), v((x ^ y) * 0.05f), 255});
            }
        std::vector<std::uint8_t> out;
        std::string error;
        ImageCodec::EncodeJpeg(b, out, error, 90);
        return out;
    }();
    return jpeg;
}

void BM_DecodeJpegEngine(benchmark::State& state) {
    const auto& jpeg = LevelJpeg();
    for (auto _ : state) {
        // A new bitmap in each iteration, so making and freeing it counts towards this time; the
        // bare run reuses one buffer.
        Bitmap out;
        std::string error;
        if (!ImageCodec::DecodeJpeg(jpeg.data(), jpeg.size(), out, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(out);
    }
    // Counts decoded RGBA bytes, 975 * 1300 * 4 = 5,070,000 per picture, not the JPEG's size.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 975 * 1300 * 4);
}
BENCHMARK(BM_DecodeJpegEngine)->Unit(benchmark::kMillisecond);

void BM_DecodeJpegBareTurbo(benchmark::State& state) {
    const auto& jpeg = LevelJpeg();
    tjhandle tj = tjInitDecompress();
    // Sized for the fixed picture; the decoder writes w * 4 * h bytes by the header's size, so
    // these numbers must follow LevelJpeg.
    std::vector<std::uint8_t> pixels(975 * 1300 * 4);
    for (auto _ : state) {
        int w = 0, h = 0, sub = 0, cs = 0;
        tjDecompressHeader3(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &w, &h, &sub, &cs);
        if (tjDecompress2(tj, jpeg.data(), static_cast<unsigned long>(jpeg.size()), pixels.data(), w, w * 4,
                          h, TJPF_RGBA, 0) != 0)
            state.SkipWithError(tjGetErrorStr2(tj));
        benchmark::DoNotOptimize(pixels.data());
    }
    tjDestroy(tj);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 975 * 1300 * 4);
}
BENCHMARK(BM_DecodeJpegBareTurbo)->Unit(benchmark::kMillisecond);

}  // namespace
