/*
 * Bridges a dagger ability's attach event to the IDaggerAttach handlers. Initialize subscribes,
 * OnDestroy unsubscribes, and source_ remembers the one event currently listened to.
 */
#include "game/battle/ability/DaggerAttachEvent.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerAttachEvent, "DM") {}

namespace {
using Handler = AsyncCallback<Engine::Ref<Entity>>::AsyncHandler;
} // namespace

void DaggerAttachEvent::Initialize(Engine::Ref<PlayerAbility> ability) {
    PlayerAbilityEventOf::Initialize(std::move(ability));
    // Drops an earlier subscription first; otherwise a second Initialize would lose track of the
    // old source and leave its handler behind.
    Unhook();
    Engine::Ref<DaggerAbility> dagger = this->ability().As<DaggerAbility>();
    if (!dagger.wasSet())
        throw Engine::InvalidCastException(name() + ": a dagger event can only listen to a dagger ability.");
    source_ = dagger->onDaggerAttach;
    source_->Add(Handler(this, &DaggerAttachEvent::OnDaggerAttach));
}

void DaggerAttachEvent::OnDestroy() { Unhook(); }

void DaggerAttachEvent::Unhook() {
    if (source_) source_->Remove(Handler(this, &DaggerAttachEvent::OnDaggerAttach));
    source_.reset();
}

Engine::Task<> DaggerAttachEvent::OnDaggerAttach(Engine::Ref<Entity> entity) {
    // The entity is captured by value because the parameter ends when this function returns its
    // task, which may be before the handlers have finished.
    return Dispatch(CheckConditionData(ability(), {}, {}, {}),
                    [entity](IDaggerAttach& handler) { return handler.OnDaggerAttach(entity); });
}

} // namespace DM
