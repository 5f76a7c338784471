/*
 * Three ability hooks share one path: each looks up the target avatar's entity and hands it to
 * Damage, which starts the loss on that entity's block resource. A missing avatar travels as an
 * empty reference and only becomes an exception inside Damage.
 */
#include "game/battle/ability/ConsumeBlockEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ConsumeBlockEffect, "DM") {
    type.Field("consumeAll", &ConsumeBlockEffect::consumeAll);
    type.Field("amount", &ConsumeBlockEffect::amount);
}

// Looked up anew at each event rather than cached, so the loss falls on the entity the avatar has
// at that moment.
Engine::Ref<Entity> ConsumeBlockEffect::AvatarEntity() const {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    return avatar ? avatar->entity() : Engine::Ref<Entity>();
}

Engine::Task<> ConsumeBlockEffect::Damage(Engine::Ref<Entity> entity) {
    if (!entity) throw Engine::NullReferenceException(name() + ": no avatar entity.");
    std::shared_ptr<Resource> block = entity->block();
    if (consumeAll)
        Engine::Discard(block->LoseAll());
    else
        Engine::Discard(block->Lose(amount));
    // Nothing above is awaited, so this statement is what makes the function a coroutine; without
    // it the body would have to build and return a task itself.
    co_return;
}

Engine::Task<> ConsumeBlockEffect::OnProjectileImpact(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>,
                                                      std::shared_ptr<MovePath>) {
    Engine::Ref<Entity> entity = AvatarEntity();
    Engine::Task<> consumed = Damage(entity);
    co_await consumed;
}

Engine::Task<> ConsumeBlockEffect::OnProjectilePierce(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>,
                                                      std::shared_ptr<MovePath>) {
    Engine::Ref<Entity> entity = AvatarEntity();
    Engine::Task<> consumed = Damage(entity);
    co_await consumed;
}

Engine::Task<> ConsumeBlockEffect::OnAbilityStart() {
    Engine::Ref<Entity> entity = AvatarEntity();
    Engine::Task<> consumed = Damage(entity);
    co_await consumed;
}

} // namespace DM
