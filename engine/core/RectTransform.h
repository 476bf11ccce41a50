// engine/core/RectTransform.h: the placement of an object: anchors, pivot, size, position, scale and rotation.
#pragma once
#include "engine/core/Types.h"

namespace engine {

class Object;

class RectTransform {
public:
    explicit RectTransform(Object* owner) : _object(owner) {}
    Object* GetObject() const { return _object; }

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise
    float localZ = 0;

    // What re-parenting with "world position stays" keeps: filled in by the UI layer's transform math.
    struct WorldPlacement {
        Vector3 position;
        Vector3 scale{1, 1, 1};
        float rotationZ = 0;
    };
    WorldPlacement CaptureWorld() const;
    void RestoreWorld(const WorldPlacement& placement);

private:
    Object* _object;
};

}  // namespace engine
