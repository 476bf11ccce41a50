// online/CellFeedbackImg.h: one tile of the feedback form's screenshot row: the add button, or a picked
// picture with its delete button.
#pragma once
#include <memory>
#include <string>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Button;
class Image;
class Sprite;
}  // namespace engine

class CellFeedbackImg : public ViewController {
public:
    static constexpr const char* TemplateName = "cellfeedbackimg";

    bool isPreview = false;
    std::string _imgPath;
    engine::Button* BtnAddImg = nullptr;
    engine::Image* ImgAddImgIcon = nullptr;
    engine::Image* ImgPreview = nullptr;
    engine::Button* BtnDelete = nullptr;

    void SetPreviewState(bool state);
    void SetPreviewImgBySprite(std::shared_ptr<engine::Sprite> sprite);

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

protected:
    // A new tile is in add state with its preview hidden.
    void Awake() override;
};
