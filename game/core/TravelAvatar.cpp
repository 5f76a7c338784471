/*
 * Registers the marker component, which has no fields to list.
 */
#include "game/core/TravelAvatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(TravelAvatar, "DM") {}

} // namespace DM
