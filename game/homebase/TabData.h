#pragma once
// TabData: one tab of the upgrading menu's list: which equipment it lists
// and the button that chooses it.
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/homebase/TabId.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class TabData {
    ENGINE_TYPE(TabData, void)
public:
    TabData() = default;

    // Serialized.
    TabId id = TabId::Armor;
    Engine::Ref<Kelmo::ToggleButton> button;
};

} // namespace DM
