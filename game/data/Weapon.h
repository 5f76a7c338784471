#pragma once
// Weapon: the base of weapon pieces. A piece is a kit (every ability slot of
// its weapon type), a part (half of them; bow, hammer, sword and shield only)
// or a component (one slot). Each weapon type adds its own slot lookup.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/AbilityData.h"
#include "game/data/Equipment.h"
#include "game/data/WeaponType.h"

namespace DM {

class Weapon : public Equipment {
    ENGINE_TYPE(Weapon, Equipment)
public:
    // The name of the piece's own ability field that changes when the piece is upgraded.
    Engine::String upgradedAbilityField;

    virtual WeaponType weaponType() const = 0;
    // The piece's abilities in field order, empty entries included.
    virtual std::vector<Engine::Ref<AbilityData>> GetAllAbilities() const = 0;
    // Whether equipping this piece displaces `other` (a piece of the same weapon type).
    virtual bool ConflictsWith(const Engine::Ref<Weapon>& other) const = 0;

    // The ability named by `upgradedAbilityField`, looked up once and then
    // cached; none (with a warning) when no field is named.
    Engine::Ref<AbilityData> GetUpgradedAbility();

protected:
    Weapon() = default;

private:
    // Not serialized; empty at load.
    Engine::Ref<AbilityData> upgradedAbility_;
};

} // namespace DM
