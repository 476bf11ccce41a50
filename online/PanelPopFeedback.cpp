/*
 * Collects a text, an e-mail address and pictures, and sends them as one feedback record. A picked
 * file is read, decoded and shown as a tile, with its path kept in _selectedImagePath. A submit
 * without pictures goes straight to Send; with pictures it first gets a token, uploads each file
 * for an address and then sends what came back. The button is off and the waiting overlay up from
 * submit until OnSendAnswer or ResetSend ends the run. Answers, timers and events can come after
 * the panel has gone, so their handlers check the life token first.
 */
#include "online/PanelPopFeedback.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>

#include "core/BrynLog.h"
#include "core/GameConfig.h"
#include "core/LanguageService.h"
#include "core/PlatformUtil.h"
#include "core/ReceiverEvents.h"
#include "core/SoundUtil.h"
#include "core/StatusUtil.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "online/CellFeedbackImg.h"
#include "online/FeedbackManager.h"
#include "online/NetworkUtil.h"
#include "online/PanelPopConnect.h"
#include "ui/BtnCommon.h"
#include "ui/TextBase.h"
#include "ui/ToastManager.h"
#include "ui/UIExtension.h"
#include "ui/framework/PanelBase.h"
#include "ui/framework/Tarvik.h"

namespace {
constexpr const char* Tag = "PanelPopFeedback";

// The answers of one upload run; the guard and the answers each settle it at most once.
struct UploadRun {
    std::size_t expected = 0;
    // Counts failed uploads too, so one failure does not hold up the rest.
    std::size_t answers = 0;
    bool settled = false;
    // In the order the answers came, which may differ from the order of the pictures.
    std::vector<std::string> urls;
};
}  // namespace

void PanelPopFeedback::RegisterTemplateComponents() {
    UIPanel::Register<PanelPopFeedback>("PanelPopFeedback");
    CellFeedbackImg::RegisterTemplateComponents();
}

void PanelPopFeedback::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/ScrollInputContent", ScrollInputContent);
    bind("PanelBase/ImgBaseUI/ScrollInputContent/Content/TextContentBg", TextContentBg);
    bind("PanelBase/ImgBaseUI/InputContent", InputContent);
    bind("PanelBase/ImgBaseUI/TextCharacterCount", TextCharacterCount);
    bind("PanelBase/ImgBaseUI/InputEmail", InputEmail);
    bind("PanelBase/ImgBaseUI/InputEmail/BtnClear", BtnClear);
    bind("PanelBase/ImgBaseUI/FeedbackImgLayout", FeedbackImgLayout);
    bind("PanelBase/ImgBaseUI/FeedbackImgLayout/TextFeedbackImgCount", TextFeedbackImgCount);
    bind("PanelBase/ImgBaseUI/TextSubmitWarning", TextSubmitWarning);
    bind("PanelBase/ImgBaseUI/BtnSubmit", BtnSubmit);
}

std::variant<PanelPopFeedback::PickProblem, std::vector<std::uint8_t>> PanelPopFeedback::ReadPickedPicture(
    const std::string& path) {
    // Only a regular file: a FIFO or a device could block or never end.
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return PickProblem::Unreadable;
    // Exactly MaxImgBytes passes; the check spares reading a file already known to be too large.
    if (info.st_size > MaxImgBytes) return PickProblem::TooLarge;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return PickProblem::Unreadable;
    // The file may have grown since the size check: one byte more than the limit tells.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(MaxImgBytes) + 1);
    std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return PickProblem::Unreadable;
    if (read > static_cast<std::size_t>(MaxImgBytes)) return PickProblem::TooLarge;
    bytes.resize(read);
    return bytes;
}

