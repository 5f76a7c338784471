#pragma once
// VigorStatus: during each ability, every target the ability damages takes
// one extra hit, unless that hit would kill it (health below 2).
#include <memory>

#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class ImpactRecord;
class PlayerAbility;
class Projectile;

class VigorStatus : public StatusEffect {
    ENGINE_TYPE(VigorStatus, StatusEffect)
public:
    VigorStatus() = default;

    void StartListeners() override;
    void StopListeners() override;
    Engine::Task<> OnAvatarAbilityStart(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability);
    // Nothing without an impact (damage from an area spawn carries none).
    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);
};

} // namespace DM
