#pragma once
// KelmoToolbox: the root of the studio's persistent services. Placed in the
// first scene, it survives every scene change, creates the service managers
// from their prefabs (error controller, platform, input, settings, in that
// order; a missing prefab logs an error and stops the creation there) and
// hands out the shared menus, loading each through its asset reference on
// its first request and keeping it for the rest of the run.
//
// Menu access (GetMenu): a live cached menu comes back at once, in a finished
// task. Otherwise the prefab loads while the input service holds a disable
// request (withdrawn also when the load fails), then one copy is made under
// the toolbox and cached. Requests made while a load runs share it, so they
// get the same instance. A failed load caches nothing and the next request
// loads again; a cached menu that was destroyed is made again from the prefab
// already loaded. Loaded prefabs stay loaded for the run.
//
//     Engine::Ref<AlertMenuController> alert = co_await KelmoToolbox::I->GetAlertMenu();
#include <exception>

#include "engine/assets/Addressables.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/addressables/AssetReferenceComponent.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/AssetReferenceAlertMenu.h"
#include "kelmo/menus/AssetReferencePauseMenu.h"
#include "kelmo/menus/AssetReferenceSettingsMenu.h"

namespace Kelmo {

class ErrorController;
class PlatformController;
class SettingsController;

class KelmoToolbox : public AddressableMonoBehaviour {
    ENGINE_TYPE(KelmoToolbox, AddressableMonoBehaviour)
public:
    // The object names the managers get.
    static constexpr const char* ErrorManagerName = "ErrorManager";
    static constexpr const char* PlatformManagerName = "PlatformManager";
    static constexpr const char* InputManagerName = "InputManager";
    static constexpr const char* SettingsManagerName = "SettingsManager";

    // The live instance.
    static inline Engine::Ref<KelmoToolbox> I;

    KelmoToolbox() = default;

    // Serialized (header "Managers").
    Engine::Ref<KelmoInput> inputManagerPrefab;
    Engine::Ref<PlatformController> platformManagerPrefab;
    Engine::Ref<SettingsController> settingsManagerPrefab;
    Engine::Ref<ErrorController> errorManagerPrefab;
    // Serialized (header "Menus").
    AssetReferenceAlertMenu alertMenuReference;
    AssetReferenceSettingsMenu settingsMenuReference;
    AssetReferencePauseMenu pauseMenuReference;

    // The alert menu once loaded, else none.
    Engine::Ref<AlertMenuController> alertMenu;
    // The settings menu once loaded, else none.
    Engine::Ref<SettingsMenuController> settingsMenu;
    // The pause menu once loaded, else none.
    Engine::Ref<PauseMenuController> pauseMenu;

    // True exactly while a pause runs.
    static bool isPaused() noexcept { return PauseMenuController::isActive; }

    const Engine::Ref<KelmoInput>& input() const noexcept { return input_; }
    const Engine::Ref<PlatformController>& platform() const noexcept { return platform_; }
    const Engine::Ref<SettingsController>& settings() const noexcept { return settings_; }
    const Engine::Ref<ErrorController>& errorManager() const noexcept { return errorManager_; }

    Engine::Task<Engine::Ref<AlertMenuController>> GetAlertMenu();
    Engine::Task<Engine::Ref<SettingsMenuController>> GetSettingsMenu();
    Engine::Task<Engine::Ref<PauseMenuController>> GetPauseMenu();

    // The menu access shared by every menu: `reference`, `cache` and
    // `pending` are that menu's own members of this toolbox.
    template <class T>
    Engine::Task<Engine::Ref<T>> GetMenu(AssetReferenceComponent<T>& reference, Engine::Ref<T>& cache,
                                         Engine::Task<Engine::Ref<T>>& pending) {
        if (cache) return Engine::FromResult(Engine::Ref<T>(cache));
        if (pending && !pending.IsCompleted()) return pending;
        pending = LoadMenu<T>(&reference, &cache);
        return pending;
    }

protected:
    void Awake() override;

private:
    template <class T>
    Engine::Task<Engine::Ref<T>> LoadMenu(AssetReferenceComponent<T>* reference, Engine::Ref<T>* cache);
    // Copies `prefab` to the top level under a fixed name; false (with an
    // error logged) when there is no prefab.
    template <class T>
    bool CreateManager(const Engine::Ref<T>& prefab, const char* field, const char* name, Engine::Ref<T>& made);
    static void LogMissingPrefab(const char* field, const Engine::Object* context);

    Engine::Ref<KelmoInput> input_;
    Engine::Ref<PlatformController> platform_;
    Engine::Ref<SettingsController> settings_;
    Engine::Ref<ErrorController> errorManager_;
    Engine::Task<Engine::Ref<AlertMenuController>> alertMenuLoad_;
    Engine::Task<Engine::Ref<SettingsMenuController>> settingsMenuLoad_;
    Engine::Task<Engine::Ref<PauseMenuController>> pauseMenuLoad_;
};

template <class T>
Engine::Task<Engine::Ref<T>> KelmoToolbox::LoadMenu(AssetReferenceComponent<T>* reference, Engine::Ref<T>* cache) {
    Engine::Ref<KelmoInput> service = input_;
    if (service) service->AddDisableRequest();
    Engine::Ref<T> prefab;
    std::exception_ptr failure;
    try {
        if (reference->IsDone() && reference->OperationHandle().Status() == Engine::AsyncOperationStatus::Succeeded) {
            // Loaded by an earlier request whose menu has since been destroyed.
            Engine::Ref<Engine::Object> asset = reference->Asset();
            Engine::Ref<Engine::GameObject> go = asset.template As<Engine::GameObject>();
            if (go) prefab = go->template GetComponent<T>();
        } else {
            Engine::AsyncOperationHandle<T> loading = reference->LoadAssetAsync();
            prefab = co_await loading;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (service) service->RemoveDisableRequest();
    if (!failure && !prefab) {
        failure = std::make_exception_ptr(Engine::NullReferenceException(
            "The menu prefab '" + reference->RuntimeKey().str() + "' has no " + Engine::TypeOf<T>().Name().str() +
            " component."));
    }
    if (failure) {
        // Drop the failed load so that the next request loads afresh.
        if (reference->IsValid()) reference->ReleaseAsset();
        std::rethrow_exception(failure);
    }
    Engine::Ref<T> menu = Engine::Object::Instantiate(prefab, transform(), false);
    *cache = menu;
    co_return menu;
}

} // namespace Kelmo
