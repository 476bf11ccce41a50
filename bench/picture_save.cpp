// Saving a finished 975 x 1300 picture to the gallery: the whole path of the download popup (the opaque
// copy, the watermark blend, the PNG encode) beside a bare PNG encode of the same picture, and the blend
// alone.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/AndroidNativeInterface.h"
#include "core/PlatformUtil.h"
#include "engine/gfx/ImageCodec.h"
#include "engine/gfx/Texture.h"
#include "platform/android/ScriptedJavaObject.h"
#include "progression/DownloadTool.h"

using namespace engine;

namespace {

// A picture with gradients and texture, so the encoder has real detail to keep.
const Bitmap& Picture() {
    static const Bitmap picture = [] {
        Bitmap b(975, 1300);
        for (int y = 0; y < 1300; ++y)
            for (int x = 0; x < 975; ++x) {
                auto v = [&](float f) { return static_cast<std::uint8_t>(127.5f + 127.5f * std::sin(f)); };
                b.SetPixel(x, y, {v(x * 0.013f + y * 0.002f), v(y * 0.011f), v((x ^ y) * 0.05f), 255});
            }
        return b;
    }();
    return picture;
}

// The shipped watermark's size, half see-through.
const Bitmap& WaterMark() {
    static const Bitmap mark(300, 96, Color32{255, 255, 255, 128});
    return mark;
}

void BM_SaveCopyBlendEncode(benchmark::State& state) {
    // A helper that takes the bytes and never answers: the measure ends where the picture leaves the game.
    platform::JavaRuntime::SetStaticField(AndroidNativeInterface::HelperClass, "instance",
                                          std::make_shared<platform::ScriptedJavaObject>());
    const Texture source(Picture());
    const Texture mark(WaterMark());
    for (auto _ : state) {
        auto copy = DownloadTool::SavePicture(source, &mark, {});
        benchmark::DoNotOptimize(copy);
        PlatformUtil::ForgetPendingSaves();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 975 * 1300 * 4);
}

void BM_BarePngEncode(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::uint8_t> png;
        std::string error;
        if (!ImageCodec::EncodePng(Picture(), png, error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(png);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 975 * 1300 * 4);
}

void BM_WaterMarkBlend(benchmark::State& state) {
    Bitmap picture = Picture();
    for (auto _ : state) {
        DownloadTool::BlendWaterMark(picture, WaterMark());
        benchmark::DoNotOptimize(picture);
    }
}

}  // namespace

BENCHMARK(BM_SaveCopyBlendEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePngEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaterMarkBlend)->Unit(benchmark::kMicrosecond);
