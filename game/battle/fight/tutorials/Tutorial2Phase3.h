#pragma once
// Tutorial2Phase3: the rampage counter and aggro, the last phase. Two
// one-shot sequences, independent of each other: at the next player turn
// start a conversation, the counter's reveal and its tooltip; at the first
// core death a conversation, the aggro row's reveal, its tooltip and a closing
// conversation. Each locks the ability and end-turn buttons while it runs.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/tutorials/TutorialTooltipPhase.h"
#include "game/data/DialogueData.h"

namespace DM {

class BeastCore;
class FightManager;
class TutorialPrompt;
namespace Battle {
class Beast;
}

class Tutorial2Phase3 : public TutorialTooltipPhase {
    ENGINE_TYPE(Tutorial2Phase3, TutorialTooltipPhase)
public:
    static constexpr float kCoreDeathPause = 0.3f;

    // Serialized.
    AssetReferenceDialogueData turnStartConversation;
    AssetReferenceDialogueData coreDeathConversation;
    AssetReferenceDialogueData afterAggroConversation;
    float revealDuration = 0.5f;
    Engine::Ref<TutorialPrompt> counterPrompt;
    Engine::Ref<TutorialPrompt> aggroPrompt;

    void OnBegin() override;
    void OnEnd() override;

    Engine::Task<> OnTurnStart();
    Engine::Task<> OnCoreDie(Engine::Ref<BeastCore> core);
    // Every ability button's toggle and the end-turn button.
    void SetButtonsInteractable(bool interactable);

private:
    Engine::Ref<FightManager> fight_;
    Engine::Ref<Battle::Beast> beast_;
};

} // namespace DM
