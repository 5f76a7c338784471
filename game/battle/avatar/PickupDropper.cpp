/*
 * Subscribes to the death event of the entity on the same object and, when it fires, calls
 * SpawnPickupsOnDeath, which derived droppers supply. The static methods form a chain: a count
 * range is drawn down to one number, that number becomes a loop, and each pass places one copy and
 * sends it flying. Position gives a derived dropper a flat origin to pass into that chain.
 */
#include "game/battle/avatar/PickupDropper.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/avatar/Pickup.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(PickupDropper, "DM") {}

using Handler = Entity::DeathEvent::AsyncHandler;

void PickupDropper::Awake() {
    entity = GetComponent<Entity>();
    // An object without an Entity is allowed: it never subscribes, and OnDestroy skips the removal
    // in the same way.
    if (entity) entity->onDie->Add(Handler(this, &PickupDropper::OnEntityDie));
}

void PickupDropper::OnDestroy() {
    if (entity) entity->onDie->Remove(Handler(this, &PickupDropper::OnEntityDie));
}

Engine::Task<> PickupDropper::OnEntityDie(std::shared_ptr<DeathRecord>) {
    SpawnPickupsOnDeath();
    return Engine::CompletedTask();
}

Engine::Vector2 PickupDropper::Position() const {
    const Engine::Vector3 at = transform()->position();
    return Engine::Vector2(at.x, at.y);
}

namespace {

void RequirePrefab(const Engine::Ref<Engine::GameObject>& prefab) {
    if (!prefab) throw Engine::ArgumentNullException("PickupDropper: there is no pickup prefab to spawn.");
}

} // namespace

void PickupDropper::SpawnPickups(const Engine::Ref<Engine::GameObject>& prefab, const Kelmo::IntRange& count,
                                 const Kelmo::FloatRange& rotation, const Kelmo::FloatRange& distance,
                                 Engine::Vector2 origin) {
    // The integer draw leaves out its upper bound, hence the + 1: a range of 1 to 3 calls Range(1,
    // 4) and can give 1, 2 or 3.
    const int32_t drawn = Engine::Random::Range(count.min, count.max + 1);
    SpawnPickups(prefab, drawn, rotation, distance, origin);
}

void PickupDropper::SpawnPickups(const Engine::Ref<Engine::GameObject>& prefab, int32_t count,
                                 const Kelmo::FloatRange& rotation, const Kelmo::FloatRange& distance,
                                 Engine::Vector2 origin) {
    // Checked before the loop as well as in SpawnPickup, so a missing prefab throws even when the
    // count is zero and the loop body never runs.
    RequirePrefab(prefab);
    for (int32_t i = 0; i < count; ++i) SpawnPickup(prefab, rotation, distance, origin);
}

void PickupDropper::SpawnPickup(const Engine::Ref<Engine::GameObject>& prefab, const Kelmo::FloatRange& rotation,
                                const Kelmo::FloatRange& distance, Engine::Vector2 origin) {
    RequirePrefab(prefab);
    // Normalizing leaves only the direction, so the distance flown is set by reach alone and not
    // by how far from the centre the random point fell.
    const Engine::Vector2 direction = Engine::Random::insideUnitCircle().normalized();
    const float reach = Kelmo::ZeRere::Range(distance);
    const Engine::Vector2 destination = origin + direction * reach;
    const float angle = Kelmo::ZeRere::Range(rotation);
    Engine::Ref<Engine::GameObject> copy = Engine::Object::Instantiate(
        prefab, Engine::Vector3(origin.x, origin.y, 0.0f), Engine::Quaternion::Euler(0.0f, 0.0f, angle));
    Engine::Ref<Pickup> pickup = copy->GetComponent<Pickup>();
    if (!pickup)
        throw Engine::NullReferenceException("PickupDropper: the spawned prefab " + prefab->name().str() +
                                             " has no Pickup.");
    pickup->MoveTo(destination);
}

} // namespace DM