void PanelPopFeedback::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopFeedbackData>(uiData);
    if (auto* close = PopBase->BtnClose.Get()) {
        auto* button = close->GetComponent<engine::Button>();
        // Cleared before adding, here and for the controls below, so that opening the same panel
        // again does not make one click run twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] {
            SoundUtil::PlaySound("click");
            if (_data && _data->callBack) _data->callBack();
            CloseSelf();
        });
    }
    InputContent->onValueChanged.RemoveAllListeners();
    InputContent->onValueChanged.AddListener([this](const std::string& text) { OnContentChange(text); });
    InputEmail->onValueChanged.RemoveAllListeners();
    InputEmail->onValueChanged.AddListener([this](const std::string& text) { OnEmailChange(text); });
    BtnSubmit->Btn->onClick.RemoveAllListeners();
    BtnSubmit->Btn->onClick.AddListener([this] { OnSubmitClick(); });
    BtnClear->onClick.RemoveAllListeners();
    BtnClear->onClick.AddListener([this] {
        SoundUtil::PlaySound("click");
        InputEmail->SetText("");
        _emailStr.clear();
    });
    SetTexts();
    TextSubmitWarning->GetObject()->SetActive(false);

    // The add tile is made once and kept for later opens.
    if (!AddCellBtn) {
        std::string error;
        auto* o = engine::ViewTemplate::Instantiate(CellFeedbackImg::TemplateName, FeedbackImgLayout, nullptr,
                                                    &error);
        if (!o) {
            BrynLog::StaticLogError(Tag, "the picture tile could not be made: {0}", error);
        } else {
            AddCellBtn = o->GetComponent<CellFeedbackImg>();
            // The layout's order is the pictures, each put first as it is picked, then this tile,
            // then the count.
            o->SetAsLastSibling();
            TextFeedbackImgCount->GetObject()->SetAsLastSibling();
            AddCellBtn->BtnAddImg->onClick.AddListener([this] { OnAddImgClick(); });
        }
    }
    RefreshCharacterCount();
    RefreshImgCount();
    _charcaterColor = TextCharacterCount->GetColor();
    // One subscription however often the panel is opened; OnClose removes it and zeroes the id, so
    // the next open subscribes again.
    if (!_selectSubscription)
        _selectSubscription =
            BrynManagerEvents::OnSelectImage.Add([life = LifeOf(), this](const std::string& path) {
                if (!life.expired()) OnSelectImage(path);
            });
}

void PanelPopFeedback::SetTexts() {
    auto& language = LanguageService::Instance();
    if (auto* title = PopBase->TextTitle.Get()) {
        std::string text = language.GetText("feedback_title");
        // toupper needs a value in the unsigned char range; a UTF-8 byte can be negative as a
        // plain char, which would be undefined behaviour.
        for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        title->GetComponent<engine::Text>()->SetText(text);
    }
    if (auto* holder = InputContent->GetObject()->Find("Placeholder"))
        holder->GetComponent<engine::Text>()->SetText(
            language.GetText("feedback_intput_content_place_holder"));
    if (auto* holder = InputEmail->GetObject()->Find("Placeholder"))
        holder->GetComponent<engine::Text>()->SetText(language.GetText("feedback_intput_email_place_holder"));
    UIExtension::LocalizationText(*BtnSubmit->TextTitle, "common_submit");
}

void PanelPopFeedback::RefreshCharacterCount() {
    TextCharacterCount->SetText(
        fmt::format("{0}/{1}", ByteCount(_contentStr), GameConfig::FeedbackCharacterLimit));
}

void PanelPopFeedback::RefreshImgCount() {
    TextFeedbackImgCount->SetText(fmt::format("{0}/{1}", _imgCount, GameConfig::FeedbackImgLimit));
}

void PanelPopFeedback::OnContentChange(const std::string& text) {
    _contentStr = text;
    TextContentBg->SetText(text);
    UIExtension::ScrollToBottom(*ScrollInputContent);
    RefreshCharacterCount();
    // The limit itself is allowed: with a limit of 500, for example, a count of 500 shows the
    // colour saved in OnOpen and 501 shows red. Longer text is still kept, and OnSubmitClick
    // refuses it.
    bool over = ByteCount(text) > static_cast<std::size_t>(GameConfig::FeedbackCharacterLimit);
    TextCharacterCount->SetColor(over ? engine::Color{1, 0, 0, 1} : _charcaterColor);
}

void PanelPopFeedback::OnEmailChange(const std::string& text) {
    _emailStr = text;
}

