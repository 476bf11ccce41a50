// The desktop helper's gallery picking and rating: a scripted picture answers at once as the picked-photo
// message, the file chooser's outcomes (a path, a cancel, no program) are told apart, and rating opens the
// store page.
#include <gtest/gtest.h>

#include "WorldTest.h"
#include "platform/android/DesktopVantorHelper.h"

namespace {

class Receiver : public engine::Component {
public:
    std::vector<std::string> picked;

protected:
    void Awake() override {
        OnMessage("SelectImage", [this](const std::string& path) { picked.push_back(path); });
    }
};

class PicturePicker : public WorldTest {
protected:
    PicturePicker() { receiver = World().CreateObject("BrynManager")->AddComponent<Receiver>(); }
    platform::DesktopVantorHelper Helper(const std::string& picked) {
        platform::DesktopHelperSettings settings;
        settings.dataFolder = "/nonexistent";
        settings.storeUrl = "https://quilbex.invalid/store";
        settings.pickedPicture = picked;
        return platform::DesktopVantorHelper(settings);
    }
    Receiver* receiver = nullptr;
};

TEST_F(PicturePicker, AScriptedPictureIsSentAsThePickedPhoto) {
    auto helper = Helper("/tmp/shot.png");
    helper.Call("PickFromGallery", {});
    Frames(2);
    EXPECT_EQ(receiver->picked, std::vector<std::string>{"/tmp/shot.png"});
}

TEST_F(PicturePicker, RatingOpensTheStorePage) {
    auto helper = Helper("");
    helper.Call("RateUs", {});
    auto links = std::dynamic_pointer_cast<platform::RecordingLinkOpener>(platform::LinkOpener::Current());
    EXPECT_EQ(links->Opened(), std::vector<std::string>{"https://quilbex.invalid/store"});
}

TEST(FileChooser, APathACancelAndAMissingProgramAreToldApart) {
    using H = platform::DesktopVantorHelper;
    EXPECT_EQ(H::RunChooser({"sh", "-c", "echo /home/p/a b.png; echo second"}), "/home/p/a b.png");
    EXPECT_EQ(H::RunChooser({"sh", "-c", "exit 1"}), std::string()) << "a cancel";
    EXPECT_EQ(H::RunChooser({"sh", "-c", "exit 5"}), std::nullopt);
    EXPECT_EQ(H::RunChooser({"quilbex-no-such-chooser"}), std::nullopt);
}

}  // namespace
