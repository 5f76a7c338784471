/*
 * Registers the keyword's title and description as fields of the asset type.
 */
#include "game/data/AbilityKeywordData.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityKeywordData, "DM") {
    type.Field("displayName", &AbilityKeywordData::displayName);
    type.Field("description", &AbilityKeywordData::description);
}

} // namespace DM
