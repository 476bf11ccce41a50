// ui/BarTestKeys.h: test builds only: F9 opens the top-bar test popup (PanelPopBarTest.h).
#pragma once
#include "engine/core/Object.h"

class BarTestKeys : public engine::Component {
protected:
    void Update() override;
};
