/*
 * Plays the companion's attack as one long coroutine. Execute shuffles the ring slots, then for
 * each slot plays the sound, waits, spawns an area and awaits its flash before moving on. Hits
 * arrive separately through the area's overlap event, where OnAoeOverlapEntities deals the damage
 * and spares vital beast cores. The after-images fade once the last area is done.
 */
#include "game/battle/avatar/NobleBattleCompanion.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector3.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileAfterImage.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/IDamageDealer.h"
#include "game/core/Resource.h"
#include "game/core/SoundController.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(NobleBattleCompanion, "DM") {
    type.Field("aoePrefab", &NobleBattleCompanion::aoePrefab);
    type.Field("aoeCount", &NobleBattleCompanion::aoeCount);
    type.Field("damage", &NobleBattleCompanion::damage);
    type.Field("hitSound", &NobleBattleCompanion::hitSound);
    type.Field("aoePreDelay", &NobleBattleCompanion::aoePreDelay);
    type.Field("aoePostDelay", &NobleBattleCompanion::aoePostDelay);
}

using Engine::Ref;
using Engine::Task;
using Engine::Vector2;

// For 4 slots and a size of (400, -200), Min picks -100 and the radius is -50. Slot 0 without
// jitter is then (0, -50), straight down, and slot 1 at 90 degrees is (-50, 0), to the left.
Vector2 NobleBattleCompanion::RingPoint(int32_t k, int32_t count, float jitter, Vector2 boundsSize) {
    const float slice = 360.0f / static_cast<float>(count);
    const float radius = 0.5f * Engine::Mathf::Min(0.5f * boundsSize.x, 0.5f * boundsSize.y);
    const float theta = (jitter + slice * static_cast<float>(k)) * Engine::Mathf::Deg2Rad;
    return Vector2(Engine::Mathf::Sin(theta), Engine::Mathf::Cos(theta)) * radius;
}

Task<> NobleBattleCompanion::Execute() {
    // Set before the arena check, so the companion counts as used even if that check throws.
    isUsed(true);
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->arena) throw Engine::NullReferenceException(name() + ": there is no fight arena.");
    const Engine::Rect bounds = fight->arena->bounds();
    // The ring reads the bounds' height as negative (top-left to bottom-right corners).
    const Vector2 size(bounds.width(), -bounds.height());

    Engine::List<int32_t> order;
    for (int32_t i = 0; i < aoeCount; ++i) order.Add(i);
    // Shuffling the indices instead of drawing random slots makes each slot come up exactly once.
    Kelmo::ZeRere::Shuffle(order);

    for (int32_t k : order) {
        const float slice = 360.0f / static_cast<float>(aoeCount);
        // With 5 areas a slice is 72 degrees and the jitter at most 14.4 either way, so
        // neighbouring slots stay at least 43.2 degrees apart.
        const float jitter = Engine::Random::Range(-kJitter * slice, kJitter * slice);
        const Vector2 point = RingPoint(k, aoeCount, jitter, size);
        SoundController::I().PlayOneShot(hitSound);
        Engine::WaitForSeconds before(aoePreDelay);
        co_await before;
        if (!aoePrefab) throw Engine::NullReferenceException(name() + ": no area prefab is set.");
        Ref<AreaOfEffect> area = Engine::Object::Instantiate(aoePrefab, Engine::Vector3(point.x, point.y, 0.0f),
                                                             Engine::Quaternion::identity());
        // Subscribed before the flash starts, so overlaps raised during it reach the handler.
        area->onOverlapEnter->Add(
            AreaOfEffect::OverlapEvent::AsyncHandler(this, &NobleBattleCompanion::OnAoeOverlapEntities));
        Task<> flashed = area->FlashAndDie();
        co_await flashed;
        Engine::WaitForSeconds after(aoePostDelay);
        co_await after;
    }
    TileAfterImage::FadeAllAfterImages();
    Engine::WaitForSeconds end(kEndWait);
    co_await end;
}

Task<> NobleBattleCompanion::OnAoeOverlapEntities(std::shared_ptr<Engine::List<Ref<Entity>>> entities) {
    if (!entities) co_return;
    Ref<FightManager> fight = FightManager::I();
    Ref<Battle::Beast> beast = fight ? fight->beast() : Ref<Battle::Beast>();
    // A copy, because the loop suspends at each hit and the shared list could change in the
    // meantime.
    const Engine::List<Ref<Entity>> inside = *entities;
    for (const Ref<Entity>& entity : inside) {
        if (!entity) continue;  // destroyed by an earlier hit
        int32_t hit = damage;
        if (entity->isBeastCore() && beast && beast->vitalEntities().Contains(entity)) {
            const int32_t health = entity->health()->amount();
            // With damage 4, a vital core at 3 health takes 2 and one at exactly 4 takes 3, both
            // ending at 1. A core already at 1 is hit for 0, and one at 10 takes the full 4.
            if (health <= damage) hit = health - 1;
        }
        Task<std::shared_ptr<DamageRecord>> dealt = entity->Damage(hit, Ref<IDamageDealer>(), nullptr, false, 0);
        co_await dealt;
    }
}

} // namespace DM
