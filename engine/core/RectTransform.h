// engine/core/RectTransform.h: the placement of an object: anchors, pivot, size, position, scale and
// rotation.
//
// Local space of a rectangle has its origin at the pivot, x to the right and y up. The world is the
// screen in pixels (origin bottom-left, y up); a root canvas maps its reference units onto it.
#pragma once
#include <array>

#include "engine/core/Types.h"

namespace engine {

class Object;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix2D TRS(Vector2 translation, float rotationDegrees, Vector2 scale);
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Matrix2D operator*(const Matrix2D& o) const;
    // The inverse; a degenerate map (zero scale) inverts to the identity rather than to infinities.
    Matrix2D Inverse() const;
    float Determinant() const { return a * d - b * c; }
};

class RectTransform {
public:
    enum class Axis { Horizontal, Vertical };

    explicit RectTransform(Object* owner) : _object(owner) {}
    Object* GetObject() const { return _object; }
    // The parent's rectangle, or nullptr for a root.
    RectTransform* Parent() const;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector3 localScale{1, 1, 1};
    float localRotationZ = 0;  // degrees, counter-clockwise
    float localZ = 0;

    // The rectangle in local space (relative to the pivot).
    Rect GetRect() const;
    Vector2 Size() const;
    // Sets the size while keeping the anchors (sizeDelta absorbs the difference).
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 offset);
    void SetOffsetMax(Vector2 offset);
    // Anchors (0,0)-(1,1), zero offsets: fills the parent.
    void Stretch();

    // Position of the pivot in the parent's local space (the parent's pivot is the origin).
    Vector3 LocalPosition() const;
    void SetLocalPosition(Vector3 position);

    Matrix2D LocalMatrix() const;
    Matrix2D WorldMatrix() const;
    // The same, for a walk of the tree that already knows the parent's rectangle.
    Rect RectIn(Rect parentRect) const;
    Matrix2D LocalMatrixIn(Rect parentRect) const;
    // World position of the pivot.
    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Vector3 LossyScale() const;
    float WorldRotationZ() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> LocalCorners() const;
    std::array<Vector3, 4> WorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldBounds() const;
    Vector2 TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }
    bool ContainsWorldPoint(Vector2 world) const;

    // What re-parenting with "world position stays" keeps.
    struct WorldPlacement {
        Vector3 position;
        Vector3 scale{1, 1, 1};
        float rotationZ = 0;
    };
    WorldPlacement CaptureWorld() const;
    void RestoreWorld(const WorldPlacement& placement);

private:
    // The parent's local rectangle; a root sits in a zero-sized rectangle at the world origin.
    Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Object* _object;
};

}  // namespace engine
