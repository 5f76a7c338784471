#pragma once
// Collider2D: the base of the 2D colliders that the physics queries see.
//
// A collider answers queries while it is enabled on an active object. Its
// shapes live in the object's plane: the object's x, y position, its rotation
// about z, and its lossy scale (x, y) applied to the collider's own geometry
// (the offset included). A collider that is enabled, activated or changed
// enters queries at once at the transform's current pose; later transform
// moves are seen after the next Physics2D::SyncTransforms. One collider may
// own several convex shapes; queries report it once.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"

namespace Engine {

struct ColliderShape;
class ColliderShapeBuilder;
class ColliderWorld;
class Physics2D;

class Collider2D : public Behaviour {
    ENGINE_TYPE(Collider2D, Behaviour)
public:
    ~Collider2D() override;

    bool isTrigger() const noexcept { return isTrigger_; }
    void isTrigger(bool value) noexcept { isTrigger_ = value; }
    // Shift of the geometry in the object's space, before scaling.
    Vector2 offset() const noexcept { return offset_; }
    void offset(Vector2 value);

    // Whether `point` (world) lies in the collider, its border included. False
    // while the collider is disabled or its object inactive. ArgumentException
    // for a non-finite point.
    bool OverlapPoint(Vector2 point) const;

    // The convex shapes the collider currently answers with (0 while it is out
    // of queries or its geometry is empty).
    int32_t shapeCount() const noexcept;

protected:
    Collider2D();

    // Adds the collider's shapes to `builder`, in the object's space scaled by
    // `scale` (offset included).
    virtual void BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const = 0;
    // A parameter of the geometry changed: rebuild now, at the current pose,
    // when the collider is in queries.
    void ShapeChanged();

    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class ColliderWorld;
    friend class Physics2D;

    // Fields read or copied behind the setters' backs.
    void AfterFieldsRead();

    bool isTrigger_ = false;
    Vector2 offset_;

    // Query state (not serialized).
    std::vector<ColliderShape> shapes_;
    Vector2 position_;           // world x, y at the last pose read
    Vector2 rotation_{1.0f, 0.0f};  // cos, sin of the rotation about z
    Vector2 scale_{1.0f, 1.0f};  // lossy scale the shapes were built with
    int32_t worldIndex_ = -1;    // slot in the world, -1 when out of queries
    int64_t creationOrder_ = 0;  // tie rule of sorted results
    mutable int64_t queryStamp_ = 0;
    mutable int32_t queryResult_ = -1;
};

} // namespace Engine
