#pragma once
// InputSystem: the devices, the event queue and the input update.
//
// Changes to devices are queued as events (InputTestHarness queues them from
// tests and from the runner's scripts) and applied once per frame at loop
// step 2, in the order they were queued. One input update:
//   1. the update counter advances (wasPressedThisFrame, `triggered` and the
//      touch phases refer to it);
//   2. per-frame values go back to rest (pointer deltas, scroll, touch
//      phases); enabled actions see these changes, InputState::onChange does not;
//   3. value actions enabled since the last update check their controls and
//      start at once when a bound control is already actuated;
//   4. each queued event is applied: the device's controls change, the device
//      becomes `current` when something changed, InputState::onChange is raised,
//      then every enabled action bound to a changed control runs its phases
//      (actions in the order they were enabled).
// Events queued while an update runs wait for the next one. Play stopping
// resets the system (no devices, no events, static callbacks cleared).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/String.h"
#include "engine/input/CallbackList.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"

namespace Engine {

class InputAction;

struct InputSettings {
    // A button counts as pressed at or above this value.
    float defaultButtonPressPoint = 0.5f;
    // A performed button action falls back to started below press point x this.
    float buttonReleaseThreshold = 0.75f;
    // A touch is a tap when it ends within this many seconds of its start...
    float defaultTapTime = 0.2f;
    // ...and within this many pixels of where it began.
    float tapRadius = 5.0f;
};

class InputSystem {
public:
    // The added devices, in the order they were added.
    static std::vector<std::shared_ptr<InputDevice>> devices();

    // Adds a new device of type T. An empty name takes the layout's name, with
    // a number appended when that name is taken ("Gamepad1"). The device
    // becomes current; onDeviceChange(Added) is raised.
    template <class T>
        requires std::is_base_of_v<InputDevice, T>
    static std::shared_ptr<T> AddDevice(const String& name = String()) {
        auto device = std::make_shared<T>();
        AddDeviceInstance(device, name);
        return device;
    }
    // Removes an added device: actions driven by it are canceled, it stops
    // being current, onDeviceChange(Removed) is raised. Its queued events are dropped.
    static void RemoveDevice(const std::shared_ptr<InputDevice>& device);
    static std::shared_ptr<InputDevice> GetDeviceById(int32_t deviceId);
    // The first added device with that name, else the first of that layout.
    static std::shared_ptr<InputDevice> GetDevice(std::string_view nameOrLayout);
    // Puts every control of the device back to rest at once (no event):
    // InputState::onChange with an invalid event pointer, then the actions,
    // then onDeviceChange(SoftReset).
    static void ResetDevice(const std::shared_ptr<InputDevice>& device);

    static inline CallbackList<std::shared_ptr<InputDevice>, InputDeviceChange> onDeviceChange;

    static InputSettings& settings();
    static int64_t updateCount() noexcept;
    // Real time of the current input update.
    static double currentTime() noexcept;

    // Queues a change of `device` for the next update (driver side).
    static void QueueEvent(const std::shared_ptr<InputDevice>& device, std::function<void(InputDevice&)> apply,
                           int32_t type = InputEvent::kStateEvent);
    static int32_t queuedEventCount() noexcept;

    // One input update (the player loop runs it at step 2; tests outside play
    // may call it directly). Not re-entrant.
    static void Update();
    // Back to nothing: devices dropped, events dropped, enabled actions disabled
    // without callbacks, settings to defaults, onDeviceChange, InputState::onChange
    // and enhanced touch cleared. Runs when play stops.
    static void Reset();

    // Device side: the current device of a layout (null when none).
    static std::shared_ptr<InputDevice> GetCurrent(std::string_view layout);
    // Bumped whenever bindings may resolve differently (devices, masks).
    static uint64_t configurationVersion() noexcept;
    // Registers the loop hooks (step 2, stop play); called by every entry point.
    static void EnsureInstalled();

private:
    friend class InputDevice;
    friend class InputAction;
    friend class InputActionAsset;

    static void AddDeviceInstance(const std::shared_ptr<InputDevice>& device, const String& name);
    static void SetCurrent(InputDevice& device);
    static void ActionEnabled(const std::shared_ptr<InputAction>& action);
    static void ActionDisabled(const InputAction& action);
    // Bindings may resolve differently: every enabled action re-resolves.
    static void ConfigurationChanged();
    static void NotifyActions(uint64_t eventNumber, double time);
};

} // namespace Engine
