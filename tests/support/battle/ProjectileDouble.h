#pragma once
// A projectile whose aim, stop and shot are recorded instead of flown. A shot
// marks its shooter (as a real shot does) and returns what `shootBehaviour`
// gives, or a completed task without one.
//
// Header-only (the type registers itself implicitly).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/ability/Projectile.h"

namespace Testing {

class ProjectileDouble : public DM::Projectile {
public:
    struct AimCall {
        Engine::Vector2 direction;
        int32_t stepsRemaining;
        Engine::Ref<DM::PlayerAbility> ability;
    };

    std::vector<AimCall> aims;
    int32_t stopAimingCalls = 0;
    int32_t shots = 0;
    float lastSpeedBoost = 0.0f;
    std::function<Engine::Task<>(ProjectileDouble&)> shootBehaviour;

    Engine::Task<> Aim(Engine::Vector2 direction, Engine::Ref<DM::PlayerAbility> ability) override {
        aims.push_back({direction, stepsRemaining, ability});
        return Engine::CompletedTask();
    }
    Engine::Task<> StopAiming() override {
        ++stopAimingCalls;
        return Engine::CompletedTask();
    }
    Engine::Task<> Shoot(Engine::Ref<DM::Entity> by, float speedBoost) override {
        shooter = by;
        ++shots;
        lastSpeedBoost = speedBoost;
        if (shootBehaviour) return shootBehaviour(*this);
        return Engine::CompletedTask();
    }
};

} // namespace Testing
