// SaveSystem: the component, the autosaves and the rolling autosave chain.
// The mapping of the game state into the records is in SaveSystemWriter.cpp.
#include "game/state/SaveSystem.h"

#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitioner.h"
#include "kelmo/save/KeSaveSystem.h"

namespace DM {

using Engine::String;
using Engine::Task;
using Kelmo::SaveSystem::KeSaveSystem;

ENGINE_DEFINE_TYPE(SaveSystem, "DM") {
    type.Field("transitionToLoadingSceneOnAwake", &SaveSystem::transitionToLoadingSceneOnAwake);
}

// An Engine::Ref tests false once its object has been destroyed, so this also replaces an instance
// that is gone. The object is made and registered on the spot, so a caller gets a usable component
// even in a scene that has none.
Engine::Ref<SaveSystem> SaveSystem::I() {
    if (!instance_) {
        Engine::Ref<Engine::GameObject> go = Engine::GameObject::New(ObjectName);
        // Its Awake registers it (and, with the switch off, starts nothing).
        Engine::Ref<SaveSystem> made = go->AddComponent<SaveSystem>();
        // Does nothing when Awake has already registered the component; otherwise the caller would
        // get an empty reference.
        if (!instance_) instance_ = made;
        Engine::Object::DontDestroyOnLoad(Engine::Ref<Engine::Object>(go));
    }
    return instance_;
}

// The first instance to wake wins. A later one destroys its whole game object, not just the
// component, and returns before it can start a second trip to the loading scene.
void SaveSystem::Awake() {
    if (instance_ && instance_.get() != this) {
        Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    instance_ = Engine::Ref<SaveSystem>(this);
    Engine::Object::DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));

    const SceneID current = SceneTransitioner::GetCurrentSceneID();
    // Without the test for the loading scene, an instance that wakes there would send the game to
    // the scene it is already in.
    if (current == SceneID::Loading || !transitionToLoadingSceneOnAwake) return;
    Engine::Ref<SceneTransitioner> transitioner = SceneTransitioner::I();
    if (!transitioner) {
        Engine::Debug::LogError("The save system cannot go to the loading scene: there is no scene transitioner.",
                                this);
        return;
    }
    // The loading scene goes on to the scene this one woke in.
    transitioner->TransitionToScene(SceneID::Loading, std::make_shared<SceneData>(current), true);
}

void SaveSystem::OnDestroy() {
    // A duplicate destroyed by Awake also ends up here. The comparison by raw pointer keeps it
    // from clearing the registration of the instance that stays.
    if (instance_.unchecked() == this) instance_.reset();
}

// ---------------------------------------------------------------------------
// Autosaves

Task<std::shared_ptr<DMSave>> SaveSystem::AutosaveBattle(std::shared_ptr<TrackingData> trackingData) {
    // SerializeBattleState throws for a missing record, which happens before Autosave is called,
    // so nothing has been written and lastSave is unchanged.
    auto save = std::make_shared<DMSave>();
    WriteGlobalGameDataToSave(save);
    save->state->scene = SceneID::Battle;
    save->state->battleState = SerializeBattleState(trackingData);
    Task<> writing = Autosave(save);
    co_await writing;
    co_return save;
}

Task<std::shared_ptr<DMSave>> SaveSystem::AutosaveHomeBase() { return AutosaveScene(SceneID::HomeBase); }

Task<std::shared_ptr<DMSave>> SaveSystem::AutosaveTracking() { return AutosaveScene(SceneID::RegionMap); }

// Shared by the scenes without a fight. For RegionMap no extra state is stored, because on loading
// LoadGameState takes the hand-over from the rebuilt selected expedition.
Task<std::shared_ptr<DMSave>> SaveSystem::AutosaveScene(SceneID scene) {
    auto save = std::make_shared<DMSave>();
    WriteGlobalGameDataToSave(save);
    save->state->scene = scene;
    save->state->battleState = nullptr;
    Task<> writing = Autosave(save);
    co_await writing;
    co_return save;
}

Task<> SaveSystem::Autosave(std::shared_ptr<DMSave> save) {
    Engine::Debug::Log("Autosaving the game.");
    if (!save) throw Engine::ArgumentNullException("An autosave needs a save. (Parameter 'save')");
    if (!save->metadata) throw Engine::NullReferenceException("The save to autosave has no metadata.");
    std::shared_ptr<DMSave> previous = lastSave;
    // The name travels down the chain: the first autosave is called "Autosave", while one that
    // follows a loaded save named "X" is called "X" as well.
    save->metadata->name = previous && previous->metadata ? previous->metadata->name : String(DefaultAutosaveName);
    // Stamped before the write, so the file on disk already carries its place in the chain.
    KeSaveSystem::UpdateSaveMetadata(save, previous);

    Task<> writing = KeSaveSystem::PersistSaveLocally(save);
    co_await writing;

    // Written: from here on the new save is the chain's head, whatever the
    // deletion does. A predecessor without an identifier (an authored save)
    // has no file to delete.
    if (previous && !previous->metadata->saveId.IsNull()) {
        // The failure is caught and kept as a value, so the coroutine runs on to the end and the
        // caller sees a successful autosave.
        std::exception_ptr deleteFailure;
        try {
            Task<> deleting = KeSaveSystem::DeleteLocalSave(previous);
            co_await deleting;
        } catch (...) {
            deleteFailure = std::current_exception();
        }
        if (deleteFailure) {
            Engine::Debug::LogWarning("The autosave could not delete the save it replaces ('" +
                                      previous->metadata->saveId + "'): " + Engine::DescribeException(deleteFailure));
        }
    }
    Engine::Debug::Log("Autosaved the game as '" + save->metadata->saveId + "'.");
    // Reached whether or not the deletion worked, so the next autosave follows the save that was
    // just written. An exception from the write skips this line.
    lastSave = save;
}

} // namespace DM
