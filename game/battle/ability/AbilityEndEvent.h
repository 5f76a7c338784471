#pragma once
// AbilityEndEvent: runs the effects on its object at the end of each use of the ability
// (the avatar's event), while the ability is readied. The conditions see the
// ability the avatar's event names.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class AbilityEndEvent : public PlayerAbilityEventOf<IAbilityEnd> {
    ENGINE_TYPE(AbilityEndEvent, PlayerAbilityEvent)
public:
    AbilityEndEvent() = default;

    void StartListeners() override;
    void StopListeners() override;

    Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> readied);
};

} // namespace DM
