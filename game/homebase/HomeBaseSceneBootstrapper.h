#pragma once
// HomeBaseSceneBootstrapper: the entry of the home base scene. Unless the
// scene came from the loading scene (which keeps the saved offer), it rebuilds
// the free expeditions on offer; either way it turns newly available quests
// into expeditions; it autosaves only when it regenerated; then it shows the
// rooms, reports the scene set up and tells the dialogue manager the home base
// was entered. A failing step ends the entry (logged as an exception) with
// the scene not reported set up.
//
// Generation draws from the engine's generator in a fixed order: the beast
// entry, its species, the level offset, the pin colour, the pin, the location
// name. An expedition that finds no species, no free pin or no location name
// is not offered (the last two with a warning); the others are still made.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/SceneData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/LinearTable.h"
#include "game/homebase/HomeBaseMenuController.h"

namespace DM {

class HomeBaseSceneBootstrapper : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(HomeBaseSceneBootstrapper, Engine::MonoBehaviour)
public:
    // Appended to the location name, respectively the species' display name.
    static constexpr const char* DescriptionSuffix = ": a beast has been sighted nearby.";
    static constexpr const char* DisplayNameSuffix = " Hunt";
    // The pin colours, drawn uniformly in this order.
    static const std::array<Engine::Color, 6>& PinColors();

    HomeBaseSceneBootstrapper() = default;

    // Serialized (header "Home Base").
    Engine::Ref<HomeBaseMenuController> homeBaseMenu;
    // Serialized (header "Expeditions"): the beast level by the avatar's renown level.
    Engine::Ref<LinearTable> beastLevelTable;
    // The renown reward by beast level.
    Engine::Ref<LinearTable> renownRewardTable;

    // Starts the entry and returns at once.
    void OnReceivedData(std::shared_ptr<SceneData> data) override;
    // The entry itself.
    Engine::Task<> EnterScene(std::shared_ptr<SceneData> data);

    // Drops the free expeditions on offer (quest ones stay) and offers new
    // ones: a normal and then a harder one per open biome, one at its level
    // cap per beaten biome, passing over biomes that generate none.
    void GenerateAvailableExpeditions();
    // A new free expedition of the biome, or none. A level of -1 derives the
    // base level from the renown level (capped by the biome, plus 2 when
    // harder); another value is the base level.
    std::shared_ptr<ExpeditionData> GenerateExpedition(Engine::Ref<BiomeData> biome, bool harder, int32_t level);
    // A weighted beast entry offered at the avatar's renown level, then one of
    // its identities by weight; none when either draw finds nothing.
    Engine::Ref<BeastIdentity> SelectBeast(const Engine::Ref<BiomeData>& biome);
};

} // namespace DM
