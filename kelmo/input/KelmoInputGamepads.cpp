// Gamepad tracking and its diagnostic log lines: which devices came and went
// between two calls, which gamepad is being followed, and the debug chord
// (hold the left shoulder, press the right one) that lists every gamepad.
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/text/Format.h"
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

using Engine::Format;
using Engine::Gamepad;
using Engine::InputDevice;
using Engine::String;

namespace {
constexpr const char* kPadInfo = "{0} ({1}, id {2})";
constexpr const char* kDevicesStart = "";
constexpr const char* kDevicesSeparator = "; ";
constexpr const char* kAddedStart = "";
constexpr const char* kAddedPrefix = " +";
constexpr const char* kRemovedPrefix = " -";
constexpr const char* kChangeSuffix = "";
constexpr const char* kDevicesChanged = "Input devices changed: {0} now [{1}] added:{2} removed:{3}";
constexpr const char* kPadLost = "Current gamepad lost: ";
constexpr const char* kPadFollowed = "Following gamepad: ";
constexpr const char* kAllGamepads = "Gamepads: [";
constexpr const char* kCurrentGamepad = "] current: ";
constexpr const char* kNoGamepad = "none";
// The same frame number fills slots 0 and 2, so it appears at both ends of a line and can be read
// from either side of a long device list.
constexpr const char* kAtFrame = "[frame {0}] {1} [frame {2}]";
} // namespace

String KelmoInput::DevicesStart() { return kDevicesStart; }
String KelmoInput::DevicesSeparator() { return kDevicesSeparator; }

// Compares the device list with the one from the preceding call, then keeps or replaces the
// followed gamepad and returns it, or null when there is none. With devices A and B last time and
// B and C now, C is logged as added and A as removed.
std::shared_ptr<InputDevice> KelmoInput::ManageCurrentPad() {
    std::vector<std::shared_ptr<InputDevice>> devices = Engine::InputSystem::devices();
    // The swap turns the last call's set into previousDevices. What lands in currentDevices is one
    // call older still, so it must be cleared before refilling.
    std::swap(currentDevices, previousDevices);
    currentDevices.Clear();
    addedDevices.Clear();
    removedDevices.Clear();
    for (const auto& device : devices) {
        currentDevices.Add(device);
        if (!previousDevices.Contains(device)) addedDevices.Add(device);
    }
    // Removals can be found only once the loop above has filled currentDevices.
    for (const auto& device : previousDevices) {
        if (!currentDevices.Contains(device)) removedDevices.Add(device);
    }

    if (addedDevices.Count() > 0 || removedDevices.Count() > 0) {
        String added = kAddedStart;
        for (const auto& device : addedDevices) added = added + kAddedPrefix + GetPlatformPadInfoString(device) + kChangeSuffix;
        String removed = kAddedStart;
        for (const auto& device : removedDevices)
            removed = removed + kRemovedPrefix + GetPlatformPadInfoString(device) + kChangeSuffix;
        DebugLogAtFrame(Format(kDevicesChanged, static_cast<int32_t>(devices.size()),
                               MultipleInputDevicesToString(devices), added, removed));
    }

    // A gamepad that is still connected is kept even if others have joined, so the followed one
    // does not jump between players' pads.
    if (currentPad) {
        if (currentPad->added()) {
            HandleLogAllGamepads();
            return currentPad;
        }
        // The message has to be built before the reset, because describing a null device throws.
        DebugLogAtFrame(kPadLost + GetPlatformPadInfoString(currentPad));
        currentPad.reset();
    }

    // Reached with no followed gamepad, including one lost just above, so a replacement is picked
    // within the same call.
    std::vector<std::shared_ptr<Gamepad>> pads = Gamepad::all();
    if (!pads.empty()) {
        DebugLogAtFrame(kPadFollowed + GetPlatformPadInfoString(pads.front()));
        currentPad = pads.front();
    }
    // Runs after the choice, so the listing names the newly followed gamepad as current.
    HandleLogAllGamepads();
    return currentPad;
}

void KelmoInput::HandleLogAllGamepads() {
    std::vector<std::shared_ptr<Gamepad>> pads = Gamepad::all();
    bool chord = false;
    for (const auto& pad : pads) {
        // A debug pad cannot trigger the chord, but it still appears in the listing, which prints
        // the unfiltered list.
        if (Switch_IsDebugPad(pad)) continue;
        // The right shoulder counts only in the frame it goes down, so holding both buttons logs
        // once, and pressing right before left logs nothing.
        if (pad->leftShoulder().isPressed() && pad->rightShoulder().wasPressedThisFrame()) {
            chord = true;
            break;
        }
    }
    if (!chord) return;
    String current = currentPad ? GetPlatformPadInfoString(currentPad) : String(kNoGamepad);
    DebugLogAtFrame(kAllGamepads + MultipleInputDevicesToString(pads) + kCurrentGamepad + current);
}

String KelmoInput::GetPlatformPadInfoString(const std::shared_ptr<InputDevice>& device) {
    if (!device) throw Engine::NullReferenceException();
    return Format(kPadInfo, device->name(), device->typeName(), device->deviceId());
}

void KelmoInput::DebugLogAtFrame(const String& message) {
    const int32_t frame = Engine::Time::frameCount();
    Engine::Debug::Log(Format(kAtFrame, frame, message, frame));
}

} // namespace Kelmo
