/*
 * Adds charge income and dagger costs to the base weapon turn. Equipping shows the per-turn
 * amount, resolving a turn grants it to the avatar, and abilities that keep a dagger count are
 * checked against that count and then charged from it. Both checks and payments end in the base
 * class, so its own costs still apply.
 */
#include "game/battle/avatar/DaggerViewController.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/core/ResourceView.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(DaggerViewController, "DM") {
    type.Field("chargePerTurn", &DaggerViewController::chargePerTurn);
    type.Field("chargePerTurnDisplay", &DaggerViewController::chargePerTurnDisplay);
}

Task<> DaggerViewController::EquipTo(Ref<Avatar> avatar) {
    chargePerTurnDisplay->gameObject()->SetActive(true);
    // A counter apart from the avatar's charge: ResolveTurn raises the avatar's and leaves this
    // one alone.
    chargePerTurnResource_ = std::make_shared<Resource>(chargePerTurn, -1, false);
    chargePerTurnDisplay->SetResource(chargePerTurnResource_);
    Task<> equipping = WeaponViewController::EquipTo(avatar);
    co_await equipping;
}

Task<> DaggerViewController::ResolveTurn() {
    // Not awaited, so the base turn does not wait for the gain to finish.
    Engine::FireAndForget(RequireAvatar()->charge()->Gain(chargePerTurn));
    Task<> turn = WeaponViewController::ResolveTurn();
    co_await turn;
}

bool DaggerViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    Ref<DaggerAbility> dagger = ability.As<DaggerAbility>();
    if (dagger && dagger->hasCount() && dagger->count()->amount() == 0) return false;
    return WeaponViewController::CanAffordAbility(ability);
}

void DaggerViewController::PayForAbility(Ref<PlayerAbility> ability) {
    Ref<DaggerAbility> dagger = ability.As<DaggerAbility>();
    if (dagger && dagger->hasCount()) {
        const std::shared_ptr<Resource>& count = dagger->count();
        // With 3 daggers in hand, an ability that spends all loses 3; any other loses 1 and leaves
        // 2.
        Engine::FireAndForget(count->Lose(dagger->spendsAllDaggers ? count->amount() : 1));
    }
    WeaponViewController::PayForAbility(ability);
}

} // namespace DM
