// puzzle/BtnGame.h: a tool-bar button of the game screen: icon, title, red dot, a press animation and the
// colours of the board's scheme.
#pragma once
#include "core/GEnum.h"
#include "engine/core/Object.h"
#include "engine/resources/ChildBinding.h"
#include "engine/tween/Tween.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class BtnGame : public engine::Component {
public:
    engine::Button* Btn = nullptr;
    engine::Image* ImgIcon = nullptr;
    engine::Text* TextTitle = nullptr;

    // Once per button; every click restarts it.
    void AddPressAnimatoin();
    void RefreshColorType(GEnum::ColorType type);
    void IsShowRedDot(bool show);

    static void RegisterTemplateComponents();
    void BindChildren(engine::ChildBinding& bind);

protected:
    void OnDestroy() override;

private:
    engine::Object* _redDot = nullptr;
    engine::Tween _pressAni;
};
