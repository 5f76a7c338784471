#pragma once
// Tutorial1Phase5: ending the turn by hand. The turn no longer ends by itself;
// once an ability has ended in the phase and the avatar has no actions left,
// the end-turn prompt shows and the end-turn button slides in. The end of the
// player's turn moves on.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Avatar;
class FightManager;
class PlayerAbility;
class TutorialPrompt;
class WeaponViewController;

class Tutorial1Phase5 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase5, void)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> endTurnPrompt;
    float buttonSlideDuration = 0.5f;
    // A tween ease (Engine::Ease); 6 is OutQuad.
    int32_t buttonSlideEase = 6;
    // State: an ability ended during the phase.
    bool hasAbilityEnded = false;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnPlayerTurnEnd();

private:
    Engine::Task<> Begin();

    Engine::Ref<FightManager> fight_;
    Engine::Ref<Avatar> avatar_;
    Engine::Ref<WeaponViewController> weapon_;
};

} // namespace DM
