#pragma once
// PositionTarget: an authoring aid marking a position and its up direction:
// a wire circle of `radius` and a point towards the object's up axis.
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"

namespace DM {

class PositionTarget : public Engine::MonoBehaviour {
    ENGINE_TYPE(PositionTarget, MonoBehaviour)
public:
    PositionTarget() = default;

    Engine::Color color = Engine::Color::red();
    float radius = 100.0f;

    // Editor drawing: a wire sphere of `radius` about the position, and lines
    // from the points at +-radius along the right axis to the point at twice
    // radius along the up axis.
    void OnDrawGizmos();
};

} // namespace DM
