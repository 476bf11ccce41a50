// ui/RowCells.h: the row views of the settings and feedback lists; their screens fill them.
#pragma once
#include "engine/resources/ChildBinding.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine
class SwitchBase;
class TextBase;

class CellSetting : public ViewController {
public:
    TextBase* TextContent = nullptr;
    engine::Button* BtnArrow = nullptr;
    ::SwitchBase* SwitchBase = nullptr;
    void BindChildren(engine::ChildBinding& bind);
};

class CellFeedback : public ViewController {
public:
    TextBase* TextTitle = nullptr;
    engine::Toggle* ToggleCheck = nullptr;
    void BindChildren(engine::ChildBinding& bind);
};
