/*
 * Names the min and max bounds of the float and integer ranges for the engine's type system.
 */
#include "kelmo/containers/FloatRange.h"
#include "kelmo/containers/IntRange.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(FloatRange, "Kelmo") {
    type.Field("min", &FloatRange::min);
    type.Field("max", &FloatRange::max);
}

ENGINE_DEFINE_TYPE(IntRange, "Kelmo") {
    type.Field("min", &IntRange::min);
    type.Field("max", &IntRange::max);
}

} // namespace Kelmo
