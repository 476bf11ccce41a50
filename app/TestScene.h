// app/TestScene.h: a small scene for end-to-end runs while the game's own screens are not there: a button
// "BtnTap" that counts its clicks into the label "TxtCount" ("Taps: N").
#pragma once
#include "engine/core/Object.h"

namespace app {

class TestSceneCounter : public engine::Component {
public:
    int Taps() const { return _taps; }
    void Inspect(nlohmann::json& out) const override;

protected:
    void Awake() override;

private:
    int _taps = 0;
};

// Builds the view template "test_scene" as a root; nullptr (logged) when it cannot be built.
engine::Object* ShowTestScene();

}  // namespace app
