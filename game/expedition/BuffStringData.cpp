/*
 * Registers the buff type and its two text keys as fields under their member names.
 */
#include "game/expedition/BuffStringData.h"

namespace DM {

ENGINE_DEFINE_TYPE(BuffStringData, "DM") {
    type.Field("buffType", &BuffStringData::buffType);
    type.Field("displayName", &BuffStringData::displayName);
    type.Field("description", &BuffStringData::description);
}

} // namespace DM
