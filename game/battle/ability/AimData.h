#pragma once
// AimData: the predicted first leg of an aimed shot. The projectile owns one
// per aim, rewrites it on every Aim of that aim and drops it when the aim
// stops; the shot then takes its direction and its first-bounce direction.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace DM {

class AoeData;
class PlayerAbility;

class AimData {
public:
    AimData() = default;

    // The projectile's position when aimed.
    Engine::Vector2 startPos;
    // One unit off the surface of the predicted contact, or the end of the range.
    Engine::Vector2 endPos;
    // Unit length, after the projectile's angle offset.
    Engine::Vector2 direction;
    // The direction after the predicted contact (direction itself when none).
    Engine::Vector2 postDir;
    // The projectile's cast radius.
    float radius = 0.0f;
    // Show the leg after the contact (and fly it as predicted).
    bool showBounce = false;
    // The predicted contact is a grind.
    bool isGrind = false;
    // Range left after the contact; 0 when nothing is hit.
    float remainingDistance = 0.0f;
    std::shared_ptr<AoeData> aoeData;
    Engine::Ref<PlayerAbility> ability;

    // The start and end differ (the engine's approximate vector equality).
    bool hasMovement() const { return startPos != endPos; }
};

} // namespace DM
