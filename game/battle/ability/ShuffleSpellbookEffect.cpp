/*
 * Goes from the owning ability to its avatar and on to the avatar's weapon, which must be a
 * spellbook, and has that shuffle its spread.
 */
#include "game/battle/ability/ShuffleSpellbookEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/SpellbookViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShuffleSpellbookEffect, "DM") {}

Engine::Task<> ShuffleSpellbookEffect::OnAbilityStart() {
    Engine::Ref<PlayerAbility> owner = ability();
    if (!owner || !owner->targetAvatar()) throw Engine::NullReferenceException(name() + ": no avatar owns the ability.");
    Engine::Ref<SpellbookViewController> spellbook = owner->targetAvatar()->weapon().As<SpellbookViewController>();
    // The cast yields an empty reference for another kind of weapon, which is turned into an error
    // here.
    if (!spellbook) throw Engine::InvalidCastException(name() + ": the avatar's weapon is not a spellbook.");
    Engine::Task<> shuffled = spellbook->ShuffleSpread(true);
    co_await shuffled;
}

} // namespace DM
