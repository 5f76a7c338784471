/*
 * Keeps a device's layout names and detects changes in its control tree. InputSystem has values
 * written first and then calls CommitChanges, which compares each valued control with the value it
 * last saw; the result decides whether actions are notified and, for events, whether the device
 * becomes current.
 */
#include "engine/input/InputDevice.h"

#include "engine/input/InputSystem.h"

namespace Engine {

InputDevice::InputDevice() : InputControl(this) { InputSystem::EnsureInstalled(); }

InputDevice::~InputDevice() = default;

void InputDevice::AddLayout(const char* layoutName) { layouts_.emplace_back(layoutName); }

bool InputDevice::IsLayout(std::string_view layoutName) const {
    if (Detail::InputNameEquals(layoutName, "InputDevice")) return true;
    for (const String& l : layouts_) {
        if (Detail::InputNameEquals(l.view(), layoutName)) return true;
    }
    return false;
}

void InputDevice::MakeCurrent() {
    if (added_) InputSystem::SetCurrent(*this);
}

// Only an applied event sets lastUpdate_; the per-frame rest step and ResetDevice leave it alone.
bool InputDevice::wasUpdatedThisFrame() const { return lastUpdate_ >= 0 && lastUpdate_ == InputSystem::updateCount(); }

void InputDevice::OnReset() {
    for (InputControl* c : allControls_) {
        auto* axis = dynamic_cast<AxisControl*>(c);
        if (axis && !axis->isDerived()) axis->WriteValue(0.0f);
    }
}

bool InputDevice::CommitChanges(uint64_t eventNumber, int64_t update) {
    bool changed = false;
    for (InputControl* c : allControls_) {
        if (c->valueType_ == InputControlValueType::None) continue;
        Vector2 v = c->ReadRawValue();
        if (v.x != c->lastValue_.x || v.y != c->lastValue_.y) {
            c->lastValue_ = v;
            c->changedInEvent_ = eventNumber;
            changed = true;
        }
    }
    // Runs for every button even when no value differs, and takes the update number, not the event
    // number.
    for (ButtonControl* b : buttons_) b->TrackPress(update);
    return changed;
}

} // namespace Engine
