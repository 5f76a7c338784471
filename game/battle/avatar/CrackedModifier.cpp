/*
 * Adds bonus damage to each attack on the tile's entity and removes the modifier when that entity
 * dies. StartEvents draws the crack overlay and subscribes to the entity; StopEvents undoes the
 * subscriptions. A tile that redirects to another entity gets the overlay but no handlers.
 */
#include "game/battle/avatar/CrackedModifier.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/Resource.h"

namespace DM {

ENGINE_DEFINE_TYPE(CrackedModifier, "DM") {
    type.Field("bonusDamage", &CrackedModifier::bonusDamage);
    type.Field("meshGenerator", &CrackedModifier::meshGenerator);
}

namespace {
using AttackHandler = Entity::AttackEvent::AsyncHandler;
using DeathHandler = Entity::DeathEvent::AsyncHandler;
}  // namespace

void CrackedModifier::StartEvents() {
    SetupOverlay(meshGenerator);
    // Tested after the overlay is set up, so a redirecting tile still looks cracked although it
    // adds no damage itself.
    if (isRedirectEntity()) return;
    Engine::Ref<Entity> entity = beastPart->entity();
    entity->onAttacked->Add(AttackHandler(this, &CrackedModifier::OnAttacked));
    entity->onDie->Add(DeathHandler(this, &CrackedModifier::OnDied));
}

void CrackedModifier::StopEvents() {
    // The same redirect test as in StartEvents, so only handlers that were added are removed. The
    // part itself may be gone by now, and its entity cannot be reached then.
    if (!beastPart || isRedirectEntity()) return;
    Engine::Ref<Entity> entity = beastPart->entity();
    entity->onAttacked->Remove(AttackHandler(this, &CrackedModifier::OnAttacked));
    entity->onDie->Remove(DeathHandler(this, &CrackedModifier::OnDied));
}

Engine::Task<> CrackedModifier::OnAttacked(std::shared_ptr<AttackRecord> attack) {
    if (!attack || !attack->damage)
        return Engine::FromException(Engine::NullReferenceException(name() + ": an attack without its damage."));
    // Changes the damage held by the attack record itself, so later steps of the same attack see
    // it: 5 damage with a bonus of 2 becomes 7.
    Engine::FireAndForget(attack->damage->Gain(bonusDamage));
    Stamp(kStampText, Engine::Color::yellow());
    return Engine::CompletedTask();
}

Engine::Task<> CrackedModifier::OnDied(std::shared_ptr<DeathRecord>) {
    RemoveSelf();
    return Engine::CompletedTask();
}

} // namespace DM
