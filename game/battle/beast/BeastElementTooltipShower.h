#pragma once
// BeastElementTooltipShower: the fight screen's tooltip of the beast's
// element, its description taken from the fought beast's identity.
#include "engine/core/String.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"

namespace DM {

class BeastElementTooltipShower : public ShowTooltipWhenSelected {
    ENGINE_TYPE(BeastElementTooltipShower, ShowTooltipWhenSelected)
public:
    BeastElementTooltipShower() = default;

    // Null while there is no fought beast.
    Engine::String GetTooltipDescriptionString() override;
};

} // namespace DM
