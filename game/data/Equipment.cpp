/*
 * Registers the display name and builds its upgraded form with the suffix that AbilityData
 * defines.
 */
#include "game/data/Equipment.h"

#include "game/data/AbilityData.h"

namespace DM {

ENGINE_DEFINE_TYPE(Equipment, "DM") {
    type.Field("displayName", &Equipment::displayName, Engine::FieldAccess::Private);
}

Engine::String Equipment::GetDisplayName(bool upgraded) const {
    return upgraded ? displayName + AbilityData::upgradedNameSuffix : displayName;
}

} // namespace DM
