// engine/ui/Image.h: a sprite drawn simple, nine-sliced or partly filled.
#pragma once
#include <memory>

#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    const std::shared_ptr<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    Type GetType() const { return _type; }
    void SetType(Type type);
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod method);
    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1
    FillOrigin GetFillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin origin);
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on);

    // The sprite's pixel size at the canvas's reference pixels per unit; no sprite leaves the size alone.
    void SetNativeSize();

    void BuildMesh(UIMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override;
    std::string SpriteName() const override;
    void Inspect(nlohmann::json& out) const override;

private:
    void BuildSimple(UIMesh& mesh, Rect r) const;
    void BuildSliced(UIMesh& mesh, Rect r) const;
    void BuildFilled(UIMesh& mesh, Rect r) const;
    Rect DrawRect() const;

    std::shared_ptr<Sprite> _sprite;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    FillOrigin _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
};

}  // namespace engine
