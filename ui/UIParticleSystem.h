// ui/UIParticleSystem.h: draws the particle system on its object as part of the UI (masked and sorted with
// the other graphics) while the system itself draws nothing. It runs on unscaled time, so it moves while
// the game is paused.
#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/Graphic.h"

class UIParticleSystem : public engine::Graphic {
public:
    // The picture of a particle: the sprite of a (disabled) image on the same object, if any.
    std::shared_ptr<engine::Sprite> particleSprite;

    void BuildMesh(engine::UIMesh& mesh) const override;
    std::shared_ptr<engine::Texture> MainTexture() const override;
    static void RegisterTemplateComponents();

protected:
    void Awake() override;
    void Update() override;

private:
    bool Initialize();

    engine::ParticleSystem* _particleSystem = nullptr;
    engine::Rect _uv{0, 0, 1, 1};
    int _textureSheetAnimationFrames = 1;
    engine::Vector2 _textureSheedAnimationFrameSize{1, 1};
};
