/*
 * Runs the IDaggerPickup handlers when a dagger ability announces a pickup. It follows the
 * subscribe and unsubscribe cycle of the attach and detach events, but its event carries no
 * entity, so the handlers get no argument.
 */
#include "game/battle/ability/DaggerPickupEvent.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerPickupEvent, "DM") {}

namespace {
using Handler = AsyncCallback<>::AsyncHandler;
} // namespace

void DaggerPickupEvent::Initialize(Engine::Ref<PlayerAbility> ability) {
    // The base must take the ability first, since the cast below reads it back through ability();
    // the parameter itself has been moved from.
    PlayerAbilityEventOf::Initialize(std::move(ability));
    Unhook();
    Engine::Ref<DaggerAbility> dagger = this->ability().As<DaggerAbility>();
    if (!dagger.wasSet())
        throw Engine::InvalidCastException(name() + ": a dagger event can only listen to a dagger ability.");
    source_ = dagger->onDaggerPickup;
    source_->Add(Handler(this, &DaggerPickupEvent::OnDaggerPickup));
}

void DaggerPickupEvent::OnDestroy() { Unhook(); }

void DaggerPickupEvent::Unhook() {
    if (source_) source_->Remove(Handler(this, &DaggerPickupEvent::OnDaggerPickup));
    source_.reset();
}

Engine::Task<> DaggerPickupEvent::OnDaggerPickup() {
    // The condition data holds only the ability; its other three parts stay empty, as a pickup
    // brings no projectile or impact along.
    return Dispatch(CheckConditionData(ability(), {}, {}, {}),
                    [](IDaggerPickup& handler) { return handler.OnDaggerPickup(); });
}

} // namespace DM
