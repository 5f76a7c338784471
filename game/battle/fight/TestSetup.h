#pragma once
// TestSetup: a developer panel for starting a fight when the battle scene is
// opened directly. It lists the test configurations by name with one button
// per opening, builds the hand-over records a real scene change would bring
// and starts the fight through the battle set-up. Entering the scene the
// normal way removes it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/IntroMode.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/SceneData.h"
#include "game/state/BattleConfig.h"

namespace DM::Battle {

class TestSetup : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(TestSetup, MonoBehaviour)
public:
    // The renown the test expedition rewards.
    static constexpr int32_t kRenownReward = 1000;

    TestSetup() = default;

    // Designer-set.
    Engine::Ref<BattleSetup> battleSetup;
    std::vector<Engine::Ref<BattleConfig>> configs;

    bool isShowing = true;
    // The configurations' names in name order; built on the first draw, then kept.
    std::shared_ptr<std::vector<Engine::String>> configNames;
    int32_t selectedIndex = 0;

    // Draws the panel while it is showing.
    void OnGUI();
    // Starts the fight with the selected configuration (fire-and-forget).
    void Execute(IntroMode mode);
    // Normal entry: the panel is not wanted.
    void OnReceivedData(std::shared_ptr<SceneData> data) override;

    // The configurations in name order (the order of the grid).
    std::vector<Engine::Ref<BattleConfig>> SortedConfigs() const;
    // The button label of an opening.
    static Engine::String Label(IntroMode mode);

private:
    Engine::Task<> Run(IntroMode mode);
};

} // namespace DM::Battle
