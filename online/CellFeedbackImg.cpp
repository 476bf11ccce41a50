/*
 * Switches a screenshot tile between its add state and its preview state, with SetPreviewState as
 * the one place that sets the child controls together. Children left unbound are null and are
 * skipped.
 */
#include "online/CellFeedbackImg.h"

#include "engine/resources/ViewTemplate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void CellFeedbackImg::RegisterTemplateComponents() {
    // Registers the name once, so repeated calls are harmless.
    if (!engine::ComponentRegistry::Find("CellFeedbackImg"))
        engine::ComponentRegistry::Register<CellFeedbackImg>("CellFeedbackImg");
}

void CellFeedbackImg::BindChildren(engine::ChildBinding& bind) {
    bind("BtnAddImg", BtnAddImg);
    bind("BtnAddImg/ImgAddImgIcon", ImgAddImgIcon);
    bind("ImgPreview", ImgPreview);
    bind("BtnDelete", BtnDelete);
}

void CellFeedbackImg::Awake() {
    SetPreviewState(false);
    if (ImgPreview) ImgPreview->GetObject()->SetActive(false);
}

void CellFeedbackImg::SetPreviewState(bool state) {
    isPreview = state;
    // The add button is only disabled in preview; its icon is what gets hidden.
    if (BtnAddImg) BtnAddImg->SetInteractable(!state);
    if (BtnDelete) BtnDelete->GetObject()->SetActive(state);
    if (ImgPreview) ImgPreview->GetObject()->SetActive(state);
    if (ImgAddImgIcon) ImgAddImgIcon->GetObject()->SetActive(!state);
}

void CellFeedbackImg::SetPreviewImgBySprite(std::shared_ptr<engine::Sprite> sprite) {
    // The picture is set before the preview is shown, so the old one does not appear first.
    if (ImgPreview) ImgPreview->SetSprite(std::move(sprite));
    SetPreviewState(true);
}
