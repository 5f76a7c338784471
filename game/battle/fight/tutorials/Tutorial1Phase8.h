#pragma once
// Tutorial1Phase8: a conversation inside the player's turn, after which the
// next phase begins, the turn may end by itself again and is ended at once.
#include "engine/async/Task.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Tutorial1Phase8 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase8, void)
public:
    // Serialized.
    AssetReferenceDialogueData conversation;

    void OnBegin() override;
    void OnEnd() override {}

private:
    Engine::Task<> Begin();
};

} // namespace DM
