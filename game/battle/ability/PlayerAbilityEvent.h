#pragma once
// PlayerAbilityEvent: the base of an ability's event components, each of
// which listens to one source and runs the effects on its own object. The
// owning PlayerAbility drives them: Initialize when it is equipped, Start and
// StopListeners when it is readied and unreadied, OnProjectileAdded and
// Removed as it registers projectiles, Cleanup at every ability end.
//
// Declared ahead here with those operations; the ability events complete it
// with the handler interfaces and the typed event base.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class PlayerAbility;
class Projectile;

class PlayerAbilityEvent : public Engine::MonoBehaviour {
    ENGINE_TYPE(PlayerAbilityEvent, MonoBehaviour)
public:
    // The owning ability.
    Engine::Ref<PlayerAbility> ability() const { return ability_; }

    virtual void Initialize(Engine::Ref<PlayerAbility> ability);
    virtual void Cleanup() {}
    virtual void StartListeners() {}
    virtual void StopListeners() {}
    virtual void OnProjectileAdded(Engine::Ref<Projectile>) {}
    virtual void OnProjectileRemoved(Engine::Ref<Projectile>) {}

protected:
    PlayerAbilityEvent() = default;

private:
    Engine::Ref<PlayerAbility> ability_;
};

} // namespace DM
