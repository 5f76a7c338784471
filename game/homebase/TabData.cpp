/*
 * Registers the tab's id and button as serialized fields by name.
 */
#include "game/homebase/TabData.h"

namespace DM {

ENGINE_DEFINE_TYPE(TabData, "DM") {
    type.Field("id", &TabData::id);
    type.Field("button", &TabData::button);
}

} // namespace DM
