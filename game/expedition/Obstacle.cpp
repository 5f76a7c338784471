/*
 * Registers blockMoveSound as a field; the class adds no behaviour of its own.
 */
#include "game/expedition/Obstacle.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Obstacle, "DM.Expedition") { type.Field("blockMoveSound", &Obstacle::blockMoveSound); }

} // namespace DM::Expedition