// Runs `then` at once when the permission is there. Otherwise StatusUtil's flag picks between
// ShowOption and a new system request. `then` is not kept for the answer: a grant starts
// OnAddImgClick again, which comes back here and finds the permission.
void PanelPopFeedback::CheckPermission(const std::function<void()>& then) {
    if (PlatformUtil::HavePhotoReadPermission()) {
        then();
        return;
    }
    if (StatusUtil::CheckReadPermission()) {
        PlatformUtil::ShowOption();
        return;
    }
    // A request is already waiting for its answer; a second tap adds nothing.
    if (_permissionSubscription) return;
    // Subscribed before the request goes out, so an answer raised inside that call is not missed.
    _permissionSubscription = BrynManagerEvents::OnPhotoRequestEnd.Add([life = LifeOf(), this](bool granted) {
        if (life.expired()) return;
        // The answer may come from another thread's raise; the form is touched on the main thread only.
        engine::World::Current().Post([life, this, granted] {
            if (life.expired()) return;
            BrynManagerEvents::OnPhotoRequestEnd.Remove(_permissionSubscription);
            _permissionSubscription = 0;
            StatusUtil::CheckReadPermission(true);
            if (granted) OnAddImgClick();
        });
    });
    PlatformUtil::RequestPhotoReadPermission();
}

void PanelPopFeedback::OnAddImgClick() {
    if (_imgCount >= GameConfig::FeedbackImgLimit) return;
    CheckPermission([] { PlatformUtil::PickFromGallery(); });
}

// Goes through reading, decoding, the limit and the tile in that order. Each failure returns
// before _imgCount, the path list and the tile list change, so the three stay in step.
void PanelPopFeedback::OnSelectImage(const std::string& path) {
    auto picked = ReadPickedPicture(path);
    if (auto* problem = std::get_if<PickProblem>(&picked)) {
        if (*problem == PickProblem::TooLarge) {
            BrynLog::StaticLog(Tag, "picked picture over {0} MB: {1}", MaxImgLimitMB, path);
            ToastManager::Instance().ShowToast(
                fmt::format(
                    fmt::runtime(LanguageService::Instance().GetText("toast_feedback_overflow_image_size")),
                    "5"),
                true);
        } else {
            BrynLog::StaticLog(Tag, "picked picture cannot be read: {0}", path);
        }
        return;
    }
    auto texture = std::make_shared<engine::Texture>();
    std::string error;
    if (!texture->LoadImage(std::get<std::vector<std::uint8_t>>(picked), error)) {
        BrynLog::StaticLog(Tag, "picked picture cannot be decoded: {0}", error);
        return;
    }
    // Tested again here, as the picture arrives in a later event and not in the tap that passed
    // OnAddImgClick.
    if (_imgCount >= GameConfig::FeedbackImgLimit) return;
    auto sprite = engine::Sprite::Create(texture, {}, {0.5f, 0.5f});
    _recycleTexture.push_back(texture);
    auto* o =
        engine::ViewTemplate::Instantiate(CellFeedbackImg::TemplateName, FeedbackImgLayout, nullptr, &error);
    if (!o) {
        BrynLog::StaticLogError(Tag, "the picture tile could not be made: {0}", error);
        return;
    }
    auto* cell = o->GetComponent<CellFeedbackImg>();
    o->SetAsFirstSibling();
    o->SetActive(true);
    cell->_imgPath = path;
    cell->SetPreviewImgBySprite(sprite);
    cell->BtnDelete->onClick.AddListener([this, cell] { DeleteImg(cell); });
    CellFeedbackImgList.push_back(cell);
    _selectedImagePath.push_back(path);
    ++_imgCount;
    RefreshImgCount();
    if (_imgCount >= GameConfig::FeedbackImgLimit && AddCellBtn) AddCellBtn->GetObject()->SetActive(false);
}

void PanelPopFeedback::DeleteImg(CellFeedbackImg* cell) {
    SoundUtil::PlaySound("click");
    // Tests the count before it drops: with a limit of 3, for example, deleting at 3 brings the
    // add tile back and leaves 2.
    if (_imgCount >= GameConfig::FeedbackImgLimit && AddCellBtn) AddCellBtn->GetObject()->SetActive(true);
    // Erases one entry only; a picture picked twice has two equal paths, and the other tile keeps
    // its own.
    if (auto it = std::find(_selectedImagePath.begin(), _selectedImagePath.end(), cell->_imgPath);
        it != _selectedImagePath.end())
        _selectedImagePath.erase(it);
    std::erase(CellFeedbackImgList, cell);
    engine::World::Current().Destroy(cell->GetObject());
    --_imgCount;
    RefreshImgCount();
}

