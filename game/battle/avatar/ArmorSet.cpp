#include "game/battle/avatar/ArmorSet.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArmorSet, "DM") {}

void ArmorSet::AddSnail(Engine::Ref<SnailCharm> snail) {
    if (!snail) throw Engine::ArgumentNullException("ArmorSet.AddSnail needs a snail charm.");
    snails.Add(std::move(snail));
}

void ArmorSet::EquipTo(Engine::Ref<Avatar> /*avatar*/) {
    throw Engine::NotImplementedException("ArmorSet.EquipTo belongs to the armour side.");
}

} // namespace DM
