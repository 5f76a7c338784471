/*
 * Carries a collected mote from the arena into the fight's tally. OnPickup stores the collector's
 * transform, turns the collider off and starts a coroutine that flies the mote over, plays the
 * vanishing tweens, adds to the count and destroys the object. The pickup task is already complete
 * when OnPickup returns, so whoever awaits it does not wait for the flight or the count.
 */
#include "game/battle/avatar/MotePickup.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(MotePickup, "DM") {
    type.Field("mote", &MotePickup::mote);
    type.Field("vanishDuration", &MotePickup::vanishDuration);
    type.Field("collectRadius", &MotePickup::collectRadius);
    type.Field("attractDuration", &MotePickup::attractDuration);
}

namespace {

Engine::Vector2 Flat(Engine::Vector3 v) { return Engine::Vector2(v.x, v.y); }

} // namespace

void MotePickup::Awake() {
    spriteRenderers = GetComponentsInChildren<Engine::SpriteRenderer>();
    for (const Engine::Ref<Engine::SpriteRenderer>& sprite : spriteRenderers) {
        // The sprite's own colour is saved before white overwrites it, because the half-second
        // tween needs it as its goal.
        const Engine::Color own = sprite->color();
        sprite->color(Engine::Color::white());
        Engine::DOColor(sprite, own, 0.5f);
    }
}

Engine::Task<> MotePickup::OnPickup(Engine::Ref<Entity> collector) {
    if (!collector) throw Engine::NullReferenceException("MotePickup.OnPickup needs a collector.");
    target = collector->transform();
    Engine::Ref<Engine::Collider2D> collider = GetComponent<Engine::Collider2D>();
    // With the collider off, overlap queries no longer find the mote during its flight.
    if (collider) collider->enabled(false);
    StartCoroutine(PickupCo());
    return Engine::CompletedTask();
}

Engine::Coroutine MotePickup::PickupCo() {
    const float start = Engine::Time::time();
    // Depth is left out of the distance. If the collector is destroyed the flight ends where it
    // is, and the mote still vanishes and counts.
    while (target && Engine::Vector2::Distance(Flat(transform()->position()), Flat(target->position())) > collectRadius) {
        const float t = std::min(1.0f, (Engine::Time::time() - start) / attractDuration);
        // Interpolates from the current position, not the starting one, so the steps compound.
        // With attractDuration 0.4, a frame at 0.1 seconds closes a quarter of the remaining gap,
        // and one at 0.4 seconds has t = 1 and lands on the collector.
        const Engine::Vector2 at = Engine::Vector2::Lerp(Flat(transform()->position()), Flat(target->position()), t);
        transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
        co_yield nullptr;
    }

    for (const Engine::Ref<Engine::SpriteRenderer>& sprite : spriteRenderers) {
        if (!sprite) continue;
        sprite->color(Engine::Color::white());
        Engine::DOFade(sprite, 0.0f, vanishDuration);
    }
    const Engine::Vector3 scale = transform()->localScale() * 1.5f;
    // Lasts as long as the fades, so waiting for this one tween covers them too.
    auto grow = Engine::DOScale(transform(), scale, vanishDuration);
    while (grow->IsActive()) co_yield nullptr;

    Engine::Ref<FightManager> fight = FightManager::I();
    if (fight) {
        if (!fight->collectedMotes()) fight->collectedMotes(std::make_shared<FightManager::MoteCounts>());
        FightManager::MoteCounts& counts = *fight->collectedMotes();
        // The first mote of a kind has no entry yet and starts at 1.
        const int32_t count = counts.ContainsKey(mote) ? counts.Get(mote) + 1 : 1;
        counts.Set(mote, count);
        Engine::Debug::Log(Engine::String("Collected a mote of kind " + std::to_string(static_cast<int32_t>(mote)) +
                                          "; " + std::to_string(count) + " of that kind so far."));
    }
    Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
