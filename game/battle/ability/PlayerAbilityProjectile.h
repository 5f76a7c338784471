#pragma once
// PlayerAbilityProjectile: how an ability spawns its projectiles and how they
// fly (a serializable record, one per ability).
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/CollisionValue.h"

namespace DM {

class Projectile;

// How many copies a spawn makes. Other values count as None.
enum class ProjectileRepeatMode : int32_t {
    None = 0,            // one
    Fixed = 1,           // repeatCount
    Actions = 2,         // the avatar's actions
    WeaponResource = 3,  // the ability's weapon resource
    Charge = 4,          // the avatar's charge / chargePerRepeat
};

// How the copies' directions spread. Other values count as Straight.
enum class ProjectileAngleShape : int32_t {
    Straight = 0,  // all along the aim
    Cone = 1,      // a fan centred on the aim, angleBetweenProjectiles apart
    Circle = 2,    // 360 degrees divided evenly
};

class PlayerAbilityProjectile {
    ENGINE_TYPE(PlayerAbilityProjectile, void)
public:
    PlayerAbilityProjectile() = default;

    Engine::Ref<Projectile> projectilePrefab;
    // Set: every spawned projectile is destroyed at unready. Clear: the ones
    // fired survive it.
    bool destroyAfterUse = true;
    ProjectileRepeatMode repeatMode = ProjectileRepeatMode::None;
    // Shown only for Fixed.
    int32_t repeatCount = 0;
    // Shown only for Charge; at least 1 when used.
    int32_t chargePerRepeat = 0;
    // Seconds added to the delay of each further copy (hidden for None).
    float delayPerRepeat = 0.0f;
    ProjectileAngleShape angleShape = ProjectileAngleShape::Straight;
    // Degrees; shown only for Cone.
    float angleBetweenProjectiles = 0.0f;

    // Area of Effect
    bool isAoe = false;
    // Lent to the projectiles (every copy shares this one record); shown only when isAoe.
    std::shared_ptr<AoeData> aoeData = std::make_shared<AoeData>();

    // Movement
    // Multiplies the projectile's speed by an amount.
    // ex. 0.5 is half speed, 2.0 is double speed
    float speedMultiplier = 1.0f;
    // How many seconds to wait before firing
    float shootDelay = 0.1f;
    // Clear: a projectile of the ability stops at its first impact.
    bool continuesAfterImpact = true;
    // Whether aiming adds collisionModifier to the aimed projectiles' collision.
    bool doesModifyCollision = false;
    // Shown only when doesModifyCollision.
    std::shared_ptr<CollisionModifier> collisionModifier = std::make_shared<CollisionModifier>();
};

} // namespace DM
