/*
 * Keeps the list of loadable scenes and turns load and unload requests into queued operations.
 * Loads by name or build index look up an entry, copy it into a SceneOperation and pass that
 * through Enqueue to Lifecycle, which owns the scene data; unloads start from a live scene
 * instead. Creating a scene, moving a root object and changing the active scene go to Lifecycle
 * directly, without an operation. Unknown scenes are logged and give null, while bad arguments to
 * Register, GetSceneAt, CreateScene and MoveGameObjectToScene throw.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"

namespace Engine {

Action<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Action<Scene> SceneManager::sceneUnloaded;
Action<Scene, Scene> SceneManager::activeSceneChanged;

namespace {
// A function-local static is built on first use, so Register can also be called while other static
// objects are still being initialised.
std::vector<SceneEntry>& Registry() {
    static std::vector<SceneEntry> entries;
    return entries;
}
} // namespace

// All conflicts are checked before the list is touched, so a throwing call leaves the registry as
// it was. Adding or clearing entries can invalidate pointers that the Find functions returned
// earlier, because the entries live in a vector.
void SceneManager::Register(SceneEntry entry) {
    if (String::IsNullOrEmpty(entry.name)) throw ArgumentException("A scene entry needs a name.");
    auto& entries = Registry();
    for (const auto& e : entries) {
        // The entry of the same name is about to be replaced, so its index and key do not count as
        // taken; registering a scene again with its own build index 2 succeeds.
        if (e.name == entry.name) continue;
        if (entry.buildIndex >= 0 && e.buildIndex == entry.buildIndex) {
            throw ArgumentException("Build index " + std::to_string(entry.buildIndex) + " of scene '" + entry.name +
                                    "' is already used by scene '" + e.name + "'.");
        }
        if (!String::IsNullOrEmpty(entry.key) && e.key == entry.key) {
            throw ArgumentException("Key '" + entry.key + "' of scene '" + entry.name + "' is already used by scene '" +
                                    e.name + "'.");
        }
    }
    auto same = std::find_if(entries.begin(), entries.end(), [&](const SceneEntry& e) { return e.name == entry.name; });
    if (same != entries.end()) *same = std::move(entry);
    else entries.push_back(std::move(entry));
}

void SceneManager::ClearRegistry() { Registry().clear(); }

const SceneEntry* SceneManager::FindEntry(const String& name) {
    for (const auto& e : Registry()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

const SceneEntry* SceneManager::FindEntry(int32_t buildIndex) {
    // -1 marks an entry without an index; without this test, a search for -1 would return the
    // first such entry.
    if (buildIndex < 0) return nullptr;
    for (const auto& e : Registry()) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const SceneEntry* SceneManager::FindEntryByKey(const String& key) {
    // Keys are optional, so an empty one must not match the entries that have none.
    if (String::IsNullOrEmpty(key)) return nullptr;
    for (const auto& e : Registry()) {
        if (e.key == key) return &e;
    }
    return nullptr;
}

int32_t SceneManager::sceneCountInBuildSettings() {
    return static_cast<int32_t>(
        std::count_if(Registry().begin(), Registry().end(), [](const SceneEntry& e) { return e.buildIndex >= 0; }));
}

int32_t SceneManager::sceneCount() { return static_cast<int32_t>(Lifecycle::LoadedScenes().size()); }

Scene SceneManager::GetSceneAt(int32_t index) {
    auto scenes = Lifecycle::LoadedScenes();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // number. With two scenes loaded, 0 and 1 are valid.
    if (index < 0 || static_cast<std::size_t>(index) >= scenes.size()) {
        throw ArgumentException("Invalid scene index " + std::to_string(index) + ".");
    }
    return Scene(scenes[static_cast<std::size_t>(index)]->handle);
}

Scene SceneManager::GetActiveScene() {
    SceneData* sc = Lifecycle::ActiveScene();
    // Without an active scene the result carries handle 0 and so equals a default Scene.
    return Scene(sc ? sc->handle : 0);
}

bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* sc = Lifecycle::FindScene(scene.handle_);
    // The scene of the persistent objects and a scene whose builder has not finished cannot become
    // active, although both can be found by handle.
    if (!sc || sc->persistent || sc->building) return false;
    Lifecycle::SetActiveScene(sc);
    return true;
}

Scene SceneManager::GetSceneByName(const String& name) {
    for (SceneData* sc : Lifecycle::LoadedScenes()) {
        if (sc->name == name) return Scene(sc->handle);
    }
    return Scene();
}

Scene SceneManager::GetSceneByBuildIndex(int32_t buildIndex) {
    if (buildIndex < 0) return Scene();
    for (SceneData* sc : Lifecycle::LoadedScenes()) {
        if (sc->buildIndex == buildIndex) return Scene(sc->handle);
    }
    return Scene();
}

Scene SceneManager::CreateScene(const String& name) {
    if (!Lifecycle::playing()) throw InvalidOperationException("Scenes exist only while playing.");
    if (String::IsNullOrEmpty(name)) throw ArgumentException("A scene needs a name.");
    // Only loaded scenes are compared, so a name that is merely registered can still be used here.
    if (GetSceneByName(name).IsValid()) throw ArgumentException("A scene named '" + name + "' is already loaded.");
    // Build index -1 and an empty key mean the new scene can be found by name or handle, but not
    // by GetSceneByBuildIndex.
    return Scene(Lifecycle::AddScene(name, -1, "").handle);
}

void SceneManager::MoveGameObjectToScene(const Ref<GameObject>& gameObject, Scene scene) {
    GameObject* go = gameObject.get();
    if (!go) throw ArgumentException("The game object to move is null.");
    if (go->parent_) throw ArgumentException("Only root game objects can be moved to another scene.");
    if (go->inert_) throw ArgumentException("Asset trees belong to no scene.");
    SceneData* target = Lifecycle::FindScene(scene.handle_);
    if (!target || target->persistent) throw ArgumentException("The target scene is not loaded.");
    // Returning early keeps the object's place in the root order; removing and adding it again
    // could change that.
    if (target->handle == go->sceneHandle_) return;
    // This owning pointer keeps the object alive between RemoveRoot and AddRoot, while neither
    // scene lists it. Activity is refreshed last, once the object belongs to its new scene.
    auto self = SharedFrom(go);
    Lifecycle::RemoveRoot(*go);
    Lifecycle::AddRoot(*target, std::move(self));
    Lifecycle::RefreshActivity(*go);
}

// Drops the operation, so the caller cannot wait on it; an unknown name is only logged.
void SceneManager::LoadScene(const String& name, LoadSceneMode mode) { (void)LoadSceneAsync(name, mode); }

void SceneManager::LoadScene(int32_t buildIndex, LoadSceneMode mode) { (void)LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const String& name, LoadSceneMode mode) {
    const SceneEntry* entry = FindEntry(name);
    if (!entry) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the scene registry.");
        return nullptr;
    }
    return LoadSceneAsync(*entry, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int32_t buildIndex, LoadSceneMode mode) {
    const SceneEntry* entry = FindEntry(buildIndex);
    if (!entry) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded because it is not in the scene registry.");
        return nullptr;
    }
    return LoadSceneAsync(*entry, mode);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const SceneEntry& entry, LoadSceneMode mode) {
    if (!Lifecycle::playing()) throw InvalidOperationException("Scenes load only while playing.");
    auto op = std::make_shared<SceneOperation>();
    // The operation takes its own copy, builder included, so changing or clearing the registry
    // afterwards does not affect a queued load. The entry passed in need not be registered at all.
    op->entry_ = entry;
    op->mode_ = mode;
    return Enqueue(std::move(op));
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    SceneData* sc = Lifecycle::FindScene(scene.handle_);
    if (!sc || sc->persistent) {
        Debug::LogError("Cannot unload a scene that is not loaded.");
        return nullptr;
    }
    // The count is taken when the request is made, and a scene that is the only one loaded is
    // refused before an operation exists.
    if (Lifecycle::LoadedScenes().size() <= 1) {
        Debug::LogError("Unloading the last loaded scene '" + sc->name + "' is not supported.");
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->unload_ = true;
    op->unloadHandle_ = sc->handle;
    // Name, index and key are copied from the live scene, so entry() can still describe it after
    // its data is gone. The builder stays empty, as an unload does not run one.
    op->entry_.name = sc->name;
    op->entry_.buildIndex = sc->buildIndex;
    op->entry_.key = sc->key;
    return Enqueue(std::move(op));
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const String& name) {
    Scene scene = GetSceneByName(name);
    if (!scene.IsValid()) {
        Debug::LogError("Cannot unload scene '" + name + "': it is not loaded.");
        return nullptr;
    }
    return UnloadSceneAsync(scene);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(int32_t buildIndex) {
    Scene scene = GetSceneByBuildIndex(buildIndex);
    if (!scene.IsValid()) {
        Debug::LogError("Cannot unload the scene with build index " + std::to_string(buildIndex) + ": it is not loaded.");
        return nullptr;
    }
    return UnloadSceneAsync(scene);
}

std::shared_ptr<SceneOperation> SceneManager::Enqueue(std::shared_ptr<SceneOperation> op) {
    // Passed without std::move because the same pointer is returned to the caller.
    Lifecycle::EnqueueSceneOperation(op);
    return op;
}

} // namespace Engine
