/*
 * Registers the group's serialized fields and ends the first-frame guard: an unfocused group keeps
 * firstFrame as it is until an Update finds it focused.
 */
#include "game/battle/fight/SelectionGroup.h"

namespace DM {

ENGINE_DEFINE_TYPE(SelectionGroup, "DM") {
    type.Field("buttons", &SelectionGroup::buttons);
    type.Field("autoClick", &SelectionGroup::autoClick);
    type.Field("resetOnFocus", &SelectionGroup::resetOnFocus);
    type.Field("loseFocusOnClick", &SelectionGroup::loseFocusOnClick);
    type.Field("wrap", &SelectionGroup::wrap);
}

void SelectionGroup::Update() {
    if (isFocused()) firstFrame(false);
}

} // namespace DM
