#pragma once
// TestSetup: the region map's developer start. When the scene is opened
// without the scene transitioner, a button starts a region visit from the
// configured beast, biome, companions and weapons; an entry through the
// transitioner removes the component.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/Weapon.h"

namespace DM {
class RegionViewController;
class SceneData;
} // namespace DM

namespace DM::Expedition {

class TestSetup : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(TestSetup, Engine::MonoBehaviour)
public:
    static constexpr const char* ButtonCaption = "Start region";

    TestSetup() = default;

    Engine::Ref<RegionViewController> regionViewController;
    std::vector<Engine::Ref<CompanionData>> companions;
    std::vector<Engine::Ref<Weapon>> equipment;
    Engine::Ref<BeastIdentity> beastIdentity;
    int32_t beastLevel = 1;
    Engine::Ref<BiomeData> biomeData;

    void OnGUI();
    // A new game with the configured companions, weapons and biome, and a
    // region visit of a free expedition; then the component goes.
    void Execute();
    void OnReceivedData(std::shared_ptr<SceneData> data) override;
};

} // namespace DM::Expedition
