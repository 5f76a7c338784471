#include "kelmo/settings/SettingsController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "kelmo/settings/BaseSettings.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsController, "Kelmo") {}
ENGINE_DEFINE_TYPE(InitializeSettings, "Kelmo") {}

namespace {
constexpr const char* kNoController =
    "InitializeSettings woke before any settings controller: the default settings have nowhere to go.";
}

void SettingsController::Awake() {
    if (I) {
        Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    I = this;
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
}

void InitializeSettings::Awake() {
    auto settings = std::make_shared<BaseSettings>();
    settings->ResetToDefaults();
    if (!SettingsController::I) {
        Engine::Debug::LogError(kNoController, this);
        return;
    }
    // Replaces any root stored earlier, so a second InitializeSettings brings the defaults back.
    SettingsController::I->state(settings);
}

} // namespace Kelmo
