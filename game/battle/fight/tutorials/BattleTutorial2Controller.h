#pragma once
// BattleTutorial2Controller: the second tutorial fight, about the special
// ability, the rampage counter and aggro, in three phases. The counter is
// held at the beast's aggro through phases 1 and 2 and runs down from phase
// 3; a loss asked of the empty counter is answered behind a black screen by
// refilling it (with a conversation the first time).
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/fight/tutorials/BattleTutorialController.h"
#include "game/battle/fight/tutorials/Tutorial2Phase1.h"
#include "game/battle/fight/tutorials/Tutorial2Phase2.h"
#include "game/battle/fight/tutorials/Tutorial2Phase3.h"
#include "game/data/DialogueData.h"

namespace DM {

class ResourceChangeRecord;

class BattleTutorial2Controller : public BattleTutorialController {
    ENGINE_TYPE(BattleTutorial2Controller, BattleTutorialController)
public:
    BattleTutorial2Controller() = default;

    // Serialized.
    AssetReferenceDialogueData rampageDialogue;
    std::shared_ptr<Tutorial2Phase1> phase1 = std::make_shared<Tutorial2Phase1>();
    std::shared_ptr<Tutorial2Phase2> phase2 = std::make_shared<Tutorial2Phase2>();
    std::shared_ptr<Tutorial2Phase3> phase3 = std::make_shared<Tutorial2Phase3>();
    // State: the rampage conversation has been started.
    bool hasPlayedRampageDialogue = false;

    // Builds the phases and subscribes to the fight; InvalidOperationException
    // outside a fight, NullReferenceException without a canvas.
    void Init() override;

    // Before phase 3, sets the counter back to the beast's aggro (started, not awaited).
    Engine::Task<> OnRampageLose(std::shared_ptr<ResourceChangeRecord> record);
    // Awaited by the rampage step: black out, refill, fade back, talk the first time.
    Engine::Task<> OnRampagePushedZero(std::shared_ptr<ResourceChangeRecord> record);

protected:
    void AddRampageHandlers(Resource& flee) override;
    void RemoveRampageHandlers(Resource& flee) override;

private:
    int32_t BeastAggro() const;
};

} // namespace DM