void PanelPopFeedback::Toast(const char* key) {
    BrynLog::StaticLog(Tag, "toast {0}", key);
    ToastManager::Instance().ShowToast(key);
}

void PanelPopFeedback::CloseConnect() {
    Tarvik::ClosePanel<PanelPopConnect>();
}

void PanelPopFeedback::OnSubmitClick() {
    if (ByteCount(_contentStr) > static_cast<std::size_t>(GameConfig::FeedbackCharacterLimit)) {
        TextSubmitWarning->GetObject()->SetActive(true);
        UIExtension::LocalizationText(*TextSubmitWarning, "feedback_overflow_character_limit");
        return;
    }
    TextSubmitWarning->GetObject()->SetActive(false);
    // Pictures alone are enough, and an empty e-mail address is accepted.
    if (_contentStr.empty() && _selectedImagePath.empty()) {
        Toast("toast_feedback_content_empty");
        return;
    }
    BtnSubmit->Interactable(false);
    auto connect = std::make_shared<PanelPopConnectData>();
    connect->StrLoadingDesKey = "feedback_uploading";
    Tarvik::OpenPanel<PanelPopConnect>(UILevel::AlwayTop, connect);
    if (_selectedImagePath.empty()) {
        Send({});
        return;
    }
    // A form with text alone has already gone to Send without this check. ResetSend takes down the
    // overlay just opened and turns the button on again.
    if (!NetworkUtil::InternetConnected()) {
        ResetSend();
        return;
    }
    UploadAndSend();
}

namespace {
// Uploads the pictures in turn. The arguments are taken by value because the coroutine still uses
// them after the caller has returned. Reaching the end of the loop does not settle the run: the
// last answer does, or the guard in UploadAndSend.
engine::Routine UploadEach(std::vector<std::string> paths, std::string token, std::shared_ptr<UploadRun> run,
                           std::function<void()> settle) {
    for (const auto& path : paths) {
        // One flag for each picture, so a late answer to an earlier one does not end the wait for
        // the current one.
        auto answered = std::make_shared<bool>(false);
        FeedbackManager::Instance().GetAttachUrl(token, path,
                                                 [run, answered, settle](bool, const std::string& url) {
                                                     *answered = true;
                                                     if (run->settled) return;
                                                     // An answer with an empty url counts but adds no
                                                     // address: for 3 pictures with one such answer,
                                                     // answers reaches 3 and urls holds 2, so Send goes
                                                     // out with 2 and reports "2/3".
                                                     ++run->answers;
                                                     if (!url.empty()) run->urls.push_back(url);
                                                     if (run->answers == run->expected) settle();
                                                 });
        // Waits at most 20 times 0.1 s, about 2 s, then starts the next upload; an answer still
        // out counts when it comes, unless the run has settled.
        for (int step = 0; step < 20 && !*answered && !run->settled; ++step)
            co_await engine::WaitSecondsRealtime(0.1);
        if (run->settled) co_return;
    }
}
}  // namespace

void PanelPopFeedback::UploadAndSend() {
    auto life = LifeOf();
    FeedbackManager::Instance().RequestToken([this, life](bool success, const std::string& token) {
        if (life.expired()) return;
        if (!success) {
            ResetSend();
            return;
        }
        auto run = std::make_shared<UploadRun>();
        run->expected = _selectedImagePath.size();
        // Ends the run once: settled is set first, then the guard is stopped, and the form is sent
        // with the addresses found or reset when there are none.
        auto settle = [this, life, run] {
            if (life.expired() || run->settled) return;
            run->settled = true;
            if (_uploadGuard) _uploadGuard->Cancel();
            if (run->urls.empty())
                ResetSend();
            else
                Send(run->urls);
        };
        // Set before the routine starts, so the guard covers the first upload and settle can
        // cancel it.
        _uploadGuard = Util::Delay(UploadGuardSeconds, [life, run, settle] {
            if (life.expired() || run->settled) return;
            BrynLog::StaticLog(Tag, "the uploads took over {0} s; given up", UploadGuardSeconds);
            // Emptied so that settle takes the ResetSend branch: a run cut off by the guard sends
            // nothing, even if some pictures went up.
            run->urls.clear();
            settle();
        });
        StartRoutine(UploadEach(_selectedImagePath, token, run, settle));
    });
}

