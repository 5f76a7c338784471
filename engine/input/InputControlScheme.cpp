/*
 * Decides whether devices satisfy a scheme's requirements. Both matchers hand each requirement's
 * path to InputControlPath::MatchesDevice, so only the device part of a path counts, and both
 * treat a requirement with an empty path as matching nothing. Neither changes the scheme or the
 * devices.
 */
#include "engine/input/InputControlScheme.h"

#include <algorithm>

#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"

namespace Engine {

ENGINE_DEFINE_TYPE(DeviceRequirement, "Engine") {
    type.Field("controlPath", &DeviceRequirement::m_ControlPath);
    type.Field("isOptional", &DeviceRequirement::m_IsOptional);
}

ENGINE_DEFINE_TYPE(InputControlScheme, "Engine") {
    type.Field("name", &InputControlScheme::m_Name);
    type.Field("bindingGroup", &InputControlScheme::m_BindingGroup);
    type.Field("deviceRequirements", &InputControlScheme::m_DeviceRequirements);
}

InputControlScheme::InputControlScheme(String name, std::vector<DeviceRequirement> requirements, String bindingGroup)
    : m_Name(std::move(name)), m_DeviceRequirements(std::move(requirements)) {
    // Reads m_Name rather than name, because the initializer list has already moved name away.
    m_BindingGroup = String::IsNullOrEmpty(bindingGroup) ? m_Name : std::move(bindingGroup);
}

bool InputControlScheme::SupportsDevice(const InputDevice& device) const {
    for (const auto& r : m_DeviceRequirements) {
        if (!String::IsNullOrEmpty(r.controlPath()) && InputControlPath::MatchesDevice(r.controlPath().view(), device)) return true;
    }
    return false;
}

InputControlScheme::MatchResult InputControlScheme::PickDevicesFrom(const std::vector<std::shared_ptr<InputDevice>>& devices,
                                                                    const std::shared_ptr<InputDevice>& favor) const {
    MatchResult result;
    // Starts true, so a scheme without requirements succeeds with no devices. A failed requirement
    // does not end the loop, so later ones still pick.
    result.isSuccessfulMatch = true;
    std::vector<std::shared_ptr<InputDevice>> order;
    // The favored device is tried even when devices does not contain it; the test below keeps it
    // from being listed twice.
    if (favor) order.push_back(favor);
    for (const auto& d : devices) {
        if (d && d != favor) order.push_back(d);
    }
    for (const auto& r : m_DeviceRequirements) {
        std::shared_ptr<InputDevice> picked;
        if (!String::IsNullOrEmpty(r.controlPath())) {
            for (const auto& d : order) {
                bool used = std::find(result.devices.begin(), result.devices.end(), d) != result.devices.end();
                if (!used && InputControlPath::MatchesDevice(r.controlPath().view(), *d)) {
                    picked = d;
                    break;
                }
            }
        }
        // A requirement without a pick leaves no gap, so indexes in result.devices can run behind
        // those of the requirements.
        if (picked) result.devices.push_back(picked);
        else if (!r.isOptional()) result.isSuccessfulMatch = false;
    }
    return result;
}

} // namespace Engine
