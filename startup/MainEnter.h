// startup/MainEnter.h: the entry object of the first scene. Its start runs the whole start-up once: process
// culture, the callbacks core/ calls upward through, screen and input, every manager in a fixed order, then
// the start panel.
#pragma once
#include "engine/core/Object.h"

class MainEnter : public engine::Component {
public:
    static void TotalInit();
    static void InitGUI();
    static void InitManager();

protected:
    void Start() override { TotalInit(); }
};
