// progression/PanelCollectionInfo.h: one collection's page: its picture, name and description.
#pragma once
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tweens.h"
#include "progression/CollectionData.h"
#include "ui/framework/UIPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class BtnGame;

class PanelCollectionInfoData : public UIPanelData {
public:
    // May be null: the page then opens without setting a picture or texts.
    std::shared_ptr<CollectionData> collection;
};

class PanelCollectionInfo : public UIPanel {
public:
    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);
    // Null before the first open and after ClearUIComponents.
    const std::shared_ptr<PanelCollectionInfoData>& Data() const { return _data; }
    void OnBtnClose();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override;
    void OnClose() override;
    void ClearUIComponents() override;

private:
    std::shared_ptr<PanelCollectionInfoData> _data;
    // The current fade, in or out; killed before a new one starts and in OnClose.
    engine::Tween _fade;
    bool _bound = false;
    // Set by the first close tap and cleared by OnOpen, so a reopened panel can be closed again.
    bool _closing = false;

    engine::Image* _imgIcon = nullptr;
    engine::Text* _textName = nullptr;
    engine::Text* _textDes = nullptr;
    BtnGame* _btnClose = nullptr;
};
