#pragma once
// Tutorial2Phase2: charging the special ability (the weapon's second). At
// each player turn start it asks to charge it, or to use it once the charge
// covers its cost; the prompt steps aside while the player points at the HUD,
// navigates a button group or has an ability selected, and goes once an
// ability starts. The end of a turn that began with the special affordable
// moves on.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/dialogue/TutorialPhase.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class Avatar;
class FightManager;
class PlayerAbility;
class TutorialPrompt;
class WeaponViewController;

class Tutorial2Phase2 : public TutorialPhase {
    ENGINE_TYPE(Tutorial2Phase2, void)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> chargePrompt;
    Engine::Ref<TutorialPrompt> specialPrompt;
    // The HUD's focus context, whose focused groups hide the prompt.
    Engine::String focusContext = Kelmo::ToggleButtonGroup::DefaultContext;
    // State.
    bool isPromptHidden = false;
    bool isPolling = false;
    Engine::Ref<TutorialPrompt> currentPrompt;
    bool isSpecialReady = false;

    void OnBegin() override;
    void OnEnd() override;

    // InvalidOperationException when the weapon has fewer than two abilities.
    Engine::Task<> OnTurnBegin();
    Engine::Task<> OnTurnEnd();
    Engine::Task<> OnAbilityStart(Engine::Ref<PlayerAbility> ability);
    // Once a frame while isPolling is set.
    Engine::Task<> PollSelectionChanges();

private:
    bool IsPromptBlocked() const;

    Engine::Ref<FightManager> fight_;
    Engine::Ref<Avatar> avatar_;
    Engine::Ref<WeaponViewController> weapon_;
};

} // namespace DM
