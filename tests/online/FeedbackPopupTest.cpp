// The feedback form over the real game and the local backend: the byte limit of the text, which picked files
// are taken, the screenshot row, uploads that partly or wholly fail, and time-outs that neither outlive the
// form nor double the failure toast.
#include <sys/stat.h>

#include <fstream>

#include "AppFixture.h"
#include "CaseNames.h"
#include "DevServerProcess.h"
#include "PatternPicture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "online/CellFeedbackImg.h"
#include "online/FeedbackNetWorkTool.h"
#include "online/NetworkUtil.h"
#include "online/PanelPopConnect.h"
#include "online/PanelPopFeedback.h"
#include "ui/BtnCommon.h"

namespace {

class FeedbackForm : public AppTest {
protected:
    // The order matters: the feedback address goes into the settings as the game starts, the keys
    // and the file service address are set next, and the form is opened last so that it works with
    // all of them. A constructor cannot use ASSERT, which is why the tests check the form pointer
    // themselves.
    FeedbackForm() {
        Start([this](nlohmann::json& s) {
            s["GameConfig"]["FEEDBACK_URL"] = dev.Base() + "api/v2/feedbackinsert";
        });
        NetworkUtil::MD5Key() = DevServerProcess::Md5Key;
        FeedbackNetWorkTool::BaseUrl() = dev.Base();
        FeedbackNetWorkTool::API_KEY() = DevServerProcess::FileKey;
        form = Open<PanelPopFeedback>();
    }
    // One test raises the global time-out to 30; this puts it back for whatever runs next.
    ~FeedbackForm() override { NetworkUtil::DefaultTimeOut() = 10; }
    std::string Picture(const std::string& name) {
        std::string path = folder.Path() + "/" + name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before its path is handed on.
        std::ofstream(path, std::ios::binary) << PatternPng(16, 16);
        return path;
    }
    // Passes the paths straight to the handler that receives a chosen picture, without opening a
    // system picker. Each picture gets its own file name.
    void Pick(int n) {
        for (int i = 0; i < n; ++i) form->OnSelectImage(Picture("shot" + std::to_string(i) + ".png"));
        Frames(1);
    }
    void Submit() {
        form->OnSubmitClick();
        Frames(1);
    }
    // Counts toasts by their log lines, so one that has already vanished from the screen still
    // counts and a doubled one shows as 2.
    int Toasts(const std::string& key) { return static_cast<int>(logs.With("toast " + key).size()); }
    // Frames until the backend holds `count` feedbacks or the form has answered with a toast.
    bool WaitForAnswer() {
        // Either toast ends the wait, so true means that an answer came and not that it was a good
        // one; the tests check which toast it was.
        return PumpUntil(
            [this] { return Toasts("toast_feedback_success") + Toasts("toast_feedback_fail") > 0; });
    }

    DevServerProcess dev;
    PanelPopFeedback* form = nullptr;
};

struct TextCase {
    const char* name;
    std::string text;
    bool refused;
};

class TextLimit : public FeedbackForm, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextLimit, OverEightHundredBytesShowsTheWarningAndSendsNothing) {
    ASSERT_TRUE(form);
    form->InputContent->SetText(GetParam().text);
    // The form keeps the whole text even when it is too long. The limit is applied on submitting,
    // not by cutting the input.
    EXPECT_EQ(form->ContentStr(), GetParam().text);
    Submit();
    EXPECT_EQ(Active(form, "PanelBase/ImgBaseUI/TextSubmitWarning"), GetParam().refused);
    // A refused text sends nothing, so no answering toast would come to wait for.
    if (!GetParam().refused) {
        ASSERT_TRUE(WaitForAnswer());
    }
    EXPECT_EQ(dev.Reports("feedback").size(), GetParam().refused ? 0u : 1u);
}

