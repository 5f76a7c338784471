#pragma once
// BattleTutorial1Controller: the first tutorial fight. Its ten phases reveal
// the fight screen one element at a time; every loss of the rampage counter
// is given back at once (the beast never rampages).
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/fight/tutorials/BattleTutorialController.h"
#include "game/battle/fight/tutorials/Tutorial1Phase1.h"
#include "game/battle/fight/tutorials/Tutorial1Phase10.h"
#include "game/battle/fight/tutorials/Tutorial1Phase2.h"
#include "game/battle/fight/tutorials/Tutorial1Phase3.h"
#include "game/battle/fight/tutorials/Tutorial1Phase4.h"
#include "game/battle/fight/tutorials/Tutorial1Phase5.h"
#include "game/battle/fight/tutorials/Tutorial1Phase6.h"
#include "game/battle/fight/tutorials/Tutorial1Phase7.h"
#include "game/battle/fight/tutorials/Tutorial1Phase8.h"
#include "game/battle/fight/tutorials/Tutorial1Phase9.h"

namespace DM {

class ResourceChangeRecord;

class BattleTutorial1Controller : public BattleTutorialController {
    ENGINE_TYPE(BattleTutorial1Controller, BattleTutorialController)
public:
    BattleTutorial1Controller() = default;

    // Serialized.
    std::shared_ptr<Tutorial1Phase1> phase1 = std::make_shared<Tutorial1Phase1>();
    std::shared_ptr<Tutorial1Phase2> phase2 = std::make_shared<Tutorial1Phase2>();
    std::shared_ptr<Tutorial1Phase3> phase3 = std::make_shared<Tutorial1Phase3>();
    std::shared_ptr<Tutorial1Phase4> phase4 = std::make_shared<Tutorial1Phase4>();
    std::shared_ptr<Tutorial1Phase5> phase5 = std::make_shared<Tutorial1Phase5>();
    std::shared_ptr<Tutorial1Phase6> phase6 = std::make_shared<Tutorial1Phase6>();
    std::shared_ptr<Tutorial1Phase7> phase7 = std::make_shared<Tutorial1Phase7>();
    std::shared_ptr<Tutorial1Phase8> phase8 = std::make_shared<Tutorial1Phase8>();
    std::shared_ptr<Tutorial1Phase9> phase9 = std::make_shared<Tutorial1Phase9>();
    std::shared_ptr<Tutorial1Phase10> phase10 = std::make_shared<Tutorial1Phase10>();

    // Builds the phases and subscribes to the fight; InvalidOperationException
    // outside a fight, NullReferenceException without a canvas.
    void Init() override;

    // Gives the lost points back (started, not awaited).
    Engine::Task<> OnRampageLose(std::shared_ptr<ResourceChangeRecord> record);

protected:
    void AddRampageHandlers(Resource& flee) override;
    void RemoveRampageHandlers(Resource& flee) override;
};

} // namespace DM
