/*
 * Turns an ability event into damage on the entity of the ability's target avatar. Of the event's
 * data only the projectile is used, to name the dealer; the amount is resolved on each run, and
 * the task ends when the damage has finished.
 */
#include "game/battle/ability/LoseHealthEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(LoseHealthEffect, "DM") {
    type.Field("amount", &LoseHealthEffect::amount);
    type.Field("ignoreBlock", &LoseHealthEffect::ignoreBlock);
}

Engine::Task<> LoseHealthEffect::Execute(PlayerAbilityTrigger, Engine::Ref<Projectile> projectile,
                                         std::shared_ptr<ImpactRecord>, std::shared_ptr<MovePath>,
                                         Engine::Ref<AreaOfEffect>, int32_t) {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar || !avatar->entity()) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    Engine::Ref<IDamageDealer> dealer;
    // Without a projectile, or with one that has no entity, the dealer stays none and the damage
    // still goes ahead.
    if (projectile && projectile->entity) dealer = Engine::Ref<IDamageDealer>(projectile->entity);
    const int32_t damage = Resolve(amount, "amount");
    Engine::Ref<Entity> entity = avatar->entity();
    // The resulting damage record is dropped; the await is there only for the order of events.
    Engine::Task<std::shared_ptr<DamageRecord>> hit = entity->Damage(damage, dealer, nullptr, ignoreBlock, 0);
    co_await hit;
}

} // namespace DM
