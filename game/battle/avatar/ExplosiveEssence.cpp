/*
 * Deals the same damage to each entity in turn with the avatar's entity as the dealer, then holds
 * the task open for the pause, so whoever awaits the rule waits for both.
 */
#include "game/battle/avatar/ExplosiveEssence.h"

#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ExplosiveEssence, "DM") {
    type.Field("damage", &ExplosiveEssence::damage);
    type.Field("hitPause", &ExplosiveEssence::hitPause);
}

Engine::Task<> ExplosiveEssence::OnAoeOverlap(std::shared_ptr<EntityList> entities) {
    if (!avatar) throw Engine::NullReferenceException(name() + ": the explosion is dealt by the essence's avatar.");
    Engine::Ref<IDamageDealer> dealer(avatar->entity());
    // A snapshot, so changes to the list while a hit is awaited cannot upset the loop. A null list
    // counts as empty and still leads to the pause.
    const std::vector<Engine::Ref<Entity>> targets = entities ? entities->ToArray() : std::vector<Engine::Ref<Entity>>();
    for (const Engine::Ref<Entity>& target : targets) {
        Engine::Task<std::shared_ptr<DamageRecord>> dealt = target->Damage(damage, dealer, nullptr, false, 0);
        co_await dealt;
    }
    Engine::WaitForSeconds pause(hitPause);
    co_await pause;
}

} // namespace DM
