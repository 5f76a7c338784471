/*
 * Adds ammo to the shared weapon turn. Equipping binds the ammo display and subscribes to ammo
 * changes, which keep the charge hint current. ResolveTurn converts ammo into charge before
 * handing over to the base turn, and the affordability and payment overrides put an ammo cost in
 * front of the base checks.
 */
#include "game/battle/avatar/BowViewController.h"

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "game/core/ResourceView.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(BowViewController, "DM") {
    type.Field("ammoDisplay", &BowViewController::ammoDisplay);
    type.Field("chargePerTurn", &BowViewController::chargePerTurn);
    type.Field("chargePerAmmo", &BowViewController::chargePerAmmo);
    type.Field("ammoConversionDelay", &BowViewController::ammoConversionDelay);
    type.Field("chargeHint", &BowViewController::chargeHint);
}

void BowViewController::OnEnable() {
    // The base is enabled first and, in OnDisable, disabled last, so the bow's own subscriptions
    // live inside the base's enabled span.
    WeaponViewController::OnEnable();
    onEquipped += {this, &BowViewController::OnEquip};
    onUnequipped += {this, &BowViewController::OnUnequip};
}

void BowViewController::OnDisable() {
    onEquipped -= {this, &BowViewController::OnEquip};
    onUnequipped -= {this, &BowViewController::OnUnequip};
    WeaponViewController::OnDisable();
}

Task<> BowViewController::EquipTo(Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("The bow controller needs an avatar to equip.");
    // The display is shown and bound before the base equip is awaited, so the ammo is visible
    // while equipping still runs.
    ammoDisplay->gameObject()->SetActive(true);
    ammoDisplay->SetResource(avatar->ammo());
    Task<> equipping = WeaponViewController::EquipTo(avatar);
    co_await equipping;
}

void BowViewController::OnEquip(Ref<Avatar> avatar) {
    avatar->ammo()->onChange->Add(Resource::ChangeEvent::SyncHandler(this, &BowViewController::OnChangeAmmo));
    // The event reports only later changes, so the hint is filled once from the current amount.
    UpdateChargeHint(avatar->ammo()->amount());
}

void BowViewController::OnUnequip(Ref<Avatar> avatar) {
    if (!avatar) return;
    avatar->ammo()->onChange->Remove(Resource::ChangeEvent::SyncHandler(this, &BowViewController::OnChangeAmmo));
}

void BowViewController::OnChangeAmmo(std::shared_ptr<ResourceChangeRecord> record) { UpdateChargeHint(record->resultAmount); }

void BowViewController::UpdateChargeHint(int32_t ammo) {
    // With the defaults, 3 ammo gives 10 + 3 * 10 = 40.
    chargeHint->SetString(kChargeHintText, chargePerTurn + ammo * chargePerAmmo);
}

Task<> BowViewController::ResolveTurn() {
    Ref<Avatar> avatar = RequireAvatar();
    // Gains and losses are not awaited; the fixed pauses set the pace. With the defaults, 3 ammo
    // brings 10 + 30 charge over four pauses, 0.8 seconds in all.
    Engine::FireAndForget(avatar->charge()->Gain(chargePerTurn));
    Engine::WaitForSeconds firstPause(ammoConversionDelay);
    co_await firstPause;
    // Every ammo left over becomes charge, one at a time, before the choice.
    while (avatar->ammo()->amount() > 0) {
        // The loop reads the amount again each round and ends only through this loss.
        Engine::FireAndForget(avatar->ammo()->Lose(1));
        Engine::FireAndForget(avatar->charge()->Gain(chargePerAmmo));
        Engine::WaitForSeconds pause(ammoConversionDelay);
        co_await pause;
    }
    Task<> turn = WeaponViewController::ResolveTurn();
    co_await turn;
}

bool BowViewController::CanAffordAbility(Ref<PlayerAbility> ability) {
    if (Ref<BowAbility> bow = ability.As<BowAbility>()) {
        // Too little ammo refuses at once; enough ammo still leaves the decision to the base.
        // Abilities that are not a BowAbility skip this test.
        if (RequireAvatar()->ammo()->amount() < bow->ammoCost()) return false;
    }
    return WeaponViewController::CanAffordAbility(ability);
}

void BowViewController::PayForAbility(Ref<PlayerAbility> ability) {
    if (Ref<BowAbility> bow = ability.As<BowAbility>()) {
        const int32_t cost = bow->ammoCost();
        // A free ability skips the call, so it causes no ammo change.
        if (cost > 0) Engine::FireAndForget(RequireAvatar()->ammo()->Lose(cost));
    }
    WeaponViewController::PayForAbility(ability);
}

} // namespace DM
