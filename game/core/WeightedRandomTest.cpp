/*
 * Defines the component's engine type with an empty field list.
 */
#include "game/core/WeightedRandomTest.h"

namespace DM {

ENGINE_DEFINE_TYPE(WeightedRandomTest, "DM") {}

} // namespace DM
