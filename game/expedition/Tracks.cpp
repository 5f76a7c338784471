/*
 * Registers the Tracks type, which adds no fields of its own.
 */
#include "game/expedition/Tracks.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Tracks, "DM.Expedition") {}

} // namespace DM::Expedition
