/*
 * Deals the serialized damage to the avatar's entity with this effect as the dealer; Apply
 * finishes only after the hit does, and the resulting DamageRecord is dropped.
 */
#include "game/battle/avatar/ReduceHealthEffect.h"

#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ReduceHealthEffect, "DM") { type.Field("damage", &ReduceHealthEffect::damage); }

Engine::String ReduceHealthEffect::damageDealerName() const { return gameObject()->name(); }

Engine::Task<> ReduceHealthEffect::Apply(Engine::Ref<Avatar> avatar) {
    Engine::Ref<Entity> entity = avatar->entity();
    Engine::Ref<IDamageDealer> dealer(this);
    Engine::Task<std::shared_ptr<DamageRecord>> hit = entity->Damage(damage, dealer, nullptr, false, 0);
    co_await hit;
}

} // namespace DM
