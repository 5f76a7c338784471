#pragma once
// ExplosiveModifier: a bonus tile that bursts into an area of effect when a
// projectile's attack reaches it. The burst damages everything the area
// overlaps, one entity after another, then the modifier is gone. An attack
// without an impact (an area as it spawns, acid, another burst) does not
// set it off; an impact without damage only uses it up.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/BaseBonusModifier.h"

namespace DM {

class AreaOfEffect;
class AttackRecord;
class DeathRecord;
class Entity;

class ExplosiveModifier : public BaseBonusModifier {
    ENGINE_TYPE(ExplosiveModifier, BaseBonusModifier)
public:
    ExplosiveModifier() = default;

    // Serialized, in this order.
    int32_t damage = 1;
    Engine::Ref<AreaOfEffect> aoePrefab;

    void StartEvents() override;
    void StopEvents() override;

    Engine::Task<> OnAttacked(std::shared_ptr<AttackRecord> attack);
    Engine::Task<> OnAoeOverlap(std::shared_ptr<Engine::List<Engine::Ref<Entity>>> entities);
    Engine::Task<> OnDied(std::shared_ptr<DeathRecord> death);
};

} // namespace DM
