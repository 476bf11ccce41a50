// progression/RewardWidgets.h: registers the reward screens, their widgets and the skeletal animation with
// the view templates, before any template that names them is made (the pools fill at start-up).
#pragma once

class RewardWidgets {
public:
    static void RegisterTemplateComponents();

    RewardWidgets() = delete;
};
