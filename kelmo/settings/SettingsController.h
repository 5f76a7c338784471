#pragma once
// SettingsController: the persistent holder of the settings root. One live
// instance (I); a later duplicate destroys its own object in Awake. The root
// is placed here by InitializeSettings; nothing is loaded or saved.
#include <memory>

#include "engine/core/Ref.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/settings/SettingsState.h"

namespace Kelmo {

class SettingsController : public AddressableMonoBehaviour {
    ENGINE_TYPE(SettingsController, AddressableMonoBehaviour)
public:
    // The live instance.
    static inline Engine::Ref<SettingsController> I;

    SettingsController() = default;

    // The settings root; empty until InitializeSettings stores one.
    const std::shared_ptr<SettingsState>& state() const noexcept { return state_; }
    void state(std::shared_ptr<SettingsState> value) { state_ = std::move(value); }

protected:
    void Awake() override;

private:
    std::shared_ptr<SettingsState> state_;
};

// Builds the default settings when it wakes and hands them to the live
// controller (which must already be awake; without one an error is logged).
class InitializeSettings : public Engine::MonoBehaviour {
    ENGINE_TYPE(InitializeSettings, Engine::MonoBehaviour)
public:
    InitializeSettings() = default;

protected:
    void Awake() override;
};

} // namespace Kelmo
