/*
 * Answers point and ray queries by walking the whole object tree on each call and asking each
 * active, enabled collider in turn. Nothing is cached between calls, so a query sees the tree as
 * it stands, at the cost of a full walk.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
std::vector<Collider2D*> AllColliders() {
    std::vector<Collider2D*> all;
    for (Object* root : World::Current().Roots()) root->GetComponentsInChildren<Collider2D>(all);
    std::erase_if(all, [](Collider2D* c) { return !c->IsActiveAndEnabled(); });
    return all;
}
}  // namespace

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 world) {
    auto all = AllColliders();
    std::erase_if(all, [world](Collider2D* c) { return !c->OverlapPoint(world); });
    return all;
}

Collider2D* Physics2D::OverlapPoint(Vector2 world) {
    for (Collider2D* c : AllColliders())
        if (c->OverlapPoint(world)) return c;
    return nullptr;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance) {
    std::vector<RaycastHit2D> hits;
    for (Collider2D* c : AllColliders())
        if (auto h = c->Raycast(origin, direction, distance)) hits.push_back(h);
    // The stable sort keeps hierarchy order among equal distances, such as several shapes that
    // contain the origin and all report 0.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance) {
    auto hits = RaycastAll(origin, direction, distance);
    // An empty hit converts to false, which is how callers recognise a miss.
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

}  // namespace engine
