/*
 * Builds a separate opaque copy of a picture, stamps it, shows it and passes it to the platform's
 * gallery save. A step number is advanced along the way and goes into any failure report; numbers
 * above 100 mean the watermark branch. Failures arrive by two routes, an exception in SavePicture
 * or the save callback, and both end in ReportFailure. The source texture is only read.
 */
#include "progression/DownloadTool.h"

#include <algorithm>

#include "ads/AnalyticService.h"
#include "core/BrynLog.h"
#include "core/GLanguageKey.h"
#include "core/PlatformUtil.h"
#include "core/StatusUtil.h"
#include "core/TimeTool.h"
#include "engine/gfx/Texture.h"
#include "ui/ToastManager.h"

namespace {
std::uint8_t Lerp(std::uint8_t from, std::uint8_t to, int weight) {
    // Adding 127 rounds to the nearest value. Weight 0 returns `from` and 255 returns `to`
    // exactly; 100 to 200 at weight 128 gives 38427 / 255 = 150.
    return static_cast<std::uint8_t>((from * (255 - weight) + to * weight + 127) / 255);
}

// The gallery copy keeps no alpha channel.
void MakeOpaque(engine::Bitmap& picture) {
    auto& rgba = picture.MutableData();
    // Alpha is the fourth byte of each pixel, hence the start at 3.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}
}  // namespace

void DownloadTool::BlendWaterMark(engine::Bitmap& picture, const engine::Bitmap& waterMark) {
    const int w = picture.Width(), h = picture.Height();
    const int mw = waterMark.Width(), mh = waterMark.Height();
    // Negative when the watermark and its margin are wider than the picture: 300 wide with a 280
    // mark gives -30, and the inner loop then starts at column 30.
    const int x0 = w - (mw + WaterMarkOffsetX);
    auto& dst = picture.MutableData();
    const auto& src = waterMark.Data();
    // The offsets count rows from the bottom while the bitmaps store them from the top: watermark row v
    // (from its bottom) lands on picture row WaterMarkOffsetY + v (from the picture's bottom).
    for (int v = 0; v < mh; ++v) {
        const int y = h - 1 - (WaterMarkOffsetY + v);
        if (y < 0 || y >= h) continue;
        const int my = mh - 1 - v;
        for (int u = std::max(0, -x0); u < mw && x0 + u < w; ++u) {
            const std::size_t s = (static_cast<std::size_t>(my) * mw + u) * 4;
            const std::size_t d = (static_cast<std::size_t>(y) * w + x0 + u) * 4;
            const int t = src[s + 3];
            for (int c = 0; c < 4; ++c) dst[d + c] = Lerp(dst[d + c], src[s + c], t);
        }
    }
}

std::string DownloadTool::SaveFileName(const engine::DateTime& localTime) {
    return localTime.ToString(FileNameFormat);
}

std::shared_ptr<engine::Texture> DownloadTool::SavePicture(
    const engine::Texture& source, const engine::Texture* waterMark,
    const std::function<void(const std::shared_ptr<engine::Texture>&)>& show) {
    std::int32_t step = 0;
    std::shared_ptr<engine::Texture> copy;
    try {
        step = 1;
        copy = std::make_shared<engine::Texture>(engine::Bitmap(source.Width(), source.Height()));
        step = 2;
        copy->MutablePixels() = source.Pixels();
        MakeOpaque(copy->MutablePixels());
        step = 3;
        copy->Apply();
        if (waterMark) {
            step = 104;
            BlendWaterMark(copy->MutablePixels(), waterMark->Pixels());
            // The blend also mixes alpha: 255 under a mark pixel of alpha 128 drops to 191, so the
            // copy has to be made opaque again.
            MakeOpaque(copy->MutablePixels());
            copy->Apply();
            step = 105;
        } else {
            step = 4;
        }
        if (show) show(copy);
        // A throw inside `show` is reported as step 4 or 105; naming the file is 5 or 106, and
        // saving is 6 or 107.
        step += 1;
        const std::string fileName = SaveFileName(TimeTool::Now());
        step += 1;
        // Captured by value, so the callback does not depend on this call's locals still existing.
        const std::int32_t saveStep = step;
        PlatformUtil::SaveImage(fileName, *copy, [saveStep](bool saved, const std::string& error) {
            if (!saved) ReportFailure(saveStep, error);
        });
    } catch (const std::exception& e) {
        ReportFailure(step, e.what());
    }
    // Null only if creating the copy failed; after a later failure the caller still gets the copy
    // as far as it got.
    return copy;
}

void DownloadTool::ReportFailure(std::int32_t step, const std::string& error) {
    BrynLog::StaticLogError("DownloadTool", "the picture was not saved at step {0}: {1}", step, error);
    ParamMap p;
    p.Add("step", ParamValue(step));
    p.Add("err", ParamValue(error));
    p.Add("heightLevel", ParamValue(static_cast<std::int64_t>(StatusUtil::CurrentNormalLevelIndex())));
    AnalyticService::Instance().LogEvent("Debug_SaveTexture_Err", p);
    ToastManager::Instance().ShowToast(GLanguageKey::toast_save_picture_failed);
}
