// puzzle/ImgPreview.h: the preview window: the whole picture, small, dragged by the player within its area.
#pragma once
#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "engine/resources/ChildBinding.h"

namespace engine {
class Button;
class RawImage;
class Texture;
}  // namespace engine

class ImgPreview : public engine::Component {
public:
    static constexpr float Scale = 0.4f;

    void Init(float gameBoardScale);
    // A given texture becomes the picture; the window is hidden.
    void Refresh(std::shared_ptr<engine::Texture> texture);
    engine::Vector3 InParentRect(engine::Vector3 position);
    void OnPress(engine::PointerEventData& e);
    void OnDragPicture(engine::PointerEventData& e);
    void OnBtnCloseClick();
    void Toggle();
    bool Visible() const { return GetObject()->ActiveSelf(); }

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

protected:
    void Awake() override;

private:
    void ReadArea();

    engine::RawImage* _picture = nullptr;
    engine::Button* _btnClose = nullptr;
    engine::Vector3 _offsetPosition{};
    std::array<engine::Vector3, 4> _dragCornerArray{};
    engine::Vector2 _worldSize{};
    bool _areaKnown = false;
};

// The picture of the window: hands its press and drag to the window.
class RImgPreview : public engine::Component, public engine::PointerDownHandler, public engine::DragHandler {
public:
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
};
