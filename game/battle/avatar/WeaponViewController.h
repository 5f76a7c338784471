#pragma once
// WeaponViewController: runs the player's turn with the weapon of the fight.
// Declared ahead here with the turn the avatar awaits and what the fight's
// set-up calls (the weapons handed over, equipping the avatar); the weapon
// controllers complete it.
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/Weapon.h"

namespace DM {

class Avatar;

class WeaponViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(WeaponViewController, MonoBehaviour)
public:
    // The weapons of this fight, in the order handed over.
    Engine::List<Engine::Ref<Weapon>> equipment;

    // One whole player turn: choosing, aiming and firing abilities until the turn ends.
    virtual Engine::Task<> ResolveTurn() = 0;
    // Equips the controller's weapons to the avatar.
    virtual Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar);
    // Adds the weapons to the equipment list.
    void SetEquipment(const std::vector<Engine::Ref<Weapon>>& weapons);

protected:
    WeaponViewController() = default;
};

} // namespace DM
