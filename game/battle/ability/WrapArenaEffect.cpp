/*
 * Moves a projectile to the mirrored side of the arena after an impact near an edge. The handler
 * checks all it needs before changing anything, restores the direction, probes along it and then
 * writes the position.
 */
#include "game/battle/ability/WrapArenaEffect.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(WrapArenaEffect, "DM") {}

using Engine::Ref;
using Engine::Vector2;

Engine::Task<> WrapArenaEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                   std::shared_ptr<MovePath>) {
    if (!projectile) throw Engine::NullReferenceException(name() + ": the impact brought no projectile.");
    if (!impact) throw Engine::NullReferenceException(name() + ": the impact brought no record.");
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->arena) throw Engine::NullReferenceException(name() + ": there is no fight arena.");

    // Must precede the probe: the direction after a bounce would point back into the arena and
    // miss the edge.
    projectile->moveDir = impact->preImpactDir;
    const Engine::Vector3 at = projectile->transform()->position();
    Vector2 position(at.x, at.y);
    const Vector2 probe = position + projectile->moveDir * kProbeDistance;
    const Ref<Arena>& arena = fight->arena;
    // With the right edge at 1000, a shot at x 900 heading (1, 0) probes 1400 and moves to x -900.
    // Negating lands on the opposite side only for an arena centred on 0. The axes are tested
    // separately, so a shot into a corner can flip both.
    if (probe.x > arena->right() || probe.x < arena->left()) position.x = -position.x;
    if (probe.y > arena->top() || probe.y < arena->bottom()) position.y = -position.y;
    projectile->transform()->position(Engine::Vector3(position.x, position.y, 0.0f));
    co_return;
}

} // namespace DM
