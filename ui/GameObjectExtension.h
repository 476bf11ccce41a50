// ui/GameObjectExtension.h: placing, sizing, colouring and naming view objects in one call each, whatever
// graphic they carry. A null object is left alone and reads as zero.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"

class GameObjectExtension {
public:
    static engine::Object* GetChildByName(const engine::Object* obj, std::string_view name);
    static void SetLocalPosition(engine::Object* obj, engine::Vector3 position);
    static engine::Vector3 GetLocalPosition(const engine::Object* obj);
    // The anchored position (z 0).
    static void SetPosition(engine::Object* obj, engine::Vector3 position);
    static engine::Vector3 GetPosition(const engine::Object* obj);
    static void SetAnchorsPoint(engine::Object* obj, engine::Vector2 point);
    static engine::Vector2 GetAnchorPoint(const engine::Object* obj);
    // The size delta, whole or by axis.
    static void SetContentSize(engine::Object* obj, engine::Vector2 size);
    static void SetContSize(engine::Object* obj, engine::Vector2 size) { SetContentSize(obj, size); }
    static void setContentSizeX(engine::Object* obj, float x);
    static void setContentSizeY(engine::Object* obj, float y);
    static engine::Vector2 GetContentSize(const engine::Object* obj);
    // The rectangle's width and height.
    static engine::Vector2 GetContentRectSize(const engine::Object* obj);
    // Re-parents without keeping the world position.
    static void SetParent(engine::Object* obj, engine::Object* parent);
    static engine::Object* GetParent(const engine::Object* obj);
    static void SetScale(engine::Object* obj, float scale) { SetScale(obj, scale, scale); }
    static void SetScale(engine::Object* obj, float scaleX, float scaleY);
    static float GetScaleX(const engine::Object* obj);
    static float GetScaleY(const engine::Object* obj);
    static void SetRotation(engine::Object* obj, float rotation);
    static float GetRotation(const engine::Object* obj);
    // The text of the object's UI text, when it has one.
    static void SetText(engine::Object* obj, const std::string& str);
    // The colour of the image, else of the UI text.
    static void SetColor(engine::Object* obj, engine::Color color);
    // The image's sprite, sized to the sprite's native size when asked and the sprite exists.
    static void SetSprite(engine::Object* obj, std::shared_ptr<engine::Sprite> sprite, bool setNativeSize);
    static void SetAlpha(engine::Object* obj, float alpha);
    // The component whose class is named `componentType` on the child at `childPath`; null with an error line
    // when either is missing.
    static engine::Component* GetComponentByChildPath(const engine::Object* obj, std::string_view childPath,
                                                      std::string_view componentType);

    GameObjectExtension() = delete;
};
