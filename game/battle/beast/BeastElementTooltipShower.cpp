/*
 * Looks up the fight and its beast afresh on each call, so the text follows whichever beast is
 * being fought.
 */
#include "game/battle/beast/BeastElementTooltipShower.h"

#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastElementTooltipShower, "DM") {}

Engine::String BeastElementTooltipShower::GetTooltipDescriptionString() {
    Engine::Ref<FightManager> fight = FightManager::I();
    // Without a fight there is no beast either.
    Engine::Ref<Battle::Beast> beast = fight ? fight->beast() : Engine::Ref<Battle::Beast>();
    if (!beast) return Engine::String();
    // A fought beast must have both an identity and an element; neither is checked here.
    return beast->identity->element->description;
}

} // namespace DM
