/*
 * Sets up the service managers in Awake and passes each menu request to the shared GetMenu
 * template. Awake first settles which toolbox is the live one, then instantiates the managers one
 * after another into the private members that the accessors return. The menu getters differ only
 * in the reference, cache and pending task they hand over. LoadMenu reads input_, so a menu
 * requested before the input manager exists loads without a disable request.
 */
#include "kelmo/services/KelmoToolbox.h"

#include "engine/core/Debug.h"
#include "engine/core/PropertyAttribute.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/settings/SettingsController.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(KelmoToolbox, "Kelmo") {
    type.Field("inputManagerPrefab", &KelmoToolbox::inputManagerPrefab);
    type.Field("platformManagerPrefab", &KelmoToolbox::platformManagerPrefab);
    type.Field("settingsManagerPrefab", &KelmoToolbox::settingsManagerPrefab);
    type.Field("errorManagerPrefab", &KelmoToolbox::errorManagerPrefab);
    type.Field("alertMenuReference", &KelmoToolbox::alertMenuReference);
    type.Field("settingsMenuReference", &KelmoToolbox::settingsMenuReference);
    type.Field("pauseMenuReference", &KelmoToolbox::pauseMenuReference);
}

void KelmoToolbox::Awake() {
    // A duplicate returns here before it creates any manager, so the live toolbox's managers are
    // not doubled.
    if (I && I.get() != this) {
        Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    // Set before the first manager is instantiated, so code that runs during instantiation can
    // already find the toolbox.
    I = this;
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));

    // Each step stops the creation when its prefab is missing.
    if (!CreateManager(errorManagerPrefab, "errorManagerPrefab", ErrorManagerName, errorManager_)) return;
    if (!CreateManager(platformManagerPrefab, "platformManagerPrefab", PlatformManagerName, platform_)) return;
    if (!CreateManager(inputManagerPrefab, "inputManagerPrefab", InputManagerName, input_)) return;
    // Nothing follows that a missing prefab would have to stop, so the result is not checked.
    CreateManager(settingsManagerPrefab, "settingsManagerPrefab", SettingsManagerName, settings_);
}

template <class T>
bool KelmoToolbox::CreateManager(const Engine::Ref<T>& prefab, const char* field, const char* name,
                                 Engine::Ref<T>& made) {
    if (!prefab) {
        LogMissingPrefab(field, this);
        return false;
    }
    made = Engine::Object::Instantiate(prefab);
    // The return value reports only that a prefab was set: if the copy comes back empty, `made`
    // stays empty and the next manager is still created.
    if (made) made->gameObject()->name(name);
    return true;
}

void KelmoToolbox::LogMissingPrefab(const char* field, const Engine::Object* context) {
    Engine::Debug::LogError(Engine::String("KelmoToolbox: ") + field +
                                " is not set; it and the managers after it are not created.",
                            context);
}

Engine::Task<Engine::Ref<AlertMenuController>> KelmoToolbox::GetAlertMenu() {
    return GetMenu<AlertMenuController>(alertMenuReference, alertMenu, alertMenuLoad_);
}

Engine::Task<Engine::Ref<SettingsMenuController>> KelmoToolbox::GetSettingsMenu() {
    return GetMenu<SettingsMenuController>(settingsMenuReference, settingsMenu, settingsMenuLoad_);
}

Engine::Task<Engine::Ref<PauseMenuController>> KelmoToolbox::GetPauseMenu() {
    return GetMenu<PauseMenuController>(pauseMenuReference, pauseMenu, pauseMenuLoad_);
}

} // namespace Kelmo
