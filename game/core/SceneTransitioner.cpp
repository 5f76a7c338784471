/*
 * Runs scene changes as linked coroutines. TransitionToScene cancels the current request and
 * starts RunTransition with the earlier request's completion task and a new one of its own.
 * RunTransition waits for the first unless fast, runs the steps, then completes the second whether
 * they succeeded or failed. The steps end when the new scene calls MarkSceneAsSetUp or a newer
 * request cancels the token.
 */
#include "game/core/SceneTransitioner.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/text/Format.h"
#include "game/core/AssetManager.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/core/SceneTransitionException.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(SceneTransitioner, "DM") { type.Field("loadingOverlay", &SceneTransitioner::loadingOverlay); }

String ToString(SceneID scene) {
    switch (scene) {
        case SceneID::None: return "None";
        case SceneID::Loading: return "Loading";
        case SceneID::RegionMap: return "RegionMap";
        case SceneID::Battle: return "Battle";
        case SceneID::Scoring: return "Scoring";
        case SceneID::HomeBase: return "HomeBase";
        case SceneID::MainMenu: return "MainMenu";
    }
    return String(std::to_string(static_cast<int32_t>(scene)));
}

String SceneTransitioner::GetSceneName(SceneID scene) {
    switch (scene) {
        case SceneID::Loading: return "Scenes/Loading";
        case SceneID::RegionMap: return "Scenes/RegionMap";
        case SceneID::Battle: return "Scenes/Battle";
        // The scene behind Scoring is called Results, here and in GetActiveSceneName; the two
        // tables must agree for a loaded scene to be recognized.
        case SceneID::Scoring: return "Scenes/Results";
        case SceneID::HomeBase: return "Scenes/HomeBase";
        case SceneID::MainMenu: return "Scenes/MainMenu";
        default: return String();
    }
}

String SceneTransitioner::GetActiveSceneName(SceneID scene) {
    switch (scene) {
        case SceneID::Loading: return "Loading";
        case SceneID::RegionMap: return "RegionMap";
        case SceneID::Battle: return "Battle";
        case SceneID::Scoring: return "Results";
        case SceneID::HomeBase: return "HomeBase";
        case SceneID::MainMenu: return "MainMenu";
        default: return String();
    }
}

AssetGroup SceneTransitioner::GetAssetGroup(SceneID scene) {
    switch (scene) {
        case SceneID::RegionMap: return AssetGroup::RegionMap;
        case SceneID::Battle: return AssetGroup::Battle;
        case SceneID::Scoring: return AssetGroup::Scoring;
        case SceneID::HomeBase: return AssetGroup::HomeBase;
        // Loading and MainMenu land here, so leaving them unloads nothing.
        default: return AssetGroup::None;
    }
}

SceneID SceneTransitioner::GetCurrentSceneID() {
    const String active = SceneManager::GetActiveScene().name();
    for (SceneID scene : {SceneID::Battle, SceneID::RegionMap, SceneID::Scoring, SceneID::HomeBase, SceneID::Loading,
                          SceneID::MainMenu}) {
        if (active == GetActiveSceneName(scene)) return scene;
    }
    return SceneID::None;
}

void SceneTransitioner::Awake() {
    if (!instance_) {
        instance_ = Ref<SceneTransitioner>(this);
        // The single-mode load would otherwise destroy this component in the middle of its own
        // transition.
        Object::DontDestroyOnLoad(Ref<Object>(gameObject()));
    } else if (instance_.get() != this) {
        Object::DestroyImmediate(Ref<Object>(gameObject()));
    }
}

void SceneTransitioner::OnDestroy() {
    // A duplicate removed by Awake must not clear the registered instance.
    if (instance_.unchecked() == this) instance_.reset();
    if (transitionCancellation) {
        transitionCancellation->Dispose();
        transitionCancellation.reset();
    }
}

void SceneTransitioner::TransitionToScene(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast) {
    if (!sceneData) sceneData = std::make_shared<SceneData>();
    if (transitionCancellation) {
        // The running steps hold their own token and notice the cancellation at their next check,
        // not at once.
        transitionCancellation->Cancel();
        transitionCancellation->Dispose();
    }
    CancellationTokenSource source;
    transitionCancellation = source;
    // Read before latestRequest_ is replaced; otherwise the request would wait for its own end and
    // never start.
    Task<> previous = latestRequest_;
    auto finished = std::make_shared<TaskCompletionSource<>>();
    latestRequest_ = finished->GetTask();
    FireAndForget(RunTransition(scene, std::move(sceneData), fast, source.Token(), previous, finished));
}

