#pragma once
// ConsumeBlockEffect: removes block from the avatar's own entity (an amount,
// or all of it) on an impact, a pierce or the ability's start. Despite the
// operation's name it deals no damage. The loss is started, not awaited.
#include <cstdint>

#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"

namespace DM {

class ConsumeBlockEffect : public PlayerAbilityEffect,
                           public IProjectileImpact,
                           public IProjectilePierce,
                           public IAbilityStart {
    ENGINE_TYPE(ConsumeBlockEffect, PlayerAbilityEffect)
public:
    ConsumeBlockEffect() = default;

    // Serialized.
    bool consumeAll = false;
    // Used unless consumeAll.
    int32_t amount = 1;

    Engine::Task<> Damage(Engine::Ref<Entity> entity);

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnAbilityStart() override;

private:
    Engine::Ref<Entity> AvatarEntity() const;
};

} // namespace DM
