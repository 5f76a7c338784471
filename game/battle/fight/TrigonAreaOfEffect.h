#pragma once
// TrigonAreaOfEffect: reshapes the area of effect on its object into the
// triangle of three world points: its mesh and its polygon collider.
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/core/MeshGenerator.h"

namespace DM {

class TrigonAreaOfEffect : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrigonAreaOfEffect, MonoBehaviour)
public:
    TrigonAreaOfEffect() = default;

    // Draws the area.
    Engine::Ref<MeshGenerator> meshGenerator;
    // The area's shape.
    Engine::Ref<Engine::PolygonCollider2D> polygonCollider;

    // The AreaOfEffect on the same object, found on awake.
    Engine::Ref<AreaOfEffect> aoe() const { return aoe_; }

    // The triangle of the first three points, taken into the local space of
    // the area's transform (x and y), becomes the mesh's outline (rebuilt)
    // and the collider's first path. A count other than three logs an error
    // naming it; with fewer than three nothing changes.
    void SetPoints(const Engine::List<Engine::Vector3>& points);

protected:
    void Awake() override;

private:
    Engine::Ref<AreaOfEffect> aoe_;
};

} // namespace DM
