#pragma once
// InputDevice: a keyboard, mouse, pen, touchscreen or gamepad known to the
// input system. Devices are shared (std::shared_ptr) and made through
// InputSystem::AddDevice<T>; the device is the root of its control tree.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Shared.h"
#include "engine/input/InputControl.h"

namespace Engine {

// Values as the engine numbers them.
enum class InputDeviceChange : int32_t {
    Added = 0,
    Removed = 1,
    Disconnected = 2,
    Reconnected = 3,
    Enabled = 4,
    Disabled = 5,
    UsageChanged = 6,
    ConfigurationChanged = 7,
    SoftReset = 8,
    HardReset = 9,
};

class InputDevice : public InputControl, public Shared {
public:
    ~InputDevice() override;

    // Unique for the process (from 1); 0 until the device is added.
    int32_t deviceId() const noexcept { return deviceId_; }
    // True while the device is in InputSystem::devices.
    bool added() const noexcept { return added_; }
    // The most specific layout name ("Mouse"); IsLayout also accepts the
    // layouts it is built on ("Pointer").
    const String& layout() const { return layouts_.back(); }
    bool IsLayout(std::string_view layoutName) const;
    const std::vector<String>& layouts() const noexcept { return layouts_; }
    // The name of the device's class, as the runtime reports its type.
    virtual String typeName() const { return layout(); }

    // Every control below the device, depth first in declaration order.
    const std::vector<InputControl*>& allControls() const noexcept { return allControls_; }

    // Makes this the `current` device of each of its layouts.
    void MakeCurrent();
    // Time (real time, seconds) of the last event applied to the device.
    double lastUpdateTime() const noexcept { return lastUpdateTime_; }
    bool wasUpdatedThisFrame() const;

protected:
    InputDevice();
    // Each device class names its layout in its constructor, base classes first.
    void AddLayout(const char* layoutName);
    // Start of every input update, before events: per-frame values (deltas,
    // scroll) go back to rest.
    virtual void OnBeginUpdate() {}
    // InputSystem::ResetDevice: every writable control back to 0.
    virtual void OnReset();

private:
    friend class InputControl;
    friend class ButtonControl;
    friend class InputSystem;

    // Stamps every control whose value differs from the last check with
    // `eventNumber` and records button transitions; true when anything changed.
    bool CommitChanges(uint64_t eventNumber, int64_t update);

    std::vector<InputControl*> allControls_;
    std::vector<ButtonControl*> buttons_;
    std::vector<String> layouts_;
    int32_t deviceId_ = 0;
    bool added_ = false;
    double lastUpdateTime_ = 0.0;
    int64_t lastUpdate_ = -1;
};

} // namespace Engine
