/*
 * Hooks the entity's attacked event for as long as the status lasts, and answers each attack by
 * zeroing its damage, playing the sound and stamping a word at the avatar.
 */
#include "game/battle/avatar/ParryStatus.h"

#include "engine/core/Transform.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ParryStatus, "DM") {}

using Handler = Entity::AttackEvent::AsyncHandler;

void ParryStatus::StartListeners() { avatar->entity()->onAttacked->Add(Handler(this, &ParryStatus::OnAttacked)); }

void ParryStatus::StopListeners() {
    if (!avatar || !avatar->entity()) return;
    avatar->entity()->onAttacked->Remove(Handler(this, &ParryStatus::OnAttacked));
}

Engine::Task<> ParryStatus::OnAttacked(std::shared_ptr<AttackRecord> attack) {
    // The attack record is shared with the code that raised the event, so the change made here is
    // seen by the rest of the damage sequence.
    Engine::Discard(attack->damage->SetAmount(0));
    PlayActivateSound();
    Stamp("Parried!", avatar->transform()->position());
    return Engine::CompletedTask();
}

} // namespace DM
