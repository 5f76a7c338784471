/*
 * Strips the battle screen down to the health displays before the fight opens. The beast panel,
 * ability row and end-turn button hidden here are shown again by Tutorial1Phase2 and
 * Tutorial1Phase5 as the lesson reaches them.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase1.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase1, "DM") {}

void Tutorial1Phase1::PrepareFight(const Engine::Ref<FightViewController>& hud, const Engine::Ref<Battle::Beast>&) {
    // The health displays stay.
    TutorialHud::SetShown(hud->beastView.get(), false, "beastView");
    TutorialHud::HideSideViews();
    TutorialHud::SetShown(hud->blockDisplay.get(), false, "blockDisplay");
    TutorialHud::SetShown(hud->chargeDisplay.get(), false, "chargeDisplay");

    Engine::Ref<WeaponViewController> weapon = TutorialHud::Weapon();
    // Tests for an empty list first, since the row is reached through button 0 below.
    if (weapon->abilityViews.empty() || !weapon->abilityViews[0])
        throw Engine::InvalidOperationException("The tutorial needs the weapon controller's ability buttons.");
    TutorialHud::SetShown(weapon->endTurnButton.get(), false, "endTurnButton");
    // Hides the parent of button 0, not the buttons one by one; Tutorial1Phase2 shows the same
    // parent again.
    TutorialHud::SetShown(weapon->abilityViews[0]->transform()->parent(), false, "the ability row");
    TutorialHud::SetShown(weapon->consumablesView.get(), false, "consumablesView");
    weapon->SetHotkeysEnabled(false);
}

} // namespace DM
