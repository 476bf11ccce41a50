// progression/CellRewardSlider.h: one multiplier cell of the stage-reward bar, lit while the marker is over
// it.
#pragma once
#include <cstdint>

#include "engine/resources/ChildBinding.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Text;
}

class CellRewardSlider : public ViewController {
public:
    enum class CellType : std::int32_t { None = 0, Light = 1, Dark = 2 };

    engine::Text* TextRewardeSlider = nullptr;
    engine::Object* ImgGray = nullptr;

    std::int32_t Multi() const { return _multi; }
    // Shows "x{0}".
    void SetMulti(std::int32_t multi);
    CellType Type() const { return _cellType; }
    // Redraws only on a change: Light hides the grey cover, Dark shows it, None changes nothing.
    void SetType(CellType type);

    void BindChildren(engine::ChildBinding& bind);
    static void RegisterTemplateComponents();

private:
    CellType _cellType = CellType::None;
    std::int32_t _multi = 0;
};
