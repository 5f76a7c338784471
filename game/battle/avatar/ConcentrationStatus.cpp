/*
 * Makes the equipped weapon's abilities free by setting each charge cost to 0 when the status
 * starts, and puts each back to its own start amount when it stops. No earlier amount is
 * remembered.
 */
#include "game/battle/avatar/ConcentrationStatus.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(ConcentrationStatus, "DM") {}

void ConcentrationStatus::StartListeners() { SetCosts(true); }

void ConcentrationStatus::StopListeners() {
    // After the scene unload the avatar and its controller are gone already.
    if (!avatar || !avatar->weapon()) return;
    SetCosts(false);
}

void ConcentrationStatus::SetCosts(bool free) {
    for (const Engine::Ref<PlayerAbility>& ability : avatar->weapon()->playerAbilities()) {
        if (!ability) continue;
        std::shared_ptr<Resource> cost = ability->chargeCost();
        // A cost that starts at 3 goes to 0 and later back to 3, whatever it stood at just before.
        Engine::Discard(cost->SetAmount(free ? 0 : cost->startAmount()));
    }
}

} // namespace DM
