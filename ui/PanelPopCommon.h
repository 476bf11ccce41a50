// ui/PanelPopCommon.h: the general message box: title, picture, text and up to two buttons, all given by
// its data, with callbacks.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Types.h"
#include "engine/resources/ChildBinding.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class GridLayoutGroup;
class Image;
class Sprite;
}  // namespace engine
class BtnCommon;
class PanelPopBase;
class TextBase;

// A default-constructed object is already a complete starting point: no picture, empty texts, no
// callbacks, vertical buttons and the close button shown. An opener sets only what differs.
class PanelPopCommonData : public UIPanelData {
public:
    // The underlying type and both values are spelled out, so converting to or from an integer
    // stays stable: 0 is Vertical, 1 is Horizontal.
    enum class Axis : std::int32_t { Vertical = 0, Horizontal = 1 };

    std::string TitleLocalizationText;
    std::shared_ptr<engine::Sprite> ContentSprite;
    // Opaque white is the neutral tint: multiplying by 1 in each channel leaves the picture's own
    // colours unchanged.
    engine::Color ContentSpriteColor{1, 1, 1, 1};
    std::string ContentLocalizationText;
    engine::TextAnchor ContentAnchor = engine::TextAnchor::MiddleCenter;
    std::string SureLocalizationText;
    std::string CancelLocalizationText;
    // Empty unless the opener sets it. Calling an empty std::function throws
    // std::bad_function_call, so test it first; the same goes for the other callbacks here.
    std::function<void()> SureCallBack;
    std::function<void()> CancelCallBack;
    Axis BtnAxis = Axis::Vertical;
    bool ShowBtnClose = true;
    bool SureAutoClose = true;
    bool CancelAutoClose = true;
    bool SureBtnShowVideo = false;
    std::function<void(bool)> SureVideoCallBack;
    bool ExchangeBtn = false;
};

class PanelPopCommon : public UIPanel {
public:
    static constexpr float TitleHeight = 130;
    static constexpr float NoTitleHeight = 50;
    static constexpr float RowCellWidth = 637;
    static constexpr float ColumnCellWidth = 408;

    // These pointers start null and carry no ownership, so nothing may be deleted through them.
    PanelPopBase* PopBase = nullptr;
    engine::Image* ImgContent = nullptr;
    TextBase* TextContent = nullptr;
    engine::GridLayoutGroup* LayoutBtnGroup = nullptr;
    BtnCommon* BtnCancel = nullptr;
    BtnCommon* BtnSure = nullptr;

    void OnBtnSureClick();
    void OnBtnCancelClick();
    void OnBtnCloseClick();
    // For a caller that binds the confirm button to a rewarded video itself.
    void OnBtnSureVideoClick(bool reward);
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnClose() override {}
    void ClearUIComponents() override;

private:
    void Layout();

    // Shared ownership keeps the data, and whatever its callbacks captured, alive for as long as
    // this panel holds it.
    std::shared_ptr<PanelPopCommonData> _data;
};
