// progression/ComStageRewardEnter.h: the pooled entry widget that opens the stage-reward popup with its
// normal prizes and goes back to its pool.
#pragma once
#include "engine/ui/Signal.h"
#include "ui/framework/ViewController.h"

namespace engine {
class Button;
}

class ComStageRewardEnter : public ViewController {
public:
    engine::Button* Btn = nullptr;  // found on its own object when the template sets none

    static void RegisterTemplateComponents();
    void OnClick();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Signal<>::Id _click = 0;
};
