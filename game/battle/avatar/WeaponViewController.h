#pragma once
// WeaponViewController: runs the player's turn with the weapon of the fight.
// Declared ahead here with the turn the avatar awaits; the weapon
// controllers complete it.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"

namespace DM {

class WeaponViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(WeaponViewController, MonoBehaviour)
public:
    // One whole player turn: choosing, aiming and firing abilities until the turn ends.
    virtual Engine::Task<> ResolveTurn() = 0;

protected:
    WeaponViewController() = default;
};

} // namespace DM