std::string Times(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The limit counts bytes and includes 800 itself. The third case has just 267 characters, but at
// three bytes each they make 801 bytes and are refused.
INSTANTIATE_TEST_SUITE_P(Table, TextLimit,
                         ::testing::Values(TextCase{"800 bytes", std::string(800, 'x'), false},
                                           TextCase{"801 bytes", std::string(801, 'x'), true},
                                           TextCase{"267 three-byte characters", Times("\xE2\x82\xAC", 267),
                                                    true}),
                         testsupport::ByName());

// The make function prepares the file inside a temporary folder and returns the path to pick. An
// empty problem means that the file must be read in full.
struct FileCase {
    const char* name;
    std::function<std::string(const std::string& folder)> make;
    std::optional<PanelPopFeedback::PickProblem> problem;
};

class PickedFile : public ::testing::TestWithParam<FileCase> {};

// Fills the file with one repeated letter, so despite its name it is no real picture; the size is
// what these cases are about. The stream closes when the function returns, before the caller reads
// the file.
std::string Sized(const std::string& folder, std::int64_t bytes) {
    std::string path = folder + "/sized.png";
    std::ofstream out(path, std::ios::binary);
    out << std::string(static_cast<std::size_t>(bytes), 'p');
    return path;
}

// Calls the static reader directly, so no game has to be started. The result holds either the
// problem or the bytes, and for an accepted file the byte count must equal the size on disk.
TEST_P(PickedFile, OnlyARegularFileUpToFiveMegabytesIsRead) {
    TempFolder folder;
    std::string path = GetParam().make(folder.Path());
    auto picked = PanelPopFeedback::ReadPickedPicture(path);
    if (GetParam().problem) {
        ASSERT_TRUE(std::holds_alternative<PanelPopFeedback::PickProblem>(picked));
        EXPECT_EQ(std::get<PanelPopFeedback::PickProblem>(picked), *GetParam().problem);
    } else {
        ASSERT_TRUE(std::holds_alternative<std::vector<std::uint8_t>>(picked));
        EXPECT_EQ(std::get<std::vector<std::uint8_t>>(picked).size(), std::filesystem::file_size(path));
    }
}

using Problem = PanelPopFeedback::PickProblem;
// The limit is inclusive: 5 * 1048576 = 5242880 bytes pass and 5242881 do not. The FIFO and the
// device show why the file type must be checked before reading: opening a FIFO without a writer
// normally blocks, and /dev/zero never reaches an end.
INSTANTIATE_TEST_SUITE_P(
    Table, PickedFile,
    ::testing::Values(
        FileCase{"exactly 5 MB", [](const std::string& f) { return Sized(f, 5 * 1048576); }, std::nullopt},
        FileCase{"one byte more", [](const std::string& f) { return Sized(f, 5 * 1048576 + 1); },
                 Problem::TooLarge},
        FileCase{"a FIFO",
                 [](const std::string& f) {
                     std::string path = f + "/pipe.png";
                     ::mkfifo(path.c_str(), 0600);
                     return path;
                 },
                 Problem::Unreadable},
        FileCase{"a folder", [](const std::string& f) { return f; }, Problem::Unreadable},
        FileCase{"a missing file", [](const std::string& f) { return f + "/none.png"; }, Problem::Unreadable},
        FileCase{"a device", [](const std::string&) { return std::string("/dev/zero"); },
                 Problem::Unreadable}),
    testsupport::ByName());

TEST_F(FeedbackForm, APictureOverFiveMegabytesIsRefusedWithTheToast) {
    ASSERT_TRUE(form);
    form->OnSelectImage(Sized(folder.Path(), 5 * 1048576 + 1));
    EXPECT_EQ(form->ImgCount(), 0);
    // The toast must name the limit, so its text is searched for the digit 5.
    EXPECT_NE(ToastText().find('5'), std::string::npos) << ToastText();
}

TEST_F(FeedbackForm, ThreePicturesHideTheAddTileAndDeletingOneShowsItAgain) {
    ASSERT_TRUE(form);
    Pick(3);
    EXPECT_EQ(form->ImgCount(), 3);
    EXPECT_EQ(TextOf(form, "PanelBase/ImgBaseUI/FeedbackImgLayout/TextFeedbackImgCount"), "3/3");
    EXPECT_FALSE(form->AddCellBtn->GetObject()->ActiveSelf());
    // The add tile is hidden by now, so the handler is called directly. It has to enforce the
    // limit of three itself and not rely on the tile being out of reach.
    form->OnSelectImage(Picture("fourth.png"));
    EXPECT_EQ(form->ImgCount(), 3);
    auto* first = form->CellFeedbackImgList.front();
    // Goes through a tap at the button's centre instead of calling a handler, so the delete button
    // must really be reachable on the screen.
    TapAt(Centre(first->BtnDelete->GetObject()));
    Frames(1);
    EXPECT_EQ(form->ImgCount(), 2);
    EXPECT_TRUE(form->AddCellBtn->GetObject()->ActiveSelf());
    // The list of paths must shrink together with the cells, or a deleted picture would still be
    // sent.
    EXPECT_EQ(form->SelectedImagePath().size(), 2u);
}

TEST_F(FeedbackForm, OneOfThreeUploadsFailingSendsTwoAddresses) {
    ASSERT_TRUE(form);
    form->InputContent->SetText("three shots");
    Pick(3);
    // With times set to 1 the failure is used up by one upload, and the other two reach the
    // backend's normal answer.
    dev.Script({{"path", "/api/v1/uploadFeedBackFile"}, {"status", 500}, {"body", "{}"}, {"times", 1}});
    Submit();
    EXPECT_TRUE(Tarvik::GetPanel<PanelPopConnect>()) << "the form waits behind the connection popup";
    ASSERT_TRUE(WaitForAnswer());
    auto reports = dev.Reports("feedback");
    ASSERT_EQ(reports.size(), 1u);
    auto urls = reports[0]["url"].get<std::string>();
    // The addresses are joined with semicolons, so one separator means two addresses and no empty
    // place for the failed upload.
    EXPECT_EQ(std::count(urls.begin(), urls.end(), ';'), 1) << urls;
    // The facts travel as JSON text inside a JSON field and need a second parse. The value reads
    // as uploaded over picked, here 2 of 3.
    EXPECT_EQ(nlohmann::json::parse(reports[0]["other_infor"].get<std::string>())["upload_Attach"], "2/3");
    EXPECT_EQ(Toasts("toast_feedback_success"), 1);
    Frames(2);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopFeedback>());
}

