/*
 * Waits on the entity of its beast part for an attack that carries an impact, then spawns an area
 * there whose overlap event deals the damage. StartEvents and StopEvents subscribe and unsubscribe
 * the same two handlers under the same redirect test. The modifier removes itself after the flash,
 * or without a burst when the entity dies.
 */
#include "game/battle/avatar/ExplosiveModifier.h"

#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ExplosiveModifier, "DM") {
    type.Field("damage", &ExplosiveModifier::damage);
    type.Field("aoePrefab", &ExplosiveModifier::aoePrefab);
}

namespace {
using AttackHandler = Entity::AttackEvent::AsyncHandler;
using DeathHandler = Entity::DeathEvent::AsyncHandler;
using OverlapHandler = AreaOfEffect::OverlapEvent::AsyncHandler;
}  // namespace

void ExplosiveModifier::StartEvents() {
    BaseBonusModifier::StartEvents();
    if (isRedirectEntity()) return;
    Engine::Ref<Entity> entity = beastPart->entity();
    entity->onAttacked->Add(AttackHandler(this, &ExplosiveModifier::OnAttacked));
    entity->onDie->Add(DeathHandler(this, &ExplosiveModifier::OnDied));
}

void ExplosiveModifier::StopEvents() {
    BaseBonusModifier::StopEvents();
    // The part may already be unset here, and a redirect entity was never subscribed to by
    // StartEvents.
    if (!beastPart || isRedirectEntity()) return;
    Engine::Ref<Entity> entity = beastPart->entity();
    entity->onAttacked->Remove(AttackHandler(this, &ExplosiveModifier::OnAttacked));
    entity->onDie->Remove(DeathHandler(this, &ExplosiveModifier::OnDied));
}

Engine::Task<> ExplosiveModifier::OnAttacked(std::shared_ptr<AttackRecord> attack) {
    // Without an impact there is no position or direction to place the area with.
    if (!attack || !attack->impact) co_return;
    if (!aoePrefab) throw Engine::NullReferenceException(name() + ": an explosive tile needs its area prefab.");
    std::shared_ptr<ImpactRecord> impact = attack->impact;
    Engine::Ref<AreaOfEffect> area = Engine::Object::Instantiate(aoePrefab);
    area->impact = impact;
    Engine::Transform* at = area->transform();
    // Keeps the area on the z = 0 plane: an impact at (3, 5) puts it at (3, 5, 0).
    at->position(Engine::Vector3(impact->pos.x, impact->pos.y, 0.0f));
    // Faces the way the projectile was travelling before it hit, not the way it leaves.
    at->up(Engine::Vector3(impact->preImpactDir.x, impact->preImpactDir.y, 0.0f));
    at->localScale(Engine::Vector3::one());
    // Has to precede FlashAndDie, or the overlaps it raises would deal no damage.
    area->onOverlapEnter->Add(OverlapHandler(this, &ExplosiveModifier::OnAoeOverlap));
    Engine::Task<> flashed = area->FlashAndDie();
    co_await flashed;
    // Comes after the awaited flash because the overlap handler runs on this object and reads its
    // damage.
    RemoveSelf();
}

Engine::Task<> ExplosiveModifier::OnAoeOverlap(std::shared_ptr<Engine::List<Engine::Ref<Entity>>> entities) {
    if (!entities) co_return;
    // A snapshot: damage may change who is inside.
    const std::vector<Engine::Ref<Entity>> targets = entities->ToArray();
    for (const Engine::Ref<Entity>& target : targets) {
        // No dealer is named, unlike in ExplosiveEssence. Each hit is awaited before the next
        // entity is damaged.
        Engine::Task<std::shared_ptr<DamageRecord>> dealt = target->Damage(damage, {}, nullptr, false, 0);
        co_await dealt;
    }
}

Engine::Task<> ExplosiveModifier::OnDied(std::shared_ptr<DeathRecord>) {
    RemoveSelf();
    return Engine::CompletedTask();
}

} // namespace DM
