#pragma once
// ConsumableAbility: the ability of a consumable. It sits below its
// consumable, takes its range from the consumable's data, costs no weapon
// resource and spends one use at every end.
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbility.h"

namespace DM {

class Consumable;

class ConsumableAbility : public PlayerAbility {
    ENGINE_TYPE(ConsumableAbility, PlayerAbility)
public:
    ConsumableAbility() = default;

    // The consumable among the object's parents, found when the component wakes.
    Engine::Ref<Consumable> consumable;

    // The consumable data's range.
    Variable GetSteps() override;
    // 0: nothing to repeat over.
    int32_t GetWeaponResourceCount() override { return 0; }
    // The base end, then one use is spent (not awaited).
    void OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability) override;

protected:
    void Awake() override;
};

} // namespace DM
