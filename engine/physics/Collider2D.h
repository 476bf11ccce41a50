// engine/physics/Collider2D.h: a 2D shape on an object, in the object's local space, for point and ray
// queries.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Collider2D : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool on) { _isTrigger = on; }
    // Shifts the shape in local space.
    Vector2 GetOffset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }

    virtual bool OverlapPoint(Vector2 world) const = 0;
    // The first crossing of the ray with the shape within `distance` (a start inside hits at distance 0).
    virtual RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance) const = 0;

private:
    bool _isTrigger = false;
    Vector2 _offset;
};

}  // namespace engine