Task<> SceneTransitioner::RunTransition(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast,
                                        CancellationToken token, Task<> previous,
                                        std::shared_ptr<TaskCompletionSource<>> finished) {
    std::exception_ptr failure;
    try {
        // The first request has no previous task. Waiting cannot rethrow an earlier failure,
        // because that task is only ever given a result.
        if (!fast && previous) {
            // The earlier request reports its own outcome; this one only waits for its end.
            co_await previous;
        }
        Task<> steps = ActuallyTransitionToScene(scene, sceneData, fast, token);
        currentTransition = steps;
        co_await steps;
    } catch (const SceneTransitionException& cancelled) {
        Logger::LogWarning(cancelled.Message(), LogFilter::Scene, this);
    } catch (...) {
        // Held back until finished is set: if A fails while B waits for it, B must still start.
        failure = std::current_exception();
    }
    finished->TrySetResult();
    if (failure) std::rethrow_exception(failure);
}

Task<> SceneTransitioner::ActuallyTransitionToScene(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast,
                                                    CancellationToken token) {
    const String key = GetSceneName(scene);
    // Checked before the overlay opens or assets are released, so a request for None leaves the
    // current scene untouched.
    if (key.IsNull())
        throw ArgumentOutOfRangeException(Format("Scene {0} cannot be loaded: it has no scene key.", DM::ToString(scene)));
    // Must be read before the load, which changes the active scene.
    const SceneID left = GetCurrentSceneID();
    Logger::Log(Format("Scene transition to {0} from {1}.", DM::ToString(scene), DM::ToString(left)), LogFilter::Scene, this);
    const float start = Time::time();

    // A transition cancelled at a checkpoint leaves the overlay open, so its successor finds it
    // open and goes straight on.
    if (!fast && !loadingOverlay->isOpen()) {
        Task<> open = loadingOverlay->Open();
        co_await open;
    }
    // Stopping here costs nothing: no asset has been released and the old scene is still active.
    if (token.IsCancellationRequested())
        throw SceneTransitionException(
            Format("The scene transition to {0} was cancelled by a newer one before loading began.", DM::ToString(scene)));

    const AssetGroup leftGroup = GetAssetGroup(left);
    if (leftGroup != AssetGroup::None) {
        const int32_t released = AssetManager::I()->Unload(leftGroup);
        Logger::Log(Format("Released {0} {1} of asset group {2} on the way to {3}.", released,
                           released == 1 ? "asset" : "assets", DM::ToString(leftGroup), DM::ToString(scene)),
                    LogFilter::Scene, this);
    }

    // The load does not take the token, so a cancellation during it is noticed only once the scene
    // has loaded.
    AsyncOperationHandle<SceneInstance> load = Addressables::LoadSceneAsync(key, LoadSceneMode::Single, true, 100);
    SceneInstance loaded = co_await load;
    if (token.IsCancellationRequested())
        throw SceneTransitionException(
            Format("The scene transition to {0} was cancelled by a newer one after its scene loaded.", DM::ToString(scene)));

    Scene newScene = loaded.Scene();
    SceneManager::SetActiveScene(newScene);
    const float loadEnd = Time::time();

    // Lowered before the hand-out because a receiver may report set up from within OnReceivedData;
    // lowering it afterwards would erase that report and leave the wait below hanging.
    isSceneSetUp = false;
    for (const Ref<GameObject>& root : newScene.GetRootGameObjects()) {
        if (!root) continue;
        for (const Ref<ISceneDataReceiver>& receiver : root->GetComponentsInChildren<ISceneDataReceiver>(true)) {
            // Receivers share one SceneData, so a change made by one is visible to those after it.
            if (receiver) receiver->OnReceivedData(sceneData);
        }
    }

    // The token ends the wait for a scene that never reports; a normal successor waits for this
    // transition and would otherwise be stuck behind it.
    WaitUntil setUp([this, token] { return isSceneSetUp || token.IsCancellationRequested(); });
    co_await setUp;

    if (isSceneSetUp) {
        // With start at 10.0, loadEnd at 12.5 and set-up at 13.0, this logs 2.50 and 0.50; the
        // load figure includes opening the overlay and unloading.
        Logger::Log(Format("Scene {0} is set up (loaded in {1:0.00} s, set up in {2:0.00} s).", DM::ToString(scene),
                           loadEnd - start, Time::time() - loadEnd),
                    LogFilter::Scene, this);
    } else {
        Logger::LogWarning(Format("Scene {0} was left before it reported itself set up.", DM::ToString(scene)), LogFilter::Scene,
                           this);
    }
}

Task<> SceneTransitioner::MarkSceneAsSetUp(bool closeOverlay) {
    // The flag starts out true, so a report made before any hand-out does nothing and leaves the
    // overlay alone.
    if (isSceneSetUp) co_return;
    // Set before the overlay closes, so the waiting transition can finish without the closing, and
    // a second call returns immediately.
    isSceneSetUp = true;
    if (closeOverlay && loadingOverlay && !loadingOverlay->isClosed() && !loadingOverlay->isClosing()) {
        Task<> close = loadingOverlay->Close();
        co_await close;
    }
}

} // namespace DM