TEST_F(FeedbackForm, EveryUploadFailingKeepsTheFormForAnotherTry) {
    ASSERT_TRUE(form);
    form->InputContent->SetText("keep me");
    Pick(2);
    // Times 0 keeps the failure in force for both uploads, unlike the single failure in the test
    // before.
    dev.Script({{"path", "/api/v1/uploadFeedBackFile"}, {"status", 500}, {"body", "{}"}, {"times", 0}});
    Submit();
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(Toasts("toast_feedback_fail"), 1);
    EXPECT_TRUE(dev.Reports("feedback").empty());
    Frames(2);
    // Compares with the original pointer: the same form must still be open, not a new one, so that
    // the text and pictures are there for the next try.
    ASSERT_EQ(Tarvik::GetPanel<PanelPopFeedback>(), form);
    EXPECT_EQ(form->ContentStr(), "keep me");
    EXPECT_EQ(form->ImgCount(), 2);
    EXPECT_TRUE(form->BtnSubmit->Btn->IsInteractable());
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopConnect>());
}

TEST_F(FeedbackForm, AnAnswerAfterTheTimeOutShowsOneFailureAndNothingMore) {
    ASSERT_TRUE(form);
    // Raised above the 6000 ms delay so that the request itself survives. The failure must come
    // from the form's own time-out, and the late reply must still arrive.
    NetworkUtil::DefaultTimeOut() = 30;
    dev.Script({{"path", "/api/v2/feedbackinsert"}, {"delayMs", 6000}, {"body", R"({"code":0})"}});
    form->InputContent->SetText("slow");
    Submit();
    // Moves the game's clock past the form's time-out in one go, while the backend is still
    // holding its reply back in real time.
    Step(PanelPopFeedback::SendTimeOutSeconds + 0.1);
    EXPECT_EQ(Toasts("toast_feedback_fail"), 1);
    // The backend answers in real time, after the game's clock has passed the time-out.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The log line of the finished request is the sign that the late reply has been received.
    auto answered = [this] { return logs.Has("api/v2/feedbackinsert———— data：result:True"); };
    while (!answered() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Frames(1);
    }
    ASSERT_TRUE(answered()) << "the late answer arrived";
    // Leaves some real time and then a second of game time for a wrong reaction to show before the
    // toasts are counted again.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Step(1);
    EXPECT_EQ(Toasts("toast_feedback_fail"), 1);
    EXPECT_EQ(Toasts("toast_feedback_success"), 0);
    EXPECT_EQ(Tarvik::GetPanel<PanelPopFeedback>(), form) << "the late answer does not close the form";
}

TEST_F(FeedbackForm, TheSendTimeOutDiesWithTheFormAfterASuccess) {
    ASSERT_TRUE(form);
    form->InputContent->SetText("quick");
    Submit();
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(Toasts("toast_feedback_success"), 1);
    // The form has closed after its success, so a timer that outlived it would fire within this
    // step and show a failure toast after the good one.
    Step(PanelPopFeedback::SendTimeOutSeconds + 5);
    EXPECT_EQ(Toasts("toast_feedback_fail"), 0);
    EXPECT_FALSE(logs.Has("got no answer"));
}

TEST_F(FeedbackForm, NothingToSendShowsTheEmptyToast) {
    ASSERT_TRUE(form);
    Submit();
    EXPECT_EQ(Toasts("toast_feedback_content_empty"), 1);
    EXPECT_FALSE(Tarvik::GetPanel<PanelPopConnect>());
}

}  // namespace