void PanelPopFeedback::Send(const std::vector<std::string>& addresses) {
    _isSendOutTime = false;
    _isSendFinish = false;
    auto facts = FeedbackManager::DefaultFacts();
    // Addresses obtained over pictures picked; "0/0" for a text alone.
    facts["upload_Attach"] = fmt::format("{0}/{1}", addresses.size(), _selectedImagePath.size());
    FeedbackData record(FeedbackEntry::Feedback, _contentStr, _emailStr, {}, nullptr);
    auto life = LifeOf();
    FeedbackManager::Instance().SendFeedbackRequest(std::move(record), addresses, facts,
                                                    [this, life](bool success) {
                                                        if (!life.expired()) OnSendAnswer(success);
                                                    });
    // Set after the request. Should the answer come inside that call, this timer does not exist
    // yet and cannot be cancelled, so _isSendFinish makes it do nothing.
    _sendTimeOut = Util::Delay(SendTimeOutSeconds, [this, life] {
        if (life.expired() || _isSendFinish) return;
        BrynLog::StaticLog(Tag, "the feedback got no answer in {0} s", SendTimeOutSeconds);
        _isSendOutTime = true;
        ResetSend();
    });
}

void PanelPopFeedback::OnSendAnswer(bool success) {
    // The time-out has already shown the failure and turned the button on, so this answer is
    // dropped.
    if (_isSendOutTime) return;
    _isSendFinish = true;
    if (_sendTimeOut) _sendTimeOut->Cancel();
    BtnSubmit->Interactable(true);
    CloseConnect();
    Toast(success ? "toast_feedback_success" : "toast_feedback_fail");
    // After a failure the form stays open with its text and pictures.
    if (!success) return;
    if (_data && _data->callBack) _data->callBack();
    CloseSelf();
}

// The common end of a run that fails before an answer to the feedback itself: no network, no
// token, no address, or a time-out. Text and pictures stay, so the player can submit again.
void PanelPopFeedback::ResetSend() {
    CloseConnect();
    BtnSubmit->Interactable(true);
    Toast("toast_feedback_fail");
}

// OnClose and ClearUIComponents both call this; a second call finds the pointers empty and does
// nothing.
void PanelPopFeedback::CancelTimeOuts() {
    if (_uploadGuard) _uploadGuard->Cancel();
    if (_sendTimeOut) _sendTimeOut->Cancel();
    _uploadGuard.reset();
    _sendTimeOut.reset();
}

void PanelPopFeedback::OnClose() {
    CancelTimeOuts();
    if (_selectSubscription) BrynManagerEvents::OnSelectImage.Remove(_selectSubscription);
    _selectSubscription = 0;
    if (_permissionSubscription) BrynManagerEvents::OnPhotoRequestEnd.Remove(_permissionSubscription);
    _permissionSubscription = 0;
    _recycleTexture.clear();
}

void PanelPopFeedback::ClearUIComponents() {
    CancelTimeOuts();
    if (_selectSubscription) BrynManagerEvents::OnSelectImage.Remove(_selectSubscription);
    _selectSubscription = 0;
    _data.reset();
    mUIData.reset();
    PopBase = nullptr;
    InputContent = InputEmail = nullptr;
    TextContentBg = nullptr;
    ScrollInputContent = nullptr;
    TextCharacterCount = TextFeedbackImgCount = TextSubmitWarning = nullptr;
    BtnClear = nullptr;
    FeedbackImgLayout = nullptr;
    BtnSubmit = nullptr;
    CellFeedbackImgList.clear();
    // Null again, so an open after this makes a new add tile.
    AddCellBtn = nullptr;
}
