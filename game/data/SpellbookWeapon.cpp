/*
 * Registers the spellbook pieces and looks up a kit's ability by its position in the list.
 */
#include "game/data/SpellbookWeapon.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpellbookWeapon, "DM") {}

ENGINE_DEFINE_TYPE(SpellbookKit, "DM") { type.Field("abilities", &SpellbookKit::abilities); }

ENGINE_DEFINE_TYPE(SpellbookComponent, "DM") { type.Field("ability", &SpellbookComponent::ability); }

Engine::Ref<AbilityData> SpellbookKit::GetAbilityInSlot(int32_t index) const {
    // Must come before the cast: -1 as size_t is huge and would quietly give an empty Ref.
    if (index < 0) throw Engine::IndexOutOfRangeException();
    if (static_cast<size_t>(index) < abilities.size()) return abilities[static_cast<size_t>(index)];
    return {};
}

} // namespace DM
