#pragma once
// HammerAbilityView: the hammer's ability button, with one more view for the
// shown ability's Inertia.
#include "engine/core/Ref.h"
#include "game/battle/avatar/PlayerAbilityView.h"

namespace DM {

class HammerAbilityView : public PlayerAbilityView {
    ENGINE_TYPE(HammerAbilityView, PlayerAbilityView)
public:
    HammerAbilityView() = default;

    Engine::Ref<ResourceView> inertiaView;

    // The base binding, then the Inertia view follows a hammer ability's
    // Inertia (and lets go for any other ability).
    void SetAbility(Engine::Ref<PlayerAbility> ability) override;
};

} // namespace DM
