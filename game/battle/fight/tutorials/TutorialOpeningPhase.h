#pragma once
// TutorialOpeningPhase: the staged opening of a tutorial fight, its first
// phase. Begun by the fight-start event (ahead of the screen's own binding),
// it lets the tutorial set up the HUD and the beast (PrepareFight), parks the
// beast off screen, walks the avatar in, brings the beast back and starts the
// round loop; the first player turn start moves on.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class FightManager;
class FightViewController;
namespace Battle {
class Beast;
}

class TutorialOpeningPhase : public TutorialPhase {
    ENGINE_TYPE(TutorialOpeningPhase, void)
public:
    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnPlayerTurnStart();

protected:
    // Hides what the tutorial reveals later; runs before the beast is parked.
    virtual void PrepareFight(const Engine::Ref<FightViewController>& hud, const Engine::Ref<Battle::Beast>& beast) = 0;

private:
    Engine::Task<> Begin();

    Engine::Ref<FightManager> fight_;
};

} // namespace DM
