/*
 * Registers a component type that has no fields to list.
 */
#include "game/battle/fight/CardManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(CardManager, "DM") {}

} // namespace DM
