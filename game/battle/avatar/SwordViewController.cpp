/*
 * Adds an action budget to the general weapon turn. Equipping binds the display to the avatar's
 * actions, and starting a turn refills them, before the base class does its own part. Paying for
 * abilities draws the budget down, and ending the turn empties it.
 */
#include "game/battle/avatar/SwordViewController.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/core/ResourceView.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(SwordViewController, "DM") {
    type.Field("actionsDisplay", &SwordViewController::actionsDisplay);
}

Task<> SwordViewController::EquipTo(Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("The sword controller needs an avatar to equip.");
    actionsDisplay->gameObject()->SetActive(true);
    actionsDisplay->SetResource(avatar->actions());
    Task<> equipping = WeaponViewController::EquipTo(avatar);
    co_await equipping;
}

Task<> SwordViewController::ResolveTurn() {
    // The refill is awaited before the base turn starts, so choices made in that turn are measured
    // against full actions.
    Task<> filling = RequireAvatar()->actions()->FillToMax();
    co_await filling;
    Task<> turn = WeaponViewController::ResolveTurn();
    co_await turn;
}

bool SwordViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("CanAffordAbility needs an ability.");
    const Ref<Avatar>& avatar = RequireAvatar();
    // Consumables get no exception here, although paying for one takes no action: at 0 actions
    // nothing is affordable.
    if (avatar->actions()->amount() <= 0) return false;
    return avatar->charge()->amount() >= ability->chargeCost()->amount();
}

// Does not check the balance itself; CanAffordAbility is the test to make beforehand. The losses
// are started without being awaited, since this method is not a task.
void SwordViewController::PayForAbility(Ref<PlayerAbility> ability) {
    if (!ability) throw Engine::ArgumentNullException("PayForAbility needs an ability.");
    const Ref<Avatar>& avatar = RequireAvatar();
    if (!ability.As<ConsumableAbility>()) Engine::FireAndForget(avatar->actions()->Lose(1));
    const int32_t cost = ability->chargeCost()->amount();
    if (cost > 0) Engine::FireAndForget(avatar->charge()->Lose(cost));
}

Task<> SwordViewController::EndTurn() {
    // Not awaited either, so the base end of turn begins without waiting for the loss to finish.
    Engine::FireAndForget(RequireAvatar()->actions()->LoseAll());
    Task<> ending = WeaponViewController::EndTurn();
    co_await ending;
}

} // namespace DM
