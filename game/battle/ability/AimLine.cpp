/*
 * Finds the LineRenderer it requires on waking, so a spawned segment can be drawn at once.
 */
#include "game/battle/ability/AimLine.h"

namespace DM {

ENGINE_DEFINE_TYPE(AimLine, "DM") {
    type.Requires<Engine::LineRenderer>();
    type.Field("line", &AimLine::line);
}

void AimLine::Awake() { line = GetComponent<Engine::LineRenderer>(); }

} // namespace DM
