#pragma once
// LoadingSceneManager: the loading scene's controller, where the game gets its
// state. It reports the scene set up at once but leaves the loading overlay
// open, then, by `loadMode`, loads nothing, the newest local save or the
// authored save asset (the state of a new game), and goes on to the scene
// handed over to it, else the scene the save names, else `scene`, with the
// save's hand-over objects followed by the loading marker.
//
// The newest save is the one with the greatest date; among equal dates the
// later one in the folder listing. With no readable save the save asset is
// loaded. When saves exist but loading the newest fails, the failure is
// logged and the loading stops there: going on with a new game would let its
// first autosave delete the player's save.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/SceneID.h"
#include "game/state/DMSave.h"
#include "game/state/DMSaveAsset.h"
#include "game/state/SaveSystem.h"

namespace DM {

class LoadingSceneManager : public Engine::MonoBehaviour, public ISceneDataReceiver {
    ENGINE_TYPE(LoadingSceneManager, Engine::MonoBehaviour)
public:
    enum class LoadMode : int32_t {
        GoToSceneWithoutLoading = 0,
        LoadFromMostRecentSaveFile = 1,
        LoadFromUnitySaveAsset = 2,
    };

    using LoadResult = SaveSystem::LoadResult;

    LoadingSceneManager() = default;

    // The scene handed over by whoever changed to the loading scene; None when none.
    SceneID receivedScene = SceneID::None;
    // Serialized.
    LoadMode loadMode = LoadMode::LoadFromUnitySaveAsset;
    // Serialized: the scene to enter when neither the hand-over nor a save names one.
    SceneID scene = SceneID::HomeBase;
    // Serialized: the authored save of a new game.
    Engine::Ref<DMSaveAsset> saveAsset;

    // Takes the handed-over scene and reports the scene set up, keeping the overlay open.
    void OnReceivedData(std::shared_ptr<SceneData> data) override;

    // The newest local save loaded; the save asset when there is none, or
    // when reading the folder fails. Saves on disk whose newest cannot be
    // loaded fail the task (with the load's failure, after an error line).
    Engine::Task<LoadResult> LoadGameDataFromMostRecentSave();
    // The save asset's own record loaded in place; (None, no data) with a
    // warning when there is no save asset.
    Engine::Task<LoadResult> LoadGameDataFromSaveAsset();
    // SaveSystem::I()->Load(save).
    static Engine::Task<LoadResult> LoadGameDataFromSave(std::shared_ptr<DMSave> save);

protected:
    // Chooses, loads and leaves (fire-and-forget): a failure to load stops the
    // scene here, with no transition, and is logged.
    void Start() override;

private:
    Engine::Task<> LoadAndLeave();
    Engine::Task<> ReportSetUp();
    // The handed-over scene, else `loaded`, else `scene`.
    SceneID Target(SceneID loaded) const;
};

} // namespace DM
