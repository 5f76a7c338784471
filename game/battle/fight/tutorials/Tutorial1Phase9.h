#pragma once
// Tutorial1Phase9: strength. At the next player turn start (which waits for
// it) the strength row is revealed and the player is asked to read its
// tooltip; the ability and end-turn buttons are locked meanwhile.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/tutorials/TutorialTooltipPhase.h"

namespace DM {

class FightManager;
class TutorialPrompt;

class Tutorial1Phase9 : public TutorialTooltipPhase {
    ENGINE_TYPE(Tutorial1Phase9, TutorialTooltipPhase)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> tooltipPrompt;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnPlayerTurnStart();

private:
    Engine::Ref<FightManager> fight_;
};

} // namespace DM
