/*
 * Static shorthands over an object's transform, text and image, so that callers need neither fetch
 * the component nor check for null. The text, colour, sprite and alpha calls look the component up
 * on each call and do nothing when it is missing. Fetching a component by path is the one call
 * that logs its failures.
 */
#include "ui/GameObjectExtension.h"

#include <exception>

#include "core/BrynLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using engine::Object;
using engine::Vector2;
using engine::Vector3;

Object* GameObjectExtension::GetChildByName(const Object* obj, std::string_view name) {
    if (!obj) return nullptr;
    // Find goes first, so its match wins; the deep search is only the fallback.
    if (auto* child = obj->Find(name)) return child;
    return obj->FindDeep(name);
}

void GameObjectExtension::SetLocalPosition(Object* obj, Vector3 position) {
    if (obj) obj->Transform().SetLocalPosition(position);
}
Vector3 GameObjectExtension::GetLocalPosition(const Object* obj) {
    return obj ? obj->Transform().LocalPosition() : Vector3{};
}
void GameObjectExtension::SetPosition(Object* obj, Vector3 position) {
    // XY() drops the z, so a z passed in is lost and GetPosition reads back 0 for it.
    if (obj) obj->Transform().anchoredPosition = position.XY();
}
Vector3 GameObjectExtension::GetPosition(const Object* obj) {
    return obj ? Vector3(obj->Transform().anchoredPosition) : Vector3{};
}
void GameObjectExtension::SetAnchorsPoint(Object* obj, Vector2 point) {
    if (!obj) return;
    // Min and max get the same point, so the anchors do not stretch the object with its parent.
    obj->Transform().anchorMin = point;
    obj->Transform().anchorMax = point;
}
Vector2 GameObjectExtension::GetAnchorPoint(const Object* obj) {
    return obj ? obj->Transform().pivot : Vector2{};
}
void GameObjectExtension::SetContentSize(Object* obj, Vector2 size) {
    if (obj) obj->Transform().sizeDelta = size;
}
void GameObjectExtension::setContentSizeX(Object* obj, float x) {
    if (obj) obj->Transform().sizeDelta.x = x;
}
void GameObjectExtension::setContentSizeY(Object* obj, float y) {
    if (obj) obj->Transform().sizeDelta.y = y;
}
Vector2 GameObjectExtension::GetContentSize(const Object* obj) {
    return obj ? obj->Transform().sizeDelta : Vector2{};
}
Vector2 GameObjectExtension::GetContentRectSize(const Object* obj) {
    return obj ? obj->Transform().Size() : Vector2{};
}
void GameObjectExtension::SetParent(Object* obj, Object* parent) {
    if (obj) obj->SetParent(parent, false);
}
Object* GameObjectExtension::GetParent(const Object* obj) {
    return obj ? obj->Parent() : nullptr;
}
void GameObjectExtension::SetScale(Object* obj, float scaleX, float scaleY) {
    // The z scale is written as 1 on each call, so an earlier z scale is not kept.
    if (obj) obj->Transform().localScale = {scaleX, scaleY, 1};
}
float GameObjectExtension::GetScaleX(const Object* obj) {
    return obj ? obj->Transform().localScale.x : 0;
}
float GameObjectExtension::GetScaleY(const Object* obj) {
    return obj ? obj->Transform().localScale.y : 0;
}
void GameObjectExtension::SetRotation(Object* obj, float rotation) {
    if (obj) obj->Transform().localRotationZ = rotation;
}
float GameObjectExtension::GetRotation(const Object* obj) {
    return obj ? obj->Transform().localRotationZ : 0;
}

void GameObjectExtension::SetText(Object* obj, const std::string& str) {
    // The conditional folds a null object and a missing text into one test.
    if (auto* text = obj ? obj->GetComponent<engine::Text>() : nullptr) text->SetText(str);
}

void GameObjectExtension::SetColor(Object* obj, engine::Color color) {
    if (!obj) return;
    // The image is tried first: on an object that carries both, the text keeps its colour.
    if (auto* image = obj->GetComponent<engine::Image>())
        image->SetColor(color);
    else if (auto* text = obj->GetComponent<engine::Text>())
        text->SetColor(color);
}

void GameObjectExtension::SetSprite(Object* obj, std::shared_ptr<engine::Sprite> sprite, bool setNativeSize) {
    auto* image = obj ? obj->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    // Read before the move below, which can leave `sprite` null; testing it afterwards could skip
    // the native size for a real sprite.
    bool hasSprite = sprite != nullptr;
    image->SetSprite(std::move(sprite));
    if (setNativeSize && hasSprite) image->SetNativeSize();
}

void GameObjectExtension::SetAlpha(Object* obj, float alpha) {
    if (auto* image = obj ? obj->GetComponent<engine::Image>() : nullptr) image->SetAlpha(alpha);
}

engine::Component* GameObjectExtension::GetComponentByChildPath(const Object* obj, std::string_view childPath,
                                                                std::string_view componentType) {
    if (!obj) return nullptr;
    // An exception during the lookup is logged and ends as null, so callers have a single failure
    // result to check.
    try {
        // Unlike GetChildByName there is no deep search here: the path must be one that Find
        // resolves.
        Object* child = obj->Find(childPath);
        if (!child) {
            BrynLog::StaticLogError("", "childPath Error ! ----{0}", childPath);
            return nullptr;
        }
        // The match on the type name is exact, including case, and the first one in component
        // order is returned.
        for (auto* c : child->Components())
            if (c->TypeName() == componentType) return c;
        BrynLog::StaticLogError("", "getComponentByChildPath Error!!： 对象：{0}  组件：{1}", obj->Name(),
                                componentType);
    } catch (const std::exception& e) {
        BrynLog::StaticLogError("", "{0}", e.what());
    }
    return nullptr;
}
