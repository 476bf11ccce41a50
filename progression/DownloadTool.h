// progression/DownloadTool.h: saving a finished picture to the gallery: an opaque copy, the watermark blended
// into its bottom-right corner, a file name from the local time, and the failure report (analytics and a
// toast) whether the picture broke on the way or the gallery refused it.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/DateTime.h"

namespace engine {
class Bitmap;
class Texture;
}  // namespace engine

class DownloadTool {
public:
    // The watermark's distance from the picture's right and bottom edges, in pixels.
    static constexpr int WaterMarkOffsetX = 50;
    static constexpr int WaterMarkOffsetY = 50;
    static constexpr const char* FileNameFormat = "yyyy_MM_dd_HH_mm_ss_ffff";

    // Each covered pixel becomes the blend of itself and the watermark's pixel weighted by the watermark's
    // alpha, on all four channels; what falls outside the picture is left out.
    static void BlendWaterMark(engine::Bitmap& picture, const engine::Bitmap& waterMark);
    static std::string SaveFileName(const engine::DateTime& localTime);

    // Copies `source` (as an opaque picture), blends `waterMark` in when given, hands the copy to `show`,
    // then saves it under the local time now. A failure at any step is reported with the step reached.
    static std::shared_ptr<engine::Texture> SavePicture(
        const engine::Texture& source, const engine::Texture* waterMark,
        const std::function<void(const std::shared_ptr<engine::Texture>&)>& show);
    // "Debug_SaveTexture_Err" with the step, the error and the current normal level, and the toast.
    static void ReportFailure(std::int32_t step, const std::string& error);

    DownloadTool() = delete;
};
