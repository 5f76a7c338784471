/*
 * Registers both fields of a spacing rule by name with its type.
 */
#include "game/expedition/SpawnRelationship.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpawnRelationship, "DM") {
    type.Field("distance", &SpawnRelationship::distance);
    type.Field("type", &SpawnRelationship::type);
}

} // namespace DM
