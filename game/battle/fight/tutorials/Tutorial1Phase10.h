#pragma once
// Tutorial1Phase10: the last phase. A conversation, then a reminder that goes
// at the first readied ability or turn end; it lasts until the fight ends.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Avatar;
class FightManager;
class PlayerAbility;
class TutorialPrompt;

class Tutorial1Phase10 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase10, void)
public:
    // Serialized.
    Engine::Ref<TutorialPrompt> reminderPrompt;
    AssetReferenceDialogueData conversation;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnPlayerTurnEnd();
    Engine::Task<> OnAbilityReady(Engine::Ref<PlayerAbility> ability);

private:
    Engine::Task<> Begin();

    Engine::Ref<FightManager> fight_;
    Engine::Ref<Avatar> avatar_;
};

} // namespace DM
