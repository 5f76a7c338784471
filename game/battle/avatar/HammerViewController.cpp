/*
 * Drives the avatar's actions and the hammer abilities' Inertia through a turn. ResolveTurn fills
 * the actions, CanAffordAbility tests them, PayForAbility spends them and EndTurn empties them.
 * Inertia falls on payment and rises when an ability ends. Overrides do their own step first and
 * then hand over to the base class.
 */
#include "game/battle/avatar/HammerViewController.h"

#include "engine/core/GameObject.h"
#include "game/battle/ability/ConsumableAbility.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/core/ResourceView.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(HammerViewController, "DM") {
    type.Field("actionsDisplay", &HammerViewController::actionsDisplay);
}

Task<> HammerViewController::EquipTo(Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("The hammer controller needs an avatar to equip.");
    actionsDisplay->gameObject()->SetActive(true);
    actionsDisplay->SetResource(avatar->actions());
    Task<> equipping = WeaponViewController::EquipTo(avatar);
    co_await equipping;
}

Task<> HammerViewController::ResolveTurn() {
    // Awaited, so the base turn starts with the actions already filled.
    Task<> filling = RequireAvatar()->actions()->FillToMax();
    co_await filling;
    Task<> turn = WeaponViewController::ResolveTurn();
    co_await turn;
}

bool HammerViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    // Holds for consumables too: they cost no action but cannot be used with none left.
    if (RequireAvatar()->actions()->amount() <= 0) return false;
    return WeaponViewController::CanAffordAbility(ability);
}

void HammerViewController::PayForAbility(Ref<PlayerAbility> ability) {
    if (!ability.As<ConsumableAbility>()) Engine::FireAndForget(RequireAvatar()->actions()->Lose(1));
    for (const Ref<PlayerAbility>& other : playerAbilities()) {
        // The selected ability is passed over. With three hammer abilities, one use takes 1 from
        // each of the two others and gives 1 to the used one when it ends.
        if (other == selectedAbility) continue;
        if (Ref<HammerAbility> hammer = other.As<HammerAbility>()) Engine::FireAndForget(hammer->combo()->Lose(1));
    }
    WeaponViewController::PayForAbility(ability);
}

void HammerViewController::OnAbilityEnd(Ref<PlayerAbility> ability) {
    if (Ref<HammerAbility> hammer = ability.As<HammerAbility>()) Engine::FireAndForget(hammer->combo()->Gain(1));
    WeaponViewController::OnAbilityEnd(ability);
}

Task<> HammerViewController::EndTurn() {
    Engine::FireAndForget(RequireAvatar()->actions()->LoseAll());
    Task<> ending = WeaponViewController::EndTurn();
    co_await ending;
}

} // namespace DM
