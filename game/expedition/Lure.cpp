/*
 * Registers the Lure type, with no fields of its own.
 */
#include "game/expedition/Lure.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Lure, "DM.Expedition") {}

} // namespace DM::Expedition
