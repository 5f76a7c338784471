/*
 * Changes the avatar's resources when armour effects start. The maximum-raising kinds share one
 * start and stop in the base class and differ only in the resource they pick and their default
 * amount; the starting kinds gain once and undo nothing. The avatar must have joined the fight
 * first, since joining creates its actions and charge.
 */
#include "game/battle/avatar/ArmorResourceEffects.h"

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(IncreaseMaxArmorEffect, "DM") { type.Field("amount", &IncreaseMaxArmorEffect::amount); }
ENGINE_DEFINE_TYPE(IncreaseActionsEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseMaxChargeEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseMaxHealthEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseStartingBlockEffect, "DM") { type.Field("amount", &IncreaseStartingBlockEffect::amount); }
ENGINE_DEFINE_TYPE(IncreaseStartingChargeEffect, "DM") { type.Field("amount", &IncreaseStartingChargeEffect::amount); }

namespace {
// Fails with the resource's name instead of letting the caller dereference null.
std::shared_ptr<Resource> Require(std::shared_ptr<Resource> resource, const char* what) {
    if (!resource) throw Engine::NullReferenceException(std::string("The avatar has no ") + what + "; has it joined the fight?");
    return resource;
}
}  // namespace

void IncreaseMaxArmorEffect::StartListeners() {
    std::shared_ptr<Resource> target = resource();
    // The change is relative to the current maximum, so effects stack: 20 with two effects of 5
    // becomes 30, and stopping one gives 25. `amount` must therefore stay the same between start
    // and stop.
    Engine::FireAndForget(target->SetMax(target->max() + amount, ResourceMaxBehaviour::GainDifference));
}

void IncreaseMaxArmorEffect::StopListeners() {
    // Checked first because resource() throws when no avatar is set.
    if (!avatar()) return;
    std::shared_ptr<Resource> target = resource();
    Engine::FireAndForget(target->SetMax(target->max() - amount, ResourceMaxBehaviour::Clamp));
}

std::shared_ptr<Resource> IncreaseActionsEffect::resource() const { return Require(RequireAvatar().actions(), "actions"); }

std::shared_ptr<Resource> IncreaseMaxChargeEffect::resource() const { return Require(RequireAvatar().charge(), "charge"); }

std::shared_ptr<Resource> IncreaseMaxHealthEffect::resource() const {
    Engine::Ref<Entity> entity = RequireAvatar().entity();
    if (!entity) throw Engine::NullReferenceException(name() + ": the avatar has no entity.");
    return Require(entity->health(), "health");
}

void IncreaseStartingBlockEffect::StartListeners() {
    Engine::Ref<Entity> entity = RequireAvatar().entity();
    if (!entity) throw Engine::NullReferenceException(name() + ": the avatar has no entity.");
    Engine::FireAndForget(Require(entity->block(), "block")->Gain(amount));
}

void IncreaseStartingChargeEffect::StartListeners() {
    Engine::FireAndForget(Require(RequireAvatar().charge(), "charge")->Gain(amount));
}

} // namespace DM
