/*
 * Shows a texture through a uv window and marks the graphic dirty when either is set.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
    _texture = std::move(texture);
    MarkDirty();
}

void RawImage::SetUvRect(Rect uv) {
    _uvRect = uv;
    MarkDirty();
}

void RawImage::SetNativeSize() {
    if (!_texture) return;
    // A negative uv extent still gives a positive size: 200 pixels at width -0.5 make 100.
    Transform().SetSize(
        {_texture->Width() * std::abs(_uvRect.width), _texture->Height() * std::abs(_uvRect.height)});
}

void RawImage::BuildMesh(UIMesh& mesh) const {
    mesh.Clear();
    AddRectQuad(mesh, _uvRect);
}

std::string RawImage::SpriteName() const {
    return _texture ? _texture->Name() : std::string();
}

}  // namespace engine
