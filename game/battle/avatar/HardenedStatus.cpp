/*
 * Answers damage to the avatar's entity with an equal gain of block: a hit of 7 asks for 7 block.
 * The sound waits until the gain has finished.
 */
#include "game/battle/avatar/HardenedStatus.h"

#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(HardenedStatus, "DM") {}

using Handler = Entity::DamageEvent::AsyncHandler;

void HardenedStatus::StartListeners() { avatar->entity()->onDamaged->Add(Handler(this, &HardenedStatus::OnDamaged)); }

void HardenedStatus::StopListeners() {
    // The avatar or its entity may be gone by now, and then there is nothing to unsubscribe from.
    if (!avatar || !avatar->entity()) return;
    avatar->entity()->onDamaged->Remove(Handler(this, &HardenedStatus::OnDamaged));
}

Engine::Task<> HardenedStatus::OnDamaged(std::shared_ptr<DamageRecord> record) {
    std::shared_ptr<Resource> block = avatar->entity()->block();
    Engine::Task<bool> gained = block->Gain(record->damage);
    co_await gained;
    PlayActivateSound();
}

} // namespace DM
