#pragma once
// Engine internals: the object model's state during play (scenes, the Start
// queue, the update list, pending destruction) and its transitions. Only the
// object model, the scene manager and the player loop include this.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"

namespace Engine {

class Object;
class GameObject;
class Component;
class MonoBehaviour;

struct SceneData {
    int32_t handle = 0;
    String name;
    int32_t buildIndex = -1;
    String key;
    std::vector<std::shared_ptr<GameObject>> roots;
    bool building = false;    // its builder runs: objects wait to wake together
    bool persistent = false;  // the scene of DontDestroyOnLoad objects
    bool unloaded = false;    // its objects are gone; it leaves the list after sceneUnloaded
};

struct Lifecycle {
    // --- play and scenes
    static bool playing() noexcept;
    static SceneData* FindScene(int32_t handle) noexcept;
    static SceneData* ActiveScene() noexcept;
    static SceneData& PersistentScene();
    static std::vector<SceneData*> LoadedScenes();  // load order, persistent excluded
    // Where GameObject::New puts objects: the scene being built, else the active one.
    static SceneData& CreationScene();
    static SceneData& AddScene(const String& name, int32_t buildIndex, const String& key);
    static void AddRoot(SceneData& scene, std::shared_ptr<GameObject> go);
    static void RemoveRoot(GameObject& go);
    static void SetSceneOfTree(GameObject& root, int32_t handle);
    static void SetActiveScene(SceneData* scene);

    // --- activity
    // Whether `go` should be active in the hierarchy now.
    static bool ShouldBeActive(const GameObject& go) noexcept;
    // Brings activeInHierarchy of `go`'s tree in line with ShouldBeActive,
    // running Awake/OnEnable or OnDisable.
    static void RefreshActivity(GameObject& go);
    // A component added to an active object wakes at once.
    static void WakeComponent(Component& c);
    static void SetEnabled(Component& c, bool value);
    // A behaviour became enabled and active: it starts in the next Start pass.
    static void QueueStart(MonoBehaviour& mb);
    // A behaviour is freed: it leaves the update list.
    static void ForgetBehaviour(MonoBehaviour& mb) noexcept;
    // Turns an inert tree (an asset copy) into scene objects of `scene`.
    static void MakeLive(GameObject& root, int32_t sceneHandle);

    // --- destruction
    static void ScheduleDestroy(Object& obj, float delay);
    static void DestroyImmediate(Object& obj);
    // Holds an object outside every scene until it is destroyed or play stops.
    static void KeepLoose(std::shared_ptr<Object> obj);
    // One destruction pass over `items`: OnDisable and OnDestroy for all, then
    // all read as null. With absorbPending, objects scheduled during the pass join it.
    static void DestroyPass(std::vector<std::shared_ptr<Object>> items, bool absorbPending);

    // --- frame steps
    static void BeginFrame();
    static void StartPass();
    static void UpdatePass();
    static void LateUpdatePass();
    static void EndOfFramePass();
    static void SceneOperations();
    static void EnqueueSceneOperation(std::shared_ptr<SceneOperation> op);
    // Builds and wakes a scene from its entry at once (first scene of play, loads).
    static SceneData& BuildScene(const SceneEntry& entry, bool makeActive);

    static void BeginPlay();
    static void StopPlay();

    // --- messages
    static void RaiseParentChanged(GameObject& root);
    static void RaiseChildrenChanged(GameObject& go);

private:
    static void AwakeAndEnable(Component& c);
    static void DisableIfEnabled(Component& c);
    static void ActivateTree(GameObject& root);
    static void DeactivateTree(GameObject& root);
    static bool Runs(const MonoBehaviour* mb) noexcept;
    static void RemoveFromUpdate(MonoBehaviour& mb) noexcept;
    static void MergeIncoming();
    static void CompactUpdateList();
    static void EmptyScenes(const std::vector<SceneData*>& scenes);
    static void RemoveScene(SceneData* sc);
    static void RunLoad(const std::shared_ptr<SceneOperation>& op);
    static void RunUnload(const std::shared_ptr<SceneOperation>& op);
};

} // namespace Engine
