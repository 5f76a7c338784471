/*
 * Pays the avatar back for being attacked by linking two events through the wasAttacked flag:
 * OnAttacked sets it, and OnPlayerTurnStart spends it on the action bonus.
 */
#include "game/battle/avatar/RiposteStatus.h"

#include "engine/core/Transform.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(RiposteStatus, "DM") {}

using Handler = Entity::AttackEvent::AsyncHandler;

void RiposteStatus::StartListeners() { avatar->entity()->onAttacked->Add(Handler(this, &RiposteStatus::OnAttacked)); }

void RiposteStatus::StopListeners() {
    if (!avatar || !avatar->entity()) return;
    avatar->entity()->onAttacked->Remove(Handler(this, &RiposteStatus::OnAttacked));
}

Engine::Task<> RiposteStatus::OnAttacked(std::shared_ptr<AttackRecord>) {
    wasAttacked = true;
    PlayActivateSound();
    Stamp("Riposte!", avatar->transform()->position());
    return Engine::CompletedTask();
}

Engine::Task<> RiposteStatus::OnPlayerTurnStart() {
    if (wasAttacked) {
        std::shared_ptr<Resource> actions = avatar->actions();
        // This sets the amount and does not add to it: with a maximum of 3 the request is 4,
        // whatever was left over.
        Engine::Discard(actions->SetAmount(actions->max() + 1));
        wasAttacked = false;
    }
    // The base tick comes last because it can remove the status at 0; a status on its final turn
    // still pays out first.
    return StatusEffect::OnPlayerTurnStart();
}

} // namespace DM
