/*
 * Holds the geometry and the hit entities of one projectile impact and answers questions about
 * them. Entities are added after construction through AddEntity, and the queries walk the list at
 * each call, so their answers can change as entities are added or destroyed.
 */
#include "game/battle/ability/ImpactRecord.h"

#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

// A bounce is derived: the direction changed and it was no grind. Going in at (1, 0) and out at
// (0, 1) is a bounce; an unchanged direction is not. The hit count is taken as given, not counted
// from the entities.
ImpactRecord::ImpactRecord(Engine::Ref<Projectile> projectile, Engine::Vector2 pos, Engine::Vector2 preImpactDir,
                           Engine::Vector2 postImpactDir, Engine::Vector2 normalDir, int32_t hitCount, bool isPierce,
                           bool isGrind, bool isAreaOfEffect)
    : projectile(std::move(projectile)),
      pos(pos),
      preImpactDir(preImpactDir),
      postImpactDir(postImpactDir),
      normalDir(normalDir),
      isBounce(!isGrind && !(preImpactDir == postImpactDir)),
      isPierce(isPierce),
      isGrind(isGrind),
      isAreaOfEffect(isAreaOfEffect),
      hitCount(hitCount) {}

// An entity destroyed since it was hit no longer counts.
bool ImpactRecord::didHitBeast() const {
    for (const auto& entity : hitEntities)
        if (entity && entity->isBeastComponent()) return true;
    return false;
}

bool ImpactRecord::canDoDamage() const {
    // One living breakable, core or scale is enough.
    for (const auto& entity : hitEntities)
        if (entity && (entity->isBeastBreakable() || entity->isBeastCore() || entity->isBeastScale())) return true;
    return false;
}

float ImpactRecord::normalAngle() const { return Kelmo::ZeRere2D::GetAngle(normalDir); }
float ImpactRecord::preImpactAngle() const { return Kelmo::ZeRere2D::GetAngle(preImpactDir); }
float ImpactRecord::postImpactAngle() const { return Kelmo::ZeRere2D::GetAngle(postImpactDir); }

void ImpactRecord::AddEntity(Engine::Ref<Entity> e) {
    // Null is dropped on entry, yet a stored entity can be destroyed later, so readers still test
    // each one.
    if (e) hitEntities.Add(std::move(e));
}

Engine::String ImpactRecord::ToString() const {
    Engine::String source = projectile ? projectile->name() : Engine::String("none");
    if (hitEntities.Count() == 0) return "Impact of " + source;
    // The text names just the first entity, or "none" if that one has been destroyed.
    const Engine::Ref<Entity>& first = hitEntities[0];
    Engine::String hit = first ? first->name() : Engine::String("none");
    return "Impact of " + source + " on " + hit;
}

} // namespace DM
