/*
 * Runs the loading scene through two fire-and-forget tasks: OnReceivedData stores the handed-over
 * scene and reports the set-up, while Start launches LoadAndLeave. That coroutine picks a loader
 * by loadMode; both loaders pass their record through LoadGameDataFromSave to SaveSystem and get
 * back a scene with its data. Target reads receivedScene only after the load, so a hand-over
 * counts only if it has arrived by then. An exception from a loader ends the coroutine before the
 * transition.
 */
#include "game/state/LoadingSceneManager.h"

#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/text/Format.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/save/KeSaveSystem.h"

namespace DM {

using Engine::Format;
using Engine::String;
using Engine::Task;
using Kelmo::SaveSystem::KeSaveSystem;

ENGINE_DEFINE_TYPE(LoadingSceneManager, "DM") {
    type.Field("loadMode", &LoadingSceneManager::loadMode);
    type.Field("scene", &LoadingSceneManager::scene);
    type.Field("saveAsset", &LoadingSceneManager::saveAsset);
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(
        type.info(), "scene", Kelmo::ShowIfEnumAttribute("loadMode", "GoToSceneWithoutLoading"));
    // The asset is shown for the save file mode too, because that mode falls back on it.
    Engine::MemberAttributes::Attach<Engine::AttributeTargets::Field>(
        type.info(), "saveAsset",
        Kelmo::ShowIfEnumAttribute("loadMode", "LoadFromUnitySaveAsset", "LoadFromMostRecentSaveFile"));
}

namespace {

// Tolerates a save without metadata, so that writing the log line cannot fail a load that has
// succeeded.
String SaveIdOf(const std::shared_ptr<DMSave>& save) {
    return save && save->metadata ? save->metadata->saveId : String();
}

} // namespace

void LoadingSceneManager::OnReceivedData(std::shared_ptr<SceneData> data) {
    receivedScene = data ? data->GetData<SceneID>() : SceneID::None;
    Engine::FireAndForget(ReportSetUp());
}

Task<> LoadingSceneManager::ReportSetUp() {
    // Set up at once, but the overlay stays until the next scene closes it.
    Task<> report = SceneTransitioner::I()->MarkSceneAsSetUp(false);
    co_await report;
}

void LoadingSceneManager::Start() { Engine::FireAndForget(LoadAndLeave()); }

// The first scene that isn't None wins. With nothing handed over and a save naming HomeBase the
// result is HomeBase; a handed-over scene would override that, though the save's state has still
// been loaded.
SceneID LoadingSceneManager::Target(SceneID loaded) const {
    if (receivedScene != SceneID::None) return receivedScene;
    if (loaded != SceneID::None) return loaded;
    return scene;
}

Task<> LoadingSceneManager::LoadAndLeave() {
    SceneID target = SceneID::None;
    std::shared_ptr<SceneData> data;
    if (loadMode == LoadMode::GoToSceneWithoutLoading) {
        Logger::Log("The loading scene goes on without loading a save.", LogFilter::Scene, this);
        target = Target(SceneID::None);
    } else if (loadMode == LoadMode::LoadFromMostRecentSaveFile) {
        Logger::Log("The loading scene loads the newest save.", LogFilter::Scene, this);
        Task<LoadResult> loading = LoadGameDataFromMostRecentSave();
        LoadResult loaded = co_await loading;
        target = Target(loaded.first);
        data = loaded.second;
    } else if (loadMode == LoadMode::LoadFromUnitySaveAsset) {
        Logger::Log("The loading scene loads the save asset.", LogFilter::Scene, this);
        Task<LoadResult> loading = LoadGameDataFromSaveAsset();
        LoadResult loaded = co_await loading;
        target = Target(loaded.first);
        data = loaded.second;
    } else {
        target = Target(SceneID::None);
    }

    // A load may return no data object, and the modes that load nothing never make one, but the
    // marker below needs a container.
    if (!data) data = std::make_shared<SceneData>();
    // The next scene was entered from here: it skips its entry autosave.
    auto marker = std::make_shared<SceneTransitionMetadata>();
    marker->fromLoadingScene = true;
    data->AddData(marker);
    SceneTransitioner::I()->TransitionToScene(target, data, false);
}

Task<LoadingSceneManager::LoadResult> LoadingSceneManager::LoadGameDataFromMostRecentSave() {
    // Tells the two kinds of failure apart after the try block: false means that no newest save
    // was obtained, true that one was read but could not be applied.
    bool savesFound = false;
    std::exception_ptr failure;
    try {
        // The greatest date; a later save in the listing wins a tie. Only the
        // newest file is read whole.
        Task<std::shared_ptr<DMSave>> finding = KeSaveSystem::GetNewestLocalSave<DMSave>();
        std::shared_ptr<DMSave> newest = co_await finding;
        if (newest) {
            // Must be set before the load starts, or a failure in it would be taken for a missing
            // save and lead to the new game.
            savesFound = true;
            Task<LoadResult> loading = LoadGameDataFromSave(newest);
            LoadResult result = co_await loading;
            Logger::Log(Format("Loaded the newest save '{0}'.", SaveIdOf(newest)), LogFilter::Scene, this);
            co_return result;
        }
        Logger::LogWarning("No save file was found: loading the save asset of a new game.", LogFilter::Scene, this);
        Task<LoadResult> fallback = LoadGameDataFromSaveAsset();
        LoadResult result = co_await fallback;
        co_return result;
    } catch (...) {
        // Only stored here, since C++ allows no co_await inside a catch handler and the fallback
        // below has to await.
        failure = std::current_exception();
    }

    if (savesFound) {
        // The player's saves stay as they are; a new game loaded now would
        // bury them under its first autosave.
        Logger::LogError(Format("The newest save could not be loaded, so nothing is loaded: {0}",
                                Engine::DescribeException(failure)),
                         LogFilter::Scene, this);
        std::rethrow_exception(failure);
    }
    Logger::LogError(Format("Loading the newest save failed: {0}", Engine::DescribeException(failure)), LogFilter::Scene,
                     this);
    Engine::Debug::LogException(failure, this);
    Task<LoadResult> fallback = LoadGameDataFromSaveAsset();
    LoadResult result = co_await fallback;
    co_return result;
}

Task<LoadingSceneManager::LoadResult> LoadingSceneManager::LoadGameDataFromSaveAsset() {
    if (saveAsset == nullptr) {
        Logger::LogWarning("The loading scene has no save asset: nothing is loaded.", LogFilter::Scene, this);
        co_return LoadResult(SceneID::None, nullptr);
    }
    // A local reference, so the log line after the await names the asset that was loaded even if
    // the field changes meanwhile.
    Engine::Ref<DMSaveAsset> asset = saveAsset;
    Task<LoadResult> loading = LoadGameDataFromSave(asset->save);
    LoadResult result = co_await loading;
    Logger::Log(Format("Loaded the save asset '{0}'.", asset->name()), LogFilter::Scene, this);
    co_return result;
}

// The save is taken by value: the coroutine keeps its own share of the record while it is
// suspended.
Task<LoadingSceneManager::LoadResult> LoadingSceneManager::LoadGameDataFromSave(std::shared_ptr<DMSave> save) {
    Engine::Ref<SaveSystem> system = SaveSystem::I();
    Task<LoadResult> loading = system->Load(save);
    LoadResult result = co_await loading;
    co_return result;
}

} // namespace DM
