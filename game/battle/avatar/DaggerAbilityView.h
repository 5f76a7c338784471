#pragma once
// DaggerAbilityView: the dagger's ability button, which also shows the daggers
// in hand of an ability that counts them.
#include "engine/core/Ref.h"
#include "game/battle/avatar/PlayerAbilityView.h"

namespace Engine {
class GameObject;
}

namespace DM {

class DaggerAbilityView : public PlayerAbilityView {
    ENGINE_TYPE(DaggerAbilityView, PlayerAbilityView)
public:
    DaggerAbilityView() = default;

    // The object showing the count; active exactly for an ability that counts daggers.
    Engine::Ref<Engine::GameObject> countObject;
    Engine::Ref<ResourceView> countView;

    void SetAbility(Engine::Ref<PlayerAbility> ability) override;
};

} // namespace DM
