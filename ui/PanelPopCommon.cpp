/*
 * Shows a general popup described wholly by its PanelPopCommonData. OnOpen keeps the data in _data
 * and connects the buttons, then Layout turns the data into visible parts, hiding those left
 * empty. The button handlers run the caller's callback first and then close after a short delay if
 * the data asks for it.
 */
#include "ui/PanelPopCommon.h"

#include "core/LanguageService.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "ui/BtnCommon.h"
#include "ui/PanelPopTool.h"
#include "ui/TextBase.h"
#include "ui/framework/PanelBase.h"

namespace {
constexpr double CloseDelay = 0.1;
}

void PanelPopCommon::BindChildren(engine::ChildBinding& bind) {
    bind("PanelBase/ImgBaseUI", PopBase);
    bind("PanelBase/ImgBaseUI/ImgContent", ImgContent);
    bind("PanelBase/ImgBaseUI/TextContent", TextContent);
    bind("PanelBase/ImgBaseUI/LayoutBtnGroup", LayoutBtnGroup);
    bind("PanelBase/ImgBaseUI/LayoutBtnGroup/BtnCancel", BtnCancel);
    bind("PanelBase/ImgBaseUI/LayoutBtnGroup/BtnSure", BtnSure);
}

void PanelPopCommon::OnOpen(const UIDataPtr& uiData) {
    _data = TakeData<PanelPopCommonData>(uiData);
    BtnCancel->Btn->onClick.RemoveAllListeners();
    BtnCancel->Btn->onClick.AddListener([this] { OnBtnCancelClick(); });
    BtnSure->Btn->onClick.RemoveAllListeners();
    // With SureBtnShowVideo set, a tap must not run the plain confirm path, so OnBtnSureClick is
    // not attached.
    if (!_data->SureBtnShowVideo) BtnSure->Btn->onClick.AddListener([this] { OnBtnSureClick(); });
    PanelPopTool::OnClose(PopBase, [this] { OnBtnCloseClick(); });
    Layout();
}

void PanelPopCommon::Layout() {
    const auto& d = *_data;
    auto& language = LanguageService::Instance();
    // The grid places its children in sibling order, so being first puts the confirm button ahead
    // of the cancel button.
    if (d.ExchangeBtn) BtnSure->GetObject()->SetAsFirstSibling();

    bool title = !d.TitleLocalizationText.empty();
    if (auto* o = PopBase->TextTitle.Get()) {
        o->SetActive(title);
        if (auto* text = o->GetComponent<engine::Text>())
            text->SetText(title ? language.GetText(d.TitleLocalizationText) : std::string());
    }
    // Without a title the background takes its other height, in step with the title text hidden
    // above.
    if (auto* bg = PopBase->RTTitleBg.Get())
        bg->Transform().sizeDelta.y = title ? TitleHeight : NoTitleHeight;

    bool message = !d.ContentLocalizationText.empty();
    TextContent->GetObject()->SetActive(message);
    TextContent->SetText(message ? language.GetText(d.ContentLocalizationText) : std::string());
    TextContent->SetAlignment(d.ContentAnchor);

    PanelPopTool::ShowClose(PopBase, d.ShowBtnClose);

    ImgContent->GetObject()->SetActive(d.ContentSprite != nullptr);
    if (d.ContentSprite) {
        ImgContent->SetSprite(d.ContentSprite);
        ImgContent->SetColor(d.ContentSpriteColor);
        // The native size is taken from the sprite, so this has to follow SetSprite.
        ImgContent->SetNativeSize();
    }

    // Either a callback or a label is enough to show a button; one with only a callback gets the
    // default text. The cancel button follows the same rule.
    bool sure = d.SureCallBack || !d.SureLocalizationText.empty();
    BtnSure->GetObject()->SetActive(sure);
    BtnSure->TextTitle->SetText(
        language.GetText(d.SureLocalizationText.empty() ? "common_yes" : d.SureLocalizationText));
    bool cancel = d.CancelCallBack || !d.CancelLocalizationText.empty();
    BtnCancel->GetObject()->SetActive(cancel);
    BtnCancel->TextTitle->SetText(
        language.GetText(d.CancelLocalizationText.empty() ? "common_cancel" : d.CancelLocalizationText));

    using C = engine::GridLayoutGroup::Constraint;
    // Two buttons with the horizontal axis give two columns; two with another axis give two rows,
    // one above the other. A single button gives one row whatever the axis, and so gets
    // RowCellWidth below.
    if (sure && cancel && d.BtnAxis == PanelPopCommonData::Axis::Horizontal) {
        LayoutBtnGroup->constraint = C::FixedColumnCount;
        LayoutBtnGroup->constraintCount = 2;
    } else {
        LayoutBtnGroup->constraint = C::FixedRowCount;
        LayoutBtnGroup->constraintCount = sure && cancel ? 2 : 1;
    }
    LayoutBtnGroup->cellSize.x =
        LayoutBtnGroup->constraint == C::FixedRowCount ? RowCellWidth : ColumnCellWidth;
}

void PanelPopCommon::OnBtnSureClick() {
    // _data is read again after the callback, so it must still be set when the callback returns;
    // the cancel and video handlers rely on this too.
    if (_data->SureCallBack) _data->SureCallBack();
    if (_data->SureAutoClose) PanelPopTool::DelayClose(*this, CloseDelay);
}

void PanelPopCommon::OnBtnCancelClick() {
    if (_data->CancelCallBack) _data->CancelCallBack();
    if (_data->CancelAutoClose) PanelPopTool::DelayClose(*this, CloseDelay);
}

void PanelPopCommon::OnBtnCloseClick() {
    // Closing this way runs neither the confirm nor the cancel callback, so a caller is not told
    // of it here.
    PanelPopTool::DelayClose(*this, CloseDelay);
}

// Passes the reward result on whether true or false, and closing depends on SureAutoClose alone,
// not on the reward.
void PanelPopCommon::OnBtnSureVideoClick(bool reward) {
    if (_data->SureVideoCallBack) _data->SureVideoCallBack(reward);
    if (_data->SureAutoClose) PanelPopTool::DelayClose(*this, CloseDelay);
}

void PanelPopCommon::ClearUIComponents() {
    // _data is a second hold on the popup's data, so it is released along with mUIData.
    _data.reset();
    mUIData.reset();
    PopBase = nullptr;
    ImgContent = nullptr;
    TextContent = nullptr;
    LayoutBtnGroup = nullptr;
    BtnCancel = BtnSure = nullptr;
}
