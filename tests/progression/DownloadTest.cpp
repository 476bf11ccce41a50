// Saving the finished picture: the watermark's blend and place, the file names, and every failure on the
// way to the gallery reported with its step and a toast.
#include "CaseNames.h"
#include "GameFixture.h"
#include "ads/GAnalyticKey.h"
#include "core/GLanguageKey.h"
#include "core/LanguageService.h"
#include "engine/gfx/Texture.h"
#include "progression/DownloadTool.h"
#include "ui/ToastManager.h"

namespace {

using engine::Bitmap;
using engine::Color32;

// Each channel has its own value, so two channels swapped by mistake would show.
constexpr Color32 Base{10, 20, 30, 255};

// The mark's red of 250 is far from the picture's 10, so a blend that ignored alpha would change
// the pixels.
TEST(WaterMarkBlend, AlphaZeroChangesNothing) {
    Bitmap picture(200, 150, Base);
    DownloadTool::BlendWaterMark(picture, Bitmap(40, 30, Color32{250, 0, 0, 0}));
    EXPECT_EQ(picture.Data(), Bitmap(200, 150, Base).Data());
}

TEST(WaterMarkBlend, AlphaOneReplacesExactlyTheCornerFiftyPixelsFromRightAndBottom) {
    const int w = 200, h = 150, mw = 40, mh = 30;
    Bitmap picture(w, h, Base);
    Bitmap mark(mw, mh, Color32{200, 100, 50, 255});
    // One pixel of its own colour shows which way up the mark lands. Rows count down from the top,
    // so the bottom row is mh - 1.
    mark.SetPixel(0, mh - 1, Color32{1, 2, 3, 255});  // its bottom-left pixel
    DownloadTool::BlendWaterMark(picture, mark);
    int covered = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // For these sizes the mark covers x 110 to 149 and y 70 to 99. Pixels outside must
            // keep the base colour exactly.
            bool inside = x >= w - 50 - mw && x < w - 50 && y >= h - 50 - mh && y < h - 50;
            if (inside) ++covered;
            if (!inside) {
                EXPECT_EQ(picture.GetPixel(x, y), Base) << x << "," << y;
            }
        }
    // Checks the range above and not the blend: 40 * 30 = 1200 pixels must count as inside, or the
    // loop would have tested the wrong area.
    EXPECT_EQ(covered, mw * mh);
    EXPECT_EQ(picture.GetPixel(w - 50 - mw, h - 51), (Color32{1, 2, 3, 255}))
        << "the watermark stays upright";
    EXPECT_EQ(picture.GetPixel(w - 51, h - 50 - mh), (Color32{200, 100, 50, 255}));
}

TEST(WaterMarkBlend, HalfAlphaMixesAllFourChannels) {
    Bitmap picture(100, 100, Color32{0, 0, 0, 0});
    DownloadTool::BlendWaterMark(picture, Bitmap(10, 10, Color32{255, 255, 255, 128}));
    // Alpha is mixed by itself like the colours: 255 * 128 / 255 gives 128, and 128 * 128 / 255
    // gives 64. The pixel lies inside the mark, which covers 40 to 49 both ways.
    EXPECT_EQ(picture.GetPixel(45, 45), (Color32{128, 128, 128, 64}));
}

TEST(WaterMarkBlend, AWaterMarkBiggerThanThePictureIsClippedToIt) {
    Bitmap picture(60, 60, Base);
    DownloadTool::BlendWaterMark(picture, Bitmap(100, 100, Color32{9, 9, 9, 255}));
    // x from 60 - 150 = -90: columns 0..9 covered; rows from the bottom 50..59, i.e. the top ten rows.
    EXPECT_EQ(picture.GetPixel(0, 0), (Color32{9, 9, 9, 255}));
    // The last covered pixel on the diagonal; the next two expectations take the first column and
    // the first row beyond it.
    EXPECT_EQ(picture.GetPixel(9, 9), (Color32{9, 9, 9, 255}));
    EXPECT_EQ(picture.GetPixel(10, 0), Base);
    EXPECT_EQ(picture.GetPixel(0, 10), Base);
}

// The time's last two members are the ticks within the second, ten million to a second, and the
// zone offset in minutes.
struct NameCase {
    const char* name;
    engine::DateTime time;
    const char* file;
};

class SaveFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SaveFileName, IsTheLocalTimeWithTenThousandthsOfASecond) {
    EXPECT_EQ(DownloadTool::SaveFileName(GetParam().time), GetParam().file);
}

// Four digits remain of the ticks after dividing by 1000: 60000 gives 0060. Rounding 9999999 would
// give 10000, a fifth digit, so the rest is cut off. The offsets of 540 and -300 leave the name
// alone, as the time is already local.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFileName,
    ::testing::Values(
        NameCase{"padded", {2026, 1, 2, 3, 4, 5, 60000, 0}, "2026_01_02_03_04_05_0060"},
        NameCase{"afternoon", {2026, 12, 31, 23, 59, 59, 9999999, 540}, "2026_12_31_23_59_59_9999"},
        NameCase{"midnight", {2027, 7, 9, 0, 0, 0, 0, -300}, "2027_07_09_00_00_00_0000"},
        NameCase{"ticks cut not rounded", {2026, 5, 6, 7, 8, 9, 12349, 0}, "2026_05_06_07_08_09_0012"}),
    testsupport::ByName());

