#pragma once
// Tutorial1Phase6: defense. At the first regrowth of popped scales (which
// waits for it) the defense row is revealed and the player is asked to read
// its tooltip; the ability and end-turn buttons are locked meanwhile.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/tutorials/TutorialTooltipPhase.h"

namespace DM {

class TutorialPrompt;
namespace Battle {
class Beast;
}

class Tutorial1Phase6 : public TutorialTooltipPhase {
    ENGINE_TYPE(Tutorial1Phase6, TutorialTooltipPhase)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> tooltipPrompt;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnPreRegrowParts();

private:
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
