#pragma once
// PackingCircle: a circle that finds where it can sit without overlapping
// others by being pushed out of each in turn. An authoring aid; play never calls it.
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace DM {

class PackingCircle : public Engine::MonoBehaviour {
    ENGINE_TYPE(PackingCircle, MonoBehaviour)
public:
    static constexpr int32_t kMaxRounds = 100;

    // Serialized.
    float radius = 1000.0f;

    PackingCircle() = default;

    // The object's world position.
    Engine::Vector2 center() const;
    // Where a circle of radius r at `point` must move to clear this circle: the
    // point itself when they do not overlap, else pushed out along the
    // direction from this centre (+x from the centre itself).
    Engine::Vector2 GetPushedCircleCenter(Engine::Vector2 point, float r) const;
    // Repeatedly takes the largest push among the circles until none pushes;
    // gives up with a warning after 100 rounds and returns the position reached.
    Engine::Vector3 GetValidPosition(const Engine::List<Engine::Ref<PackingCircle>>& circles) const;
    void OnDrawGizmos();
};

} // namespace DM
