#pragma once
// SceneTransitioner: the one persistent component every scene change goes
// through. A transition opens the loading overlay (unless fast), unloads the
// asset group of the scene being left, loads the new scene in single mode
// through Addressables, hands the same SceneData to every ISceneDataReceiver
// of the new scene (inactive ones included, none awaited) and waits until the
// scene reports itself set up (MarkSceneAsSetUp) or the transition is
// cancelled.
//
// A newer request cancels the running transition. A normal request also waits
// for the latest earlier request to end, so normal transitions never overlap:
// rapid requests run one after another and the last one wins (the ones it
// cancelled stop at their first checkpoint). A fast request does not wait. A
// transition cancelled at a checkpoint ends with a SceneTransitionException,
// logged as a warning; any other failure is logged as an exception.
//
// I() is the component a scene placed; it is never made on demand.
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/AssetGroup.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"

namespace DM {

namespace Detail {
// The argument list of the explicit form (a SceneData and the fast flag).
template <class... A>
struct IsExplicitTransition : std::false_type {};
template <class A, class B>
struct IsExplicitTransition<A, B>
    : std::bool_constant<std::is_same_v<std::remove_cvref_t<A>, std::shared_ptr<SceneData>> &&
                         std::is_same_v<std::remove_cvref_t<B>, bool>> {};
} // namespace Detail

class SceneTransitioner : public Engine::MonoBehaviour {
    ENGINE_TYPE(SceneTransitioner, Engine::MonoBehaviour)
public:
    SceneTransitioner() = default;

    // The registered instance, or null before one has woken.
    static Engine::Ref<SceneTransitioner> I() { return instance_; }

    // Serialized.
    Engine::Ref<LoadingOverlayView> loadingOverlay;
    // False from the hand-out of a transition's data until the new scene reports itself set up.
    bool isSceneSetUp = true;
    // The cancellation of the most recent transition request.
    std::optional<Engine::CancellationTokenSource> transitionCancellation;
    // The most recent transition that has started its steps.
    Engine::Task<> currentTransition;

    // A normal transition with the given objects (any SceneData among them flattened).
    template <class... Args>
        requires(!Detail::IsExplicitTransition<Args...>::value)
    void TransitionToScene(SceneID scene, Args&&... data) {
        TransitionToScene(scene, std::make_shared<SceneData>(std::forward<Args>(data)...), false);
    }
    // A transition with the given data; `fast` skips the overlay and does not
    // wait for a running transition. Fire-and-forget.
    void TransitionToScene(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast);

    // The new scene's report that its entry work is done; only the first call
    // after the hand-out counts, and it closes the overlay when asked to.
    Engine::Task<> MarkSceneAsSetUp(bool closeOverlay);

    // The running steps of one transition (the fire-and-forget forms start it).
    Engine::Task<> ActuallyTransitionToScene(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast,
                                             Engine::CancellationToken token);

    // The identifier of the active scene, by its name (None when unknown).
    static SceneID GetCurrentSceneID();
    // The Addressables key of a scene; null for None and unknown values.
    static Engine::String GetSceneName(SceneID scene);
    // The name the engine reports for the scene when it is active; null for None and unknown values.
    static Engine::String GetActiveSceneName(SceneID scene);
    // The scene's asset group (None for scenes without one).
    static AssetGroup GetAssetGroup(SceneID scene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> RunTransition(SceneID scene, std::shared_ptr<SceneData> sceneData, bool fast,
                                 Engine::CancellationToken token, Engine::Task<> previous,
                                 std::shared_ptr<Engine::TaskCompletionSource<>> finished);

    // Ends when the latest request has ended (its steps, its wait and its log).
    Engine::Task<> latestRequest_;

    static inline Engine::Ref<SceneTransitioner> instance_;
};

} // namespace DM
