// online/PanelPopFeedback.h: the feedback form: a text of at most 800 UTF-8 bytes, an e-mail address and up
// to three screenshots of at most 5 MB each. Submitting uploads the screenshots, then sends the feedback,
// behind the connection popup and with time-outs, so the player is never stuck.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/Util.h"
#include "engine/core/Types.h"
#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Button;
class InputField;
class ScrollRect;
class Text;
class Texture;
}  // namespace engine
class BtnCommon;
class CellFeedbackImg;
class PanelPopBase;
class TextBase;

class PanelPopFeedbackData : public UIPanelData {
public:
    // Runs when the close button closes the form and after a successful send.
    std::function<void()> callBack;
};

class PanelPopFeedback : public UIPanel {
public:
    static constexpr float MaxImgLimitMB = 5.0f;
    static constexpr std::int64_t MaxImgBytes = static_cast<std::int64_t>(MaxImgLimitMB * 1048576);
    static constexpr float UploadGuardSeconds = 20;
    static constexpr float SendTimeOutSeconds = 20;

    PanelPopBase* PopBase = nullptr;
    engine::InputField* InputContent = nullptr;
    TextBase* TextContentBg = nullptr;
    engine::ScrollRect* ScrollInputContent = nullptr;
    engine::Text* TextCharacterCount = nullptr;
    engine::InputField* InputEmail = nullptr;
    engine::Button* BtnClear = nullptr;
    engine::Object* FeedbackImgLayout = nullptr;
    engine::Text* TextFeedbackImgCount = nullptr;
    engine::Text* TextSubmitWarning = nullptr;
    BtnCommon* BtnSubmit = nullptr;

    std::vector<CellFeedbackImg*> CellFeedbackImgList;
    CellFeedbackImg* AddCellBtn = nullptr;

    // What a picked path gives: not readable, too large, or its bytes. Only a regular file is read, its size
    // is checked before reading, and at most MaxImgBytes + 1 bytes are read.
    enum class PickProblem { Unreadable, TooLarge };
    static std::variant<PickProblem, std::vector<std::uint8_t>> ReadPickedPicture(const std::string& path);
    static std::size_t ByteCount(const std::string& text) { return text.size(); }

    // The form's state, for tests and the automation tree.
    const std::string& ContentStr() const { return _contentStr; }
    const std::string& EmailStr() const { return _emailStr; }
    const std::vector<std::string>& SelectedImagePath() const { return _selectedImagePath; }
    int ImgCount() const { return _imgCount; }

    // The steps the form's controls run.
    void OnContentChange(const std::string& text);
    void OnEmailChange(const std::string& text);
    void OnAddImgClick();
    void OnSelectImage(const std::string& path);
    void OnSubmitClick();

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void SetTexts();
    void RefreshCharacterCount();
    void RefreshImgCount();
    void CheckPermission(const std::function<void()>& then);
    void DeleteImg(CellFeedbackImg* cell);
    void UploadAndSend();
    void Send(const std::vector<std::string>& addresses);
    void OnSendAnswer(bool success);
    void ResetSend();
    void Toast(const char* key);
    void CloseConnect();
    void CancelTimeOuts();

    std::shared_ptr<PanelPopFeedbackData> _data;
    std::string _contentStr;
    std::string _emailStr;
    int _imgCount = 0;
    std::vector<std::string> _selectedImagePath;
    std::vector<std::shared_ptr<engine::Texture>> _recycleTexture;
    engine::Color _charcaterColor = engine::Color::White();
    bool _isSendOutTime = false;
    bool _isSendFinish = false;
    std::uint64_t _selectSubscription = 0;
    std::uint64_t _permissionSubscription = 0;
    std::optional<CancellationTokenSource> _uploadGuard;
    std::optional<CancellationTokenSource> _sendTimeOut;
};
