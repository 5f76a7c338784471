#pragma once
// ShatterEffect: spreads one point of damage at a time from the tile a shot
// hit over its neighbourhood, nearest first, with a pause after each tile,
// until `tileCount` tiles took a point or none is left within reach. The
// search is lazy: a tile's neighbours are examined only after the tile's own
// point and pause, so the filter sees the beast as it is then. With
// `onlyScales` set the spread starts only from a scale and never passes
// through anything else; dead tiles always block it.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityHandlers.h"
#include "game/data/VariableReference.h"

namespace DM {

class Tile;

class ShatterEffect : public PlayerAbilityEffect, public IProjectileImpact, public IProjectilePierce {
    ENGINE_TYPE(ShatterEffect, PlayerAbilityEffect)
public:
    ShatterEffect() = default;

    // How many tiles one shatter damages at most, and how many adjacency steps it searches.
    std::shared_ptr<VariableReference> tileCount = std::make_shared<VariableReference>(6);
    // Engine seconds waited after each damaged tile.
    float delay = 0.1f;
    // If you want this to affect other tiles like cores, turn this off.
    bool onlyScales = true;
    // Played for each damaged tile.
    Engine::String shatterSound;

    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;
    Engine::Task<> OnProjectilePierce(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path) override;

    // Needs the fight's beast once a start tile is found.
    Engine::Task<> Damage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);
    // True leaves the tile out: not a scale while onlyScales is set, or no live entity.
    bool FilterNonScales(Engine::Ref<Tile> tile);
};

} // namespace DM
