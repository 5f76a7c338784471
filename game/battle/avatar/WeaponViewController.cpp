#include "game/battle/avatar/WeaponViewController.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(WeaponViewController, "DM") {}

Engine::Task<> WeaponViewController::EquipTo(Engine::Ref<Avatar> /*avatar*/) {
    throw Engine::NotImplementedException("WeaponViewController.EquipTo belongs to the weapon controllers.");
}

void WeaponViewController::SetEquipment(const std::vector<Engine::Ref<Weapon>>& weapons) {
    for (const Engine::Ref<Weapon>& weapon : weapons) equipment.Add(weapon);
}

} // namespace DM
