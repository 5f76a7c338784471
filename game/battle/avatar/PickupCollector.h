#pragma once
// PickupCollector: on the avatar's object, collects every pickup within the
// avatar's pickup radius at each step of the avatar's movement (awaited by
// the step) and once more at every ability end (not awaited).
#include <array>
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/avatar/Pickup.h"

namespace DM {

class Avatar;
class MovePath;
class PlayerAbility;
class Projectile;

class PickupCollector : public Engine::MonoBehaviour {
    ENGINE_TYPE(PickupCollector, MonoBehaviour)
public:
    // The most colliders one pass sees.
    static constexpr int32_t kBufferSize = 10;

    PickupCollector() = default;

    // Raised with each pickup collected.
    Engine::Action<Engine::Ref<Pickup>> onPickupCollected;
    // Serialized: the layers of the pickups' colliders.
    Engine::LayerMask pickupLayers;
    // Found in Awake.
    Engine::Ref<Avatar> avatar;
    // Reused by every query.
    std::array<Engine::Ref<Engine::Collider2D>, kBufferSize> overlapResults;

    // The avatar's pickup-radius stat applied to its base radius, in steps.
    int32_t pickupRadius() const;
    // In world units.
    float worldRadius() const;

    // One collection pass around the collector, pickup by pickup.
    Engine::Task<> CollectPickups();

    Engine::Task<> OnProjectileStartMove(Engine::Ref<Projectile> projectile);
    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
    Engine::Task<> OnProjectileTakeStep(Engine::Ref<Projectile> projectile, int32_t stepsMoved,
                                        std::shared_ptr<MovePath> path);
    // Syncs the physics transforms, then starts one pass without awaiting it.
    Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Projectile> projectile_;
};

} // namespace DM
