/*
 * Keeps a collider's membership in the collider world in step with its life: enabling adds it,
 * disabling or destruction removes it, and changed geometry rebuilds its shapes at once.
 * worldIndex_ is the shared switch: while it is negative, setters only store their value and point
 * tests answer false. The two ContactFilter2D tests that overlap queries apply to each candidate
 * are defined here as well.
 */
#include "engine/physics2d/Collider2D.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "engine/physics2d/ColliderShape.h"
#include "engine/physics2d/ColliderWorld.h"
#include "engine/physics2d/ContactFilter2D.h"

namespace Engine {

namespace {
int64_t nextCreationOrder = 0;
}

ENGINE_DEFINE_TYPE(Collider2D, "Engine") {
    type.Field("isTrigger", &Collider2D::isTrigger_, FieldAccess::Private);
    type.Field("offset", &Collider2D::offset_, FieldAccess::Private);
    type.AfterRead(&Collider2D::AfterFieldsRead);
}

// Pre-increment gives the first collider number 1; later ones get larger numbers, so comparing two
// numbers tells which is older.
Collider2D::Collider2D() : creationOrder_(++nextCreationOrder) {}

Collider2D::~Collider2D() {
    // Normally gone since OnDisable; a collider freed while in queries must
    // not leave dangling proxies behind.
    if (worldIndex_ >= 0) ColliderWorld::Get().Remove(*this);
}

void Collider2D::offset(Vector2 value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y))
        throw ArgumentException("Collider2D.offset must be finite.");
    offset_ = value;
    ShapeChanged();
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        throw ArgumentException("Collider2D.OverlapPoint: the point must be finite.");
    if (worldIndex_ < 0) return false;
    for (const ColliderShape& s : shapes_) {
        // Placed relative to the point, the shape is tested against (0, 0), which keeps float
        // precision at large coordinates.
        b2Transform xf = ColliderWorld::Place(s, point);
        if (ColliderWorld::CoreDistanceToPoint(s, xf, b2Vec2(0.0f, 0.0f), nullptr) <= s.radius + ColliderWorld::kTouch)
            return true;
    }
    return false;
}

int32_t Collider2D::shapeCount() const noexcept {
    return worldIndex_ < 0 ? 0 : static_cast<int32_t>(shapes_.size());
}

void Collider2D::ShapeChanged() {
    if (worldIndex_ >= 0) ColliderWorld::Get().Rebuild(*this);
}

void Collider2D::AfterFieldsRead() { ShapeChanged(); }

void Collider2D::EngineEnable() { ColliderWorld::Get().Add(*this); }

void Collider2D::EngineDisable() { ColliderWorld::Get().Remove(*this); }

// ---------------------------------------------------------------------------

bool ContactFilter2D::IsFilteringTrigger(const Collider2D* collider) const {
    return !useTriggers && collider && collider->isTrigger();
}

bool ContactFilter2D::IsFilteringLayerMask(const GameObject* obj) const {
    if (!useLayerMask || !obj) return false;
    // Layer 3 tests bit value 8: a mask of 8 keeps the object, a mask of 4 filters it out. The
    // shift needs a layer from 0 to 31.
    return (static_cast<uint32_t>(layerMask.value()) & (1u << static_cast<uint32_t>(obj->layer()))) == 0;
}

} // namespace Engine
