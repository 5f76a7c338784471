/*
 * Turns test calls such as Press, Move or BeginTouch into queued input events, so nothing changes
 * on a device until the next InputSystem::Update. Checks on the arguments run at the call, while
 * the writes run when the event is applied and build on the values of that moment. The overloads
 * taking a path look up one control through Find and then go the same way as the typed ones.
 */
#include "engine/input/InputTestHarness.h"

#include <algorithm>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace Engine {

namespace {

std::shared_ptr<InputDevice> DeviceOf(InputControl& control) {
    InputDevice* device = control.device();
    if (!device->added()) throw ArgumentException("Control '" + control.path() + "' belongs to a device that is not added.");
    return SharedFrom(device);
}

// Called while queuing, so a wrong target throws at the test's own call and not later inside the
// update.
void CheckWritable(const AxisControl& control) {
    if (!control.canWrite()) {
        throw InvalidOperationException("Control '" + control.path() + "' is read off other controls and cannot be set.");
    }
}

template <class F>
void Queue(InputControl& control, F&& apply) {
    auto device = DeviceOf(control);
    // The closure holds the shared device because apply captures only a raw pointer to a control
    // in its tree; without it the pointer could outlive the device.
    InputSystem::QueueEvent(device, [device, apply = std::forward<F>(apply)](InputDevice&) { apply(); });
}

// Find settles on one control before its type is checked, so a path whose chosen match has the
// wrong type throws even if another match would fit.
template <class T>
T& FindAs(std::string_view path, const char* kind) {
    InputControl& c = InputTestHarness::Find(path);
    auto* typed = dynamic_cast<T*>(&c);
    if (!typed) throw ArgumentException("Control '" + c.path() + "' matched by '" + String(path) + "' is not " + kind + ".");
    return *typed;
}

} // namespace

void InputTestHarness::Press(ButtonControl& button) { Set(button, 1.0f); }

void InputTestHarness::Release(ButtonControl& button) { Set(button, 0.0f); }

// Queues two events that the same update applies in turn, so the button ends at 0 but both
// transitions are seen.
void InputTestHarness::PressAndRelease(ButtonControl& button) {
    Press(button);
    Release(button);
}

void InputTestHarness::Set(AxisControl& control, float value) {
    CheckWritable(control);
    auto* target = &control;
    Queue(control, [target, value] { target->WriteValue(value); });
}

void InputTestHarness::Set(Vector2Control& control, Vector2 value) {
    CheckWritable(control.x());
    CheckWritable(control.y());
    auto* target = &control;
    Queue(control, [target, value] { target->WriteValue(value); });
}

void InputTestHarness::Move(Pointer& pointer, Vector2 position) {
    CheckWritable(pointer.position().x());
    CheckWritable(pointer.delta().x());
    auto* target = &pointer;
    Queue(pointer, [target, position] {
        // Measured when the event is applied, so moves queued together add up. From (10, 10),
        // moves to (15, 10) and (25, 10) give deltas of 5 and then 5 + 10 = 15 on x. The old
        // position must be read before it is overwritten.
        Vector2 moved = position - target->position().ReadValue();
        target->delta().WriteValue(target->delta().ReadValue() + moved);
        target->position().WriteValue(position);
    });
}

void InputTestHarness::Scroll(Mouse& mouse, Vector2 amount) {
    auto* target = &mouse;
    // Adds to what this update has scrolled so far: two scrolls of (0, 1) read as (0, 2).
    Queue(mouse, [target, amount] { target->scroll().WriteValue(target->scroll().ReadValue() + amount); });
}

void InputTestHarness::QueueTouch(Touchscreen& screen, int32_t touchId, TouchPhase phase, Vector2 position) {
    auto device = DeviceOf(screen);
    if (touchId <= 0) throw ArgumentOutOfRangeException("Touch ids start at 1 (got " + std::to_string(touchId) + ").");
    // Tracks touches as of the last queued event, not the last applied one, so a test can queue
    // begin, move and end in a row before any update runs.
    auto& queued = screen.queuedTouches_;
    bool known = std::find(queued.begin(), queued.end(), touchId) != queued.end();
    const std::string id = std::to_string(touchId);
    if (phase == TouchPhase::Began) {
        if (known) throw InvalidOperationException("Touch " + id + " is already in progress on " + screen.name() + ".");
        if (static_cast<int32_t>(queued.size()) >= Touchscreen::kTouchCount) {
            throw InvalidOperationException("All " + std::to_string(Touchscreen::kTouchCount) + " touches of " + screen.name() + " are in use.");
        }
        queued.push_back(touchId);
    } else {
        if (!known) throw InvalidOperationException("Touch " + id + " is not in progress on " + screen.name() + ".");
        // The id and its slot are free as soon as the end is queued, so a new touch with the same
        // id may begin in the same batch.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) std::erase(queued, touchId);
    }
    auto* target = &screen;
    InputSystem::QueueEvent(device, [device, target, touchId, phase, position](InputDevice&) {
        // currentTime is read inside the update, so the touch carries the time it is applied, not
        // the time it was queued.
        target->ApplyTouch(touchId, phase, position, InputSystem::currentTime());
    });
}

void InputTestHarness::BeginTouch(Touchscreen& screen, int32_t touchId, Vector2 position) {
    QueueTouch(screen, touchId, TouchPhase::Began, position);
}
void InputTestHarness::MoveTouch(Touchscreen& screen, int32_t touchId, Vector2 position) {
    QueueTouch(screen, touchId, TouchPhase::Moved, position);
}
void InputTestHarness::EndTouch(Touchscreen& screen, int32_t touchId, Vector2 position) {
    QueueTouch(screen, touchId, TouchPhase::Ended, position);
}
void InputTestHarness::CancelTouch(Touchscreen& screen, int32_t touchId, Vector2 position) {
    QueueTouch(screen, touchId, TouchPhase::Canceled, position);
}

InputControl& InputTestHarness::Find(std::string_view path) {
    auto found = InputControlPath::TryFindControls(path);
    std::erase_if(found, [](InputControl* c) { return c->valueType() == InputControlValueType::None; });
    if (found.empty()) throw ArgumentException("No control of the added devices matches '" + String(path) + "'.");
    // The current device of each candidate's layout wins over the others.
    for (InputControl* c : found) {
        // Each candidate is checked against the current device of its own most specific layout.
        // With two gamepads, "<Gamepad>/buttonSouth" finds the one added or changed last. Between
        // different layouts, such as a mouse and a pen under "<Pointer>", the order of the devices
        // decides.
        auto current = InputSystem::GetCurrent(c->device()->layout().view());
        if (current.get() == c->device()) return *c;
    }
    // Reached when no candidate's device is current, for example after the current gamepad was
    // removed and the remaining one has not been used since.
    return *found.front();
}

void InputTestHarness::Press(std::string_view path) { Press(FindAs<ButtonControl>(path, "a button")); }
void InputTestHarness::Release(std::string_view path) { Release(FindAs<ButtonControl>(path, "a button")); }
// Looks the path up once, so both events go to the same button.
void InputTestHarness::PressAndRelease(std::string_view path) { PressAndRelease(FindAs<ButtonControl>(path, "a button")); }
void InputTestHarness::Set(std::string_view path, float value) { Set(FindAs<AxisControl>(path, "an axis"), value); }
void InputTestHarness::Set(std::string_view path, Vector2 value) { Set(FindAs<Vector2Control>(path, "a Vector2 control"), value); }

} // namespace Engine
