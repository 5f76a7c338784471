#pragma once
// Tutorial1Phase1: the staged opening of the first tutorial fight. Hides most
// of the HUD (the health displays stay) and the weapon row and disables the
// ability hotkeys for good before the avatar walks in.
#include "game/battle/fight/tutorials/TutorialOpeningPhase.h"

namespace DM {

class Tutorial1Phase1 : public TutorialOpeningPhase {
    ENGINE_TYPE(Tutorial1Phase1, TutorialOpeningPhase)
protected:
    void PrepareFight(const Engine::Ref<FightViewController>& hud, const Engine::Ref<Battle::Beast>& beast) override;
};

} // namespace DM
