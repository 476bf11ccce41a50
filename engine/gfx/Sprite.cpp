/*
 * Builds sprites that share their texture, and turns a sprite's pixel rectangle into texture
 * coordinates.
 */
#include "engine/gfx/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // Has to read the texture's size before the pointer is moved into the sprite below.
    if (rect.width <= 0 || rect.height <= 0)
        rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    s->_texture = std::move(texture);
    s->_rect = rect;
    s->_pivot = pivot;
    s->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : DefaultPixelsPerUnit;
    s->_border = border;
    s->_name = s->_texture->Name();
    return s;
}

// A rect 50 pixels high at y 0 in a texture 200 high gives v = 1 - 50/200 = 0.75 and height 0.25.
Rect Sprite::UvRect() const {
    float tw = _texture ? static_cast<float>(_texture->Width()) : 0;
    float th = _texture ? static_cast<float>(_texture->Height()) : 0;
    if (tw <= 0 || th <= 0) return {0, 0, 1, 1};
    // Bitmap rows run from the top; v runs up from the bottom.
    return {_rect.x / tw, 1 - (_rect.y + _rect.height) / th, _rect.width / tw, _rect.height / th};
}

}  // namespace engine
