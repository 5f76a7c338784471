/*
 * Gives pickups a common entry point for collection, which forwards to the subclass, and a tweened
 * flight to a landing spot.
 */
#include "game/battle/avatar/Pickup.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Shortcuts.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRereMath.h"

namespace DM {

ENGINE_DEFINE_TYPE(Pickup, "DM") { type.Field("moveDuration", &Pickup::moveDuration); }

Engine::Task<> Pickup::PickUp(Engine::Ref<Entity> collector) { return OnPickup(std::move(collector)); }

void Pickup::MoveTo(Engine::Vector2 destination) { Engine::FireAndForget(MoveToAsync(destination)); }

Engine::Task<> Pickup::MoveToAsync(Engine::Vector2 destination) {
    // Collectors find pickups by their colliders, so turning it off keeps this one from being
    // collected in mid-flight.
    Engine::Ref<Engine::Collider2D> collider = GetComponent<Engine::Collider2D>();
    if (collider) collider->enabled(false);
    const float duration = Kelmo::ZeRere::Range(moveDuration);
    auto tween = Engine::DOMove(transform(), Engine::Vector3(destination.x, destination.y, 0.0f), duration);
    tween->SetEase(Engine::Ease::OutQuart);
    Engine::Task<> moved = tween->AsyncWaitForCompletion();
    co_await moved;
    // Checked again because the pickup may have been destroyed while the tween was awaited.
    if (collider) collider->enabled(true);
}

} // namespace DM
