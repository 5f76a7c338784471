#pragma once
// DealtDamageEvent: runs the effects on its object each time the ability
// reports dealt damage, while the ability is readied.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class ImpactRecord;

class DealtDamageEvent : public PlayerAbilityEventOf<IDealtDamage> {
    ENGINE_TYPE(DealtDamageEvent, PlayerAbilityEvent)
public:
    DealtDamageEvent() = default;

    void StartListeners() override;
    void StopListeners() override;

    Engine::Task<> OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);
};

} // namespace DM