class PictureSaveTest : public GameTest {
protected:
    // The object's name is the address to which the helper's answer is delivered, so it must match
    // the one in HelperAnswers. The clock's .25 second ends up as 2500 in the file name, and level
    // 11 comes back in the failure event.
    PictureSaveTest() {
        World().CreateObject("VantorNativeInterface")->AddComponent<VantorNativeInterface>();
        FixClock(1772409600.25);
        StatusUtil::CurrentNormalLevelIndex(11);
    }
    // The helper answers every save as told, in a later frame, as the real one does.
    void HelperAnswers(const std::string& answer) {
        // The answer is captured by value because the handler runs after this method has returned.
        helper->OnCall("SaveImage", [answer](const platform::JavaArgs&) {
            platform::ScriptedJavaClass::Deliver("VantorNativeInterface", "OnPhotoSaveCallback", answer);
            return platform::JavaValue{};
        });
    }
    // A view that exists but is hidden counts as no toast, so old text left in it cannot mislead a
    // test.
    std::string ToastText() {
        auto* view = ToastManager::Instance().View();
        return view && view->GetObject()->ActiveSelf() ? view->TextContent->GetText() : "";
    }
    engine::Texture picture{Bitmap(128, 128, Base)};
    engine::Texture mark{Bitmap(8, 8, Color32{255, 255, 255, 255})};
};

TEST_F(PictureSaveTest, ASavedPictureReachesTheHelperAsPngUnderTheTimeAndReportsNothing) {
    HelperAnswers("true");
    std::shared_ptr<engine::Texture> shown;
    auto copy = DownloadTool::SavePicture(picture, &mark, [&](const auto& t) { shown = t; });
    // The answer arrives in a later frame. Without these frames the checks for no event and no
    // toast would pass before there was an answer to report.
    Frames(2);
    EXPECT_EQ(shown, copy);
    auto saves = helper->CallsOf("SaveImage");
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(std::get<std::string>(saves[0].args.at(0)), "2026_03_02_00_00_00_2500");
    EXPECT_TRUE(Events(GAnalyticKey::Debug_SaveTexture_Err).empty());
    EXPECT_EQ(ToastText(), "");
    // With a margin of 50 and a size of 8 the mark covers 70 to 77, so 128 - 51 = 77 is its
    // bottom-right pixel.
    EXPECT_EQ(copy->Pixels().GetPixel(128 - 51, 128 - 51), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(picture.Pixels().GetPixel(128 - 51, 128 - 51), Base) << "the source stays as it was";
}

// Both the picture's alpha of 40 and the mark's 100 must end as 255, but the mark's alpha still
// has to weigh in the blend before that.
TEST_F(PictureSaveTest, TheCopyIsOpaqueLikeTheGalleryFormat) {
    HelperAnswers("true");
    engine::Texture seeThrough{Bitmap(128, 128, Color32{10, 20, 30, 40})};
    engine::Texture halfMark{Bitmap(8, 8, Color32{255, 255, 255, 100})};
    auto copy = DownloadTool::SavePicture(seeThrough, &halfMark, {});
    EXPECT_EQ(copy->Pixels().GetPixel(0, 0).a, 255);
    EXPECT_EQ(copy->Pixels().GetPixel(128 - 51, 128 - 51).a, 255);
    EXPECT_NE(copy->Pixels().GetPixel(128 - 51, 128 - 51).r, 10) << "the watermark is blended in";
}

// The answer matters only when the picture gets as far as the helper.
struct FailureCase {
    const char* name;
    bool emptyPicture;  // the encoder refuses it
    bool withWaterMark;
    const char* answer;
    int step;
    const char* errPart;
};

class SaveFailure : public PictureSaveTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, SendsTheEventWithItsStepAndShowsTheToast) {
    const auto& c = GetParam();
    HelperAnswers(c.answer);
    // A texture without a picture, which the encoder turns down.
    engine::Texture empty;
    DownloadTool::SavePicture(c.emptyPicture ? empty : picture, c.withWaterMark ? &mark : nullptr, {});
    Frames(2);
    auto events = analytics->CallsOf("thinkinganalytics", "track", GAnalyticKey::Debug_SaveTexture_Err);
    // Exactly one event: a failed save must not be reported again by a later step.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameters["step"], c.step);
    EXPECT_EQ(events[0].parameters["heightLevel"], 11);
    EXPECT_NE(events[0].parameters["err"].get<std::string>().find(c.errPart), std::string::npos)
        << events[0].parameters.dump();
    EXPECT_EQ(ToastText(), LanguageService::Instance().GetText(GLanguageKey::toast_save_picture_failed));
}

// The same false answer is reported as step 107 with a watermark and as step 6 without one. The
// last case is answered with true, so its failure can come only from the encoder.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveFailure,
    ::testing::Values(FailureCase{"the gallery answers false", false, true, "false", 107, "false"},
                      FailureCase{"the gallery answers false, no watermark", false, false, "false", 6,
                                  "false"},
                      FailureCase{"the picture cannot be encoded", true, false, "true", 6, "encode"}),
    testsupport::ByName());

TEST_F(PictureSaveTest, WithoutTheHelperTheSaveIsReportedAsFailed) {
    // The helper set up by the fixture goes away with the runtime, and the singletons go too so
    // that none keeps hold of it. Analytics must then be started again or the event would have
    // nowhere to go.
    platform::JavaRuntime::Reset();
    SingletonRegistry::ResetAll();
    StartAnalytics();
    DownloadTool::SavePicture(picture, nullptr, {});
    // No frame runs in between: with no helper to wait for, the failure is reported within the
    // call.
    EXPECT_EQ(Events(GAnalyticKey::Debug_SaveTexture_Err).size(), 1u);
}

}  // namespace
