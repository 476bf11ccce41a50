// ui/CGCoin.h: a coin indicator that hides while a coin reward plays.
#pragma once
#include "engine/event/EventBus.h"
#include "engine/ui/CanvasGroup.h"

class CGCoin : public engine::Component {
protected:
    void Awake() override;

private:
    engine::CanvasGroup* _canvasGroup = nullptr;
};
