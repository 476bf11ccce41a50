/*
 * Turns anchors, pivot, size, scale and rotation into rectangles, affine matrices and world
 * positions. No result is cached: a rectangle depends on its parent's, so a query that needs one
 * climbs to the root and sees field changes at once. RectIn and LocalMatrixIn do the arithmetic
 * for a given parent rectangle, and WorldMatrix chains them. SetPosition goes back through the
 * inverse of the parent's matrix, so a parent must be in place before its child.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Object.h"

namespace engine {

namespace {
constexpr float DegToRad = std::numbers::pi_v<float> / 180.0f;

Vector2 LerpV(Vector2 a, Vector2 b, Vector2 t) {
    return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}
}  // namespace

// Scales first, then rotates, then moves. With 90 degrees and scale (2, 3), a to d become 0, 2,
// -3, 0, so (1, 0) lands on (0, 2) before the move.
Matrix2D Matrix2D::TRS(Vector2 t, float deg, Vector2 s) {
    float cs = 1, sn = 0;
    // Most rectangles are unrotated, and quarter turns should come out exact.
    if (deg != 0) {
        float r = deg * DegToRad;
        cs = std::cos(r);
        sn = std::sin(r);
        if (std::fmod(deg, 90.0f) == 0) {
            cs = std::round(cs);
            sn = std::round(sn);
        }
    }
    Matrix2D m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// The right-hand map is applied first, so a parent's matrix goes on the left of its child's.
Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
    Matrix2D m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

Matrix2D Matrix2D::Inverse() const {
    float det = Determinant();
    if (std::abs(det) < 1e-12f) return {};
    Matrix2D m;
    m.a = d / det;
    m.b = -b / det;
    m.c = -c / det;
    m.d = a / det;
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

RectTransform* RectTransform::Parent() const {
    Object* p = _object ? _object->Parent() : nullptr;
    return p ? &p->Transform() : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (auto* p = Parent()) return p->GetRect();
    return {};
}

Vector2 RectTransform::Size() const {
    Rect r = GetRect();
    return {r.width, r.height};
}

Rect RectTransform::RectIn(Rect pr) const {
    // The anchors claim a share of the parent, and sizeDelta is added to it. In a parent 800 wide,
    // anchors 0 to 1 with sizeDelta -20 give 780; pivot 0.5 then puts the left edge at -390.
    Vector2 span = anchorMax - anchorMin;
    Vector2 s{pr.width * span.x + sizeDelta.x, pr.height * span.y + sizeDelta.y};
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect());
}

void RectTransform::SetSize(Vector2 size) {
    Rect pr = ParentRect();
    Vector2 span = anchorMax - anchorMin;
    // Solves RectIn for sizeDelta: a wanted width of 780 in that same parent gives 780 - 800 =
    // -20.
    sizeDelta = {size.x - pr.width * span.x, size.y - pr.height * span.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 s = Size();
    if (axis == Axis::Horizontal)
        s.x = size;
    else
        s.y = size;
    SetSize(s);
}

// The offsets follow from the pivot-relative rect and the anchored position:
// offsetMin = anchoredPosition - sizeDelta * pivot, offsetMax = offsetMin + sizeDelta.
Vector2 RectTransform::OffsetMin() const {
    return anchoredPosition - Vector2::Scale(sizeDelta, pivot);
}
Vector2 RectTransform::OffsetMax() const {
    return anchoredPosition + Vector2::Scale(sizeDelta, Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    // The delta is taken before either field changes, since OffsetMin reads both. OffsetMax stays
    // put: with pivot 0.5, sizeDelta 100 and position 0, setting -30 gives delta 20, sizeDelta 80
    // and position 10, and the upper offset is still 10 + 40 = 50.
    Vector2 delta = offset - OffsetMin();
    sizeDelta -= delta;
    anchoredPosition += Vector2::Scale(delta, Vector2(1, 1) - pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    Vector2 delta = offset - OffsetMax();
    sizeDelta += delta;
    anchoredPosition += Vector2::Scale(delta, pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

// The point from which anchoredPosition is measured: the pivot's fraction of the way between the
// anchors. A parent spanning -400 to 400 with anchors 0 to 1 and pivot 0.25 gives -200.
Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    Vector2 t = LerpV(anchorMin, anchorMax, pivot);
    return {pr.x + pr.width * t.x, pr.y + pr.height * t.y};
}

Vector3 RectTransform::LocalPosition() const {
    Vector2 p = AnchorReference() + anchoredPosition;
    return {p.x, p.y, localZ};
}

void RectTransform::SetLocalPosition(Vector3 position) {
    // Only the offset from the anchor point is stored, so a later change of the parent's size, the
    // anchors or the pivot can move the local position.
    anchoredPosition = position.XY() - AnchorReference();
    localZ = position.z;
}

Matrix2D RectTransform::LocalMatrixIn(Rect pr) const {
    Vector2 t = LerpV(anchorMin, anchorMax, pivot);
    Vector2 position{pr.x + pr.width * t.x + anchoredPosition.x, pr.y + pr.height * t.y + anchoredPosition.y};
    return Matrix2D::TRS(position, localRotationZ, {localScale.x, localScale.y});
}

Matrix2D RectTransform::LocalMatrix() const {
    return LocalMatrixIn(ParentRect());
}

Matrix2D RectTransform::WorldMatrix() const {
    // From the root down, so that each parent's rectangle is worked out once.
    const RectTransform* chain[64];
    int n = 0;
    for (const RectTransform* t = this; t; t = t->Parent()) {
        if (n == 64) {
            // A tree this deep is unusual; fall back to the plain recursion.
            Matrix2D m = LocalMatrix();
            for (RectTransform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
            return m;
        }
        chain[n++] = t;
    }
    Matrix2D m;
    Rect parentRect;
    for (int i = n - 1; i >= 0; --i) {
        // The matrix must be taken before parentRect is replaced below, because a rectangle is
        // placed within its parent's rectangle, not its own.
        m = m * chain[i]->LocalMatrixIn(parentRect);
        parentRect = chain[i]->RectIn(parentRect);
    }
    return m;
}

Vector3 RectTransform::Position() const {
    float z = localZ;
    for (RectTransform* p = Parent(); p; p = p->Parent()) z += p->localZ;
    Vector2 xy = WorldMatrix().Apply({0, 0});
    return {xy.x, xy.y, z};
}

void RectTransform::SetPosition(Vector3 world) {
    float parentZ = 0;
    Matrix2D parentInv;
    if (auto* p = Parent()) {
        parentInv = p->WorldMatrix().Inverse();
        parentZ = p->Position().z;
    }
    SetLocalPosition({parentInv.Apply(world.XY()).x, parentInv.Apply(world.XY()).y, world.z - parentZ});
}

Vector3 RectTransform::LossyScale() const {
    // Scales multiply per axis with rotation left out, so under a rotated, unevenly scaled parent
    // this differs from what WorldMatrix does to shapes.
    Vector3 s = localScale;
    for (RectTransform* p = Parent(); p; p = p->Parent()) {
        s.x *= p->localScale.x;
        s.y *= p->localScale.y;
        s.z *= p->localScale.z;
    }
    return s;
}

float RectTransform::WorldRotationZ() const {
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    float r = localRotationZ;
    for (RectTransform* p = Parent(); p; p = p->Parent()) r += p->localRotationZ;
    return r;
}

std::array<Vector3, 4> RectTransform::LocalCorners() const {
    Rect r = GetRect();
    return {Vector3(r.x, r.y, 0), Vector3(r.x, r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.y, 0)};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Matrix2D m = WorldMatrix();
    float z = Position().z;
    auto local = LocalCorners();
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) {
        Vector2 w = m.Apply(local[i].XY());
        out[i] = {w.x, w.y, z};
    }
    return out;
}

Rect RectTransform::WorldBounds() const {
    auto c = WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    Matrix2D m = WorldMatrix();
    // Inverse would return the identity here, and the world point would then be tested as if it
    // were local.
    if (std::abs(m.Determinant()) < 1e-12f) return false;
    return GetRect().Contains(m.Inverse().Apply(world));
}

RectTransform::WorldPlacement RectTransform::CaptureWorld() const {
    return WorldPlacement{Position(), LossyScale(), WorldRotationZ()};
}

// Call this once the new parent is set, with a placement captured under the old one. World scale 2
// under a parent scale of 4 becomes 0.5. An axis where the parent's scale is nearly zero takes the
// world value as it is, which avoids a division by zero.
void RectTransform::RestoreWorld(const WorldPlacement& placement) {
    Vector3 parentScale{1, 1, 1};
    float parentRotation = 0;
    if (auto* p = Parent()) {
        parentScale = p->LossyScale();
        parentRotation = p->WorldRotationZ();
    }
    auto safeDiv = [](float a, float b) { return std::abs(b) < 1e-12f ? a : a / b; };
    localScale = {safeDiv(placement.scale.x, parentScale.x), safeDiv(placement.scale.y, parentScale.y),
                  safeDiv(placement.scale.z, parentScale.z)};
    localRotationZ = placement.rotationZ - parentRotation;
    SetPosition(placement.position);
}

}  // namespace engine
