// ads/ConsentTestKeys.h: test builds only: F7 opens the consent notice and F8 the personalise popup (as the
// settings would), since no screen leads to them yet.
#pragma once
#include "engine/core/Object.h"

class ConsentTestKeys : public engine::Component {
protected:
    void Update() override;
};
