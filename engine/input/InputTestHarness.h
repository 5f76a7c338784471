#pragma once
// InputTestHarness: drives devices as a person would, for tests and for the
// runner's input scripts. Every call queues one event; events apply in order
// at the next input update (loop step 2 of the next frame, or
// InputTestHarness::Update outside the loop), so a press queued between two
// frames is seen by the frame after it, and a press and release queued
// together show the press and the release within that one frame.
//
// Misuse is reported at the call: a control of a device that is not added,
// a control read off others (a stick's up, a touchscreen's position, anyKey),
// a touch id already in progress or not in progress, a path that matches no
// control (ArgumentException / InvalidOperationException).
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputSystem.h"
#include "engine/input/TouchControl.h"

namespace Engine {

class Pointer;
class Mouse;
class Touchscreen;

class InputTestHarness {
public:
    template <class T>
    static std::shared_ptr<T> AddDevice(const String& name = String()) {
        return InputSystem::AddDevice<T>(name);
    }
    static void RemoveDevice(const std::shared_ptr<InputDevice>& device) { InputSystem::RemoveDevice(device); }

    // Buttons and axes. Press writes 1, Release 0.
    static void Press(ButtonControl& button);
    static void Release(ButtonControl& button);
    static void PressAndRelease(ButtonControl& button);
    static void Set(AxisControl& control, float value);
    static void Set(Vector2Control& control, Vector2 value);

    // A mouse or pen moves to `position`; its delta accumulates the movement.
    static void Move(Pointer& pointer, Vector2 position);
    static void Scroll(Mouse& mouse, Vector2 amount);

    // Touches (ids from 1).
    static void BeginTouch(Touchscreen& screen, int32_t touchId, Vector2 position);
    static void MoveTouch(Touchscreen& screen, int32_t touchId, Vector2 position);
    static void EndTouch(Touchscreen& screen, int32_t touchId, Vector2 position);
    static void CancelTouch(Touchscreen& screen, int32_t touchId, Vector2 position);

    // By control path ("<Gamepad>/buttonSouth", "<Keyboard>/space"): the
    // first matching control of the added devices, the current device of the
    // path's layout first.
    static void Press(std::string_view path);
    static void Release(std::string_view path);
    static void PressAndRelease(std::string_view path);
    static void Set(std::string_view path, float value);
    static void Set(std::string_view path, Vector2 value);
    static InputControl& Find(std::string_view path);

    // Runs one input update now (outside the player loop).
    static void Update() { InputSystem::Update(); }

private:
    static void QueueTouch(Touchscreen& screen, int32_t touchId, TouchPhase phase, Vector2 position);
};

} // namespace Engine
