#pragma once
// Tutorial1Phase7: breaking a core. The turn ends only by hand from here; the
// aim prompt shows at each player turn start and goes at the next readied
// ability; the phase moves on when an ability ends after a core died.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Avatar;
class BeastCore;
class FightManager;
class PlayerAbility;
class TutorialPrompt;
namespace Battle {
class Beast;
}

class Tutorial1Phase7 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase7, void)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> aimPrompt;
    // State: a core died during the phase.
    bool hasCoreDied = false;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnPlayerTurnStart();
    Engine::Task<> OnAbilityReady(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnCoreDie(Engine::Ref<BeastCore> core);
    Engine::Task<> OnAbilityEnd(Engine::Ref<PlayerAbility> ability);

private:
    Engine::Ref<FightManager> fight_;
    Engine::Ref<Avatar> avatar_;
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
