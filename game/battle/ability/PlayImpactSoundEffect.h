#pragma once
// PlayImpactSoundEffect: plays the impact sound that fits the fight's weapon,
// the beast's element and the kind of tile the impact hit first. An impact
// that hit nothing is silent; a table without that sound logs a warning
// naming the three values and stays silent.
//
// The weapon is the one the fight runs (its weapon controller's weapons), not
// the saved selection, which a quest may override.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/WeaponType.h"

namespace DM {

class Entity;

class PlayImpactSoundEffect : public PlayerAbilityEffect,
                              public IProjectileImpact,
                              public IProjectilePierce,
                              public IProjectileAoeOverlap {
    ENGINE_TYPE(PlayImpactSoundEffect, PlayerAbilityEffect)
public:
    // Tile classes of the sound table.
    static constexpr int32_t kOtherTile = 0;
    static constexpr int32_t kCoreTile = 1;
    static constexpr int32_t kBarrierTile = 2;

    PlayImpactSoundEffect() = default;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectileAoeOverlap(Engine::Ref<Projectile> projectile,
                                          std::shared_ptr<ImpactRecord> impact) override;

    void Play(const std::shared_ptr<ImpactRecord>& impact);

    // Element numbers 2, 3 and 4 give classes 1, 2 and 3; every other number 0.
    static int32_t ElementClass(int32_t elementNumber);
    // 1 for a core, 2 for a barrier, 0 for anything else.
    static int32_t TileClass(const Engine::Ref<Entity>& hit);
    // The weapon type of the fight's weapon controller.
    static WeaponType FightWeaponType();
};

} // namespace DM
