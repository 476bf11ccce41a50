// progression/PanelPopDownload.h: saving the finished picture: with the watermark, or without it after a
// rewarded video. The popup closes as the save starts; a failed save is reported on its own.
#pragma once
#include <memory>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/UIPanel.h"

class BtnCommon;
namespace engine {
class Button;
class RawImage;
class Text;
class Texture;
}  // namespace engine

class PanelPopDownloadData : public UIPanelData {
public:
    std::shared_ptr<engine::Texture> Texture;  // the level-complete popup's, which destroys it
};

class PanelPopDownload : public UIPanel {
public:
    // The watermark's picture, as the template shows it.
    static constexpr const char* WaterMarkPicture = "sprites/download/img_watermark.png";

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

    std::shared_ptr<engine::Texture> WatermarkTexture;
    engine::RawImage* RImgOutPut = nullptr;
    engine::Button* BtnClose = nullptr;
    engine::Text* TextTitle = nullptr;
    engine::RawImage* RImgContent = nullptr;
    engine::RawImage* RImgWaterMark = nullptr;
    BtnCommon* BtnRemove = nullptr;
    engine::Text* TextNotNow = nullptr;
    engine::Button* BtnNotNow = nullptr;  // the button on TextNotNow

    const std::shared_ptr<engine::Texture>& SavedCopy() const { return _copy; }
    // The choices: the rewarded video's result, and not now.
    void OnRewarded(bool result);
    void OnNotNow();

protected:
    void OnOpen(const UIDataPtr& uiData) override;
    void OnLanguageChange(const GEvent_Language_Change*) override {}
    void OnClose() override;
    void ClearUIComponents() override;

private:
    void Save(bool withWaterMark);

    std::shared_ptr<PanelPopDownloadData> _data;
    std::shared_ptr<engine::Texture> _copy;
    bool _saved = false;
};
