/*
 * Places a marker and picks its z rotation from whichever component of the direction is zero.
 */
#include "game/expedition/RitualLocationDirectionIndicator.h"

#include "engine/core/Transform.h"

namespace DM {

ENGINE_DEFINE_TYPE(RitualLocationDirectionIndicator, "DM") {}

void RitualLocationDirectionIndicator::SetData(Engine::Vector3Int direction, Engine::Vector3 position) {
    transform()->position(position);
    float angle;
    // Opposite directions share an angle: (1, 0, -1) and (-1, 0, 1) both have y == 0 and give 60
    // degrees.
    if (direction.x == 0) angle = 0.0f;
    else if (direction.y == 0) angle = 60.0f;
    else if (direction.z == 0) angle = -60.0f;
    else return;
    transform()->eulerAngles(Engine::Vector3(0.0f, 0.0f, angle));
}

} // namespace DM
