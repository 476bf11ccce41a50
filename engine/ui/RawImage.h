// engine/ui/RawImage.h: a texture drawn over the rectangle through a uv window.
#pragma once
#include <memory>

#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& GetTexture() const { return _texture; }
    void SetTexture(std::shared_ptr<Texture> texture);
    // Normalised, v up: (0,0,1,1) shows the whole texture.
    Rect GetUvRect() const { return _uvRect; }
    void SetUvRect(Rect uv);
    // The texture's size times the uv window.
    void SetNativeSize();

    void BuildMesh(UIMesh& mesh) const override;
    std::shared_ptr<Texture> MainTexture() const override { return _texture; }
    std::string SpriteName() const override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

}  // namespace engine
