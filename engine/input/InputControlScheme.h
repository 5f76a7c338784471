#pragma once
// InputControlScheme: a named set of device requirements ("<Keyboard>",
// "<Mouse>") and the binding group its bindings carry. A scheme is satisfied
// by a set of devices when each non-optional requirement matches one of them.
#include <memory>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class InputDevice;

class DeviceRequirement {
    ENGINE_TYPE(DeviceRequirement, void)
public:
    DeviceRequirement() = default;
    explicit DeviceRequirement(String controlPath, bool isOptional = false)
        : m_ControlPath(std::move(controlPath)), m_IsOptional(isOptional) {}

    const String& controlPath() const noexcept { return m_ControlPath; }
    void controlPath(const String& value) { m_ControlPath = value; }
    bool isOptional() const noexcept { return m_IsOptional; }
    void isOptional(bool value) { m_IsOptional = value; }

private:
    String m_ControlPath;
    bool m_IsOptional = false;
};

class InputControlScheme {
    ENGINE_TYPE(InputControlScheme, void)
public:
    using DeviceRequirement = Engine::DeviceRequirement;

    struct MatchResult {
        bool isSuccessfulMatch = false;
        // The device picked for each requirement that found one, in requirement order.
        std::vector<std::shared_ptr<InputDevice>> devices;
    };

    InputControlScheme() = default;
    // An empty binding group takes the scheme's name.
    InputControlScheme(String name, std::vector<DeviceRequirement> requirements, String bindingGroup = String());

    const String& name() const noexcept { return m_Name; }
    const String& bindingGroup() const noexcept { return m_BindingGroup; }
    const std::vector<DeviceRequirement>& deviceRequirements() const noexcept { return m_DeviceRequirements; }

    // Some requirement (optional ones included) matches the device.
    bool SupportsDevice(const InputDevice& device) const;
    // Picks one device per requirement from `devices`, `favor` first when it
    // fits (each device used once).
    MatchResult PickDevicesFrom(const std::vector<std::shared_ptr<InputDevice>>& devices,
                                const std::shared_ptr<InputDevice>& favor = nullptr) const;

private:
    String m_Name;
    String m_BindingGroup;
    std::vector<DeviceRequirement> m_DeviceRequirements;
};

} // namespace Engine
