#pragma once
// SceneManager: the scene registry, scene loading and the active scene.
//
// A registry entry is {the name the scene reports, an optional build index, an
// addressable key, a builder}. Loads complete at loop step 11 of a later frame:
// a single load first destroys every object of the loaded scenes except the
// persistent ones (DontDestroyOnLoad), then the builder makes the new scene's
// objects, which wake together once it returns; they get Start in the next
// frame's Start pass. Objects are created into the scene being built, else the
// active scene.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/String.h"

namespace Engine {

class GameObject;

// Values as the engine numbers them.
enum class LoadSceneMode { Single = 0, Additive = 1 };

struct SceneEntry {
    String name;
    int32_t buildIndex = -1;  // -1: none
    String key;               // the addressable key; may be empty
    // Makes the scene's objects (GameObject::New, Instantiate) in order.
    std::function<void(Scene)> builder;
};

// A scene load: its scene is valid once the load completed.
class SceneOperation : public AsyncOperation {
public:
    Scene scene() const noexcept { return scene_; }
    LoadSceneMode mode() const noexcept { return mode_; }
    const SceneEntry& entry() const noexcept { return entry_; }

private:
    friend class SceneManager;
    friend struct Lifecycle;
    SceneEntry entry_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    Scene scene_;
    int64_t dueFrame_ = 0;
    bool unload_ = false;
    int32_t unloadHandle_ = 0;
};

class SceneManager {
public:
    // Adds an entry, or replaces the entry of the same name. A build index or
    // key that another entry already uses is an ArgumentException.
    static void Register(SceneEntry entry);
    static void ClearRegistry();
    static const SceneEntry* FindEntry(const String& name);
    static const SceneEntry* FindEntry(int32_t buildIndex);
    static const SceneEntry* FindEntryByKey(const String& key);
    // Entries with a build index.
    static int32_t sceneCountInBuildSettings();

    // Loaded scenes, in load order (the persistent objects' scene is not counted).
    static int32_t sceneCount();
    static Scene GetSceneAt(int32_t index);
    static Scene GetActiveScene();
    // False when the scene is not loaded.
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const String& name);
    static Scene GetSceneByBuildIndex(int32_t buildIndex);
    // A new empty loaded scene, at once (not in the registry).
    static Scene CreateScene(const String& name);
    // Moves a root object to another loaded scene.
    static void MoveGameObjectToScene(const Ref<GameObject>& gameObject, Scene scene);

    // An unknown name or index logs an error and loads nothing (the async
    // forms then return null).
    static void LoadScene(const String& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int32_t buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const String& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneOperation> LoadSceneAsync(int32_t buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneOperation> LoadSceneAsync(const SceneEntry& entry, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and removes it at step 11 of a later frame.
    // Null (with an error logged) for a scene that is not loaded or the last one.
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(Scene scene);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(const String& name);
    static std::shared_ptr<SceneOperation> UnloadSceneAsync(int32_t buildIndex);

    // Raised (guarded) after a loaded scene's objects woke, before the
    // operation's completion handlers.
    static Action<Scene, LoadSceneMode> sceneLoaded;
    static Action<Scene> sceneUnloaded;
    static Action<Scene, Scene> activeSceneChanged;

private:
    friend struct Lifecycle;
    static std::shared_ptr<SceneOperation> Enqueue(std::shared_ptr<SceneOperation> op);
};

} // namespace Engine
