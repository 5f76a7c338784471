#pragma once
// Tutorial2Phase1: the staged opening of the second tutorial fight. Hides
// the side views, the level and aggro rows and the consumables, disables the
// ability hotkeys for good and keeps the non-vital cores from dropping motes
// before the avatar walks in.
#include "game/battle/fight/tutorials/TutorialOpeningPhase.h"

namespace DM {

class Tutorial2Phase1 : public TutorialOpeningPhase {
    ENGINE_TYPE(Tutorial2Phase1, TutorialOpeningPhase)
protected:
    void PrepareFight(const Engine::Ref<FightViewController>& hud, const Engine::Ref<Battle::Beast>& beast) override;
};

} // namespace DM
