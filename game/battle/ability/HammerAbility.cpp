/*
 * Adds a combo counter to the player ability and stretches its range by it.
 */
#include "game/battle/ability/HammerAbility.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(HammerAbility, "DM") { type.Field("extraStepsMultiplier", &HammerAbility::extraStepsMultiplier); }

void HammerAbility::Initialize(Engine::Ref<Avatar> avatar, bool isUpgraded) {
    PlayerAbility::Initialize(std::move(avatar), isUpgraded);
    // GetSteps reads this counter for a positive range, so Initialize must run first.
    combo_ = std::make_shared<Resource>(0, kMaxCombo, false);
}

Variable HammerAbility::GetSteps() {
    const int32_t steps = PlayerAbility::GetSteps().value;
    if (steps <= 0) return Variable(steps);
    // Base 3, combo 2 and multiplier 1 give a value of 5 over a base of 3.
    return Variable(steps + combo_->amount() * extraStepsMultiplier, steps);
}

int32_t HammerAbility::GetWeaponResourceCount() { return targetAvatar()->actions()->amount(); }

} // namespace DM
