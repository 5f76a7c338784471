#pragma once
// AbilityStartEvent: runs the effects on its object at the start of each use of the ability
// (the avatar's event), while the ability is readied. The conditions see the
// ability the avatar's event names.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbilityEvent.h"

namespace DM {

class AbilityStartEvent : public PlayerAbilityEventOf<IAbilityStart> {
    ENGINE_TYPE(AbilityStartEvent, PlayerAbilityEvent)
public:
    AbilityStartEvent() = default;

    void StartListeners() override;
    void StopListeners() override;

    Engine::Task<> OnAbilityStart(Engine::Ref<PlayerAbility> readied);
};

} // namespace DM
