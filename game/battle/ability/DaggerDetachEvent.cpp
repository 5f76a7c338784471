/*
 * Passes a dagger ability's detach event on to the IDaggerDetach handlers. The subscription starts
 * in Initialize and ends in OnDestroy, with source_ as the record of what to unsubscribe from.
 */
#include "game/battle/ability/DaggerDetachEvent.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerDetachEvent, "DM") {}

namespace {
using Handler = AsyncCallback<Engine::Ref<Entity>>::AsyncHandler;
} // namespace

void DaggerDetachEvent::Initialize(Engine::Ref<PlayerAbility> ability) {
    PlayerAbilityEventOf::Initialize(std::move(ability));
    Unhook();
    Engine::Ref<DaggerAbility> dagger = this->ability().As<DaggerAbility>();
    // The old subscription is already gone here, so after a failed cast the component listens to
    // nothing rather than to its former ability.
    if (!dagger.wasSet())
        throw Engine::InvalidCastException(name() + ": a dagger event can only listen to a dagger ability.");
    source_ = dagger->onDaggerDetach;
    source_->Add(Handler(this, &DaggerDetachEvent::OnDaggerDetach));
}

void DaggerDetachEvent::OnDestroy() { Unhook(); }

void DaggerDetachEvent::Unhook() {
    if (source_) source_->Remove(Handler(this, &DaggerDetachEvent::OnDaggerDetach));
    // Clearing the pointer makes a repeated Unhook do nothing, which lets Initialize call it
    // before there is a subscription and OnDestroy call it after a failed Initialize.
    source_.reset();
}

Engine::Task<> DaggerDetachEvent::OnDaggerDetach(Engine::Ref<Entity> entity) {
    return Dispatch(CheckConditionData(ability(), {}, {}, {}),
                    [entity](IDaggerDetach& handler) { return handler.OnDaggerDetach(entity); });
}

} // namespace DM
