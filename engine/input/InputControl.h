#pragma once
// Input controls: the named values of a device (buttons, axes, sticks, the
// d-pad). A device owns its controls; a control lives exactly as long as its
// device, so references to controls are kept together with the device.
//
//   InputControl      a node of the device's control tree ("/Gamepad/leftStick/up")
//   AxisControl       one float
//   ButtonControl     a float that counts as pressed at its press point
//   KeyControl        a keyboard key
//   Vector2Control    two axes, x and y
//   StickControl      a Vector2 with up/down/left/right buttons read off x and y
//   DpadControl       four buttons with x and y read off them
//
// Values change only through the input system's events (InputTestHarness
// queues them); `wasPressedThisFrame` and friends refer to the input update of
// the current frame (loop step 2).
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace Engine {

class InputDevice;

enum class InputControlValueType : uint8_t {
    None,     // a container (a device, a touch): nothing to read
    Float,
    Vector2,
};

class InputControl {
public:
    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;
    virtual ~InputControl();

    const String& name() const noexcept { return name_; }
    const String& displayName() const noexcept { return displayName_; }
    // "/<device name>/<control>/<child>".
    String path() const;
    InputDevice* device() const noexcept { return device_; }
    InputControl* parent() const noexcept { return parent_; }
    const std::vector<InputControl*>& children() const noexcept { return children_; }
    // A descendant by relative path ("leftStick/up"), names compared ignoring
    // case; null when there is none.
    InputControl* TryGetChildControl(std::string_view path) const;

    InputControlValueType valueType() const noexcept { return valueType_; }
    // |value| for floats, the length for vectors, 0 for containers.
    float EvaluateMagnitude() const;
    // Magnitude above 0 and at least `threshold`.
    bool IsActuated(float threshold = 0.0f) const;
    // "<layout>:<path>", as the engine prints controls.
    String ToString() const;

    // Device side: the value as (x, 0) for floats and (x, y) for vectors.
    virtual Vector2 ReadRawValue() const { return {}; }

protected:
    // A control under `parent` (a device or another control).
    InputControl(InputControl* parent, String name, InputControlValueType type);
    // The root control of a device.
    explicit InputControl(InputDevice* self);

private:
    friend class InputDevice;
    friend class InputSystem;
    friend class InputAction;

    String name_;
    String displayName_;
    InputDevice* device_ = nullptr;
    InputControl* parent_ = nullptr;
    std::vector<InputControl*> children_;
    InputControlValueType valueType_ = InputControlValueType::None;
    // Change tracking: the value as of the last check and the number of the
    // event that last changed it.
    Vector2 lastValue_;
    uint64_t changedInEvent_ = 0;
};

class AxisControl : public InputControl {
public:
    AxisControl(InputControl* parent, String name);

    float ReadValue() const { return source_ ? source_() : value_; }
    float ReadDefaultValue() const { return 0.0f; }
    Vector2 ReadRawValue() const override { return {ReadValue(), 0.0f}; }

    // Device side. Written values are clamped to the control's range; a
    // control read off others writes through to them, and one without a way
    // back refuses writes (InvalidOperationException).
    void WriteValue(float value);
    void SetRange(float min, float max);
    void SetSource(std::function<float()> source, std::function<void(float)> sink = {});
    bool isDerived() const noexcept { return static_cast<bool>(source_); }
    bool canWrite() const noexcept { return !source_ || static_cast<bool>(sink_); }

private:
    float value_ = 0.0f;
    float min_ = -3.402823466e+38f;
    float max_ = 3.402823466e+38f;
    std::function<float()> source_;
    std::function<void(float)> sink_;
};

class ButtonControl : public AxisControl {
public:
    ButtonControl(InputControl* parent, String name);

    // Below 0: the system's default press point (0.5).
    float pressPoint = -1.0f;
    float pressPointOrDefault() const;

    bool isPressed() const { return ReadValue() >= pressPointOrDefault(); }
    // A press (or release) happened in the current frame's input update.
    bool wasPressedThisFrame() const;
    bool wasReleasedThisFrame() const;

private:
    friend class InputDevice;
    // Compares with the pressed state of the last check and stamps transitions.
    void TrackPress(int64_t update);

    bool lastPressed_ = false;
    int64_t pressedUpdate_ = -1;
    int64_t releasedUpdate_ = -1;
};

class KeyControl : public ButtonControl {
public:
    KeyControl(InputControl* parent, String name) : ButtonControl(parent, std::move(name)) {}
};

class Vector2Control : public InputControl {
public:
    Vector2Control(InputControl* parent, String name);

    AxisControl& x() noexcept { return x_; }
    AxisControl& y() noexcept { return y_; }
    const AxisControl& x() const noexcept { return x_; }
    const AxisControl& y() const noexcept { return y_; }

    Vector2 ReadValue() const { return {x_.ReadValue(), y_.ReadValue()}; }
    Vector2 ReadDefaultValue() const { return {}; }
    Vector2 ReadRawValue() const override { return ReadValue(); }
    // Device side.
    void WriteValue(Vector2 value);

protected:
    AxisControl x_;
    AxisControl y_;
};

// A stick: x and y in [-1, 1]; each direction is a button reading the
// positive part of its axis (up = max(y, 0)), so it counts as pressed past the
// press point.
class StickControl : public Vector2Control {
public:
    StickControl(InputControl* parent, String name);

    ButtonControl& up() noexcept { return up_; }
    ButtonControl& down() noexcept { return down_; }
    ButtonControl& left() noexcept { return left_; }
    ButtonControl& right() noexcept { return right_; }

private:
    ButtonControl up_;
    ButtonControl down_;
    ButtonControl left_;
    ButtonControl right_;
};

// A d-pad: four buttons; x = right - left, y = up - down.
class DpadControl : public Vector2Control {
public:
    DpadControl(InputControl* parent, String name);

    ButtonControl& up() noexcept { return up_; }
    ButtonControl& down() noexcept { return down_; }
    ButtonControl& left() noexcept { return left_; }
    ButtonControl& right() noexcept { return right_; }

private:
    ButtonControl up_;
    ButtonControl down_;
    ButtonControl left_;
    ButtonControl right_;
};

namespace Detail {
// ASCII case-insensitive equality, used for every name the input system looks up.
bool InputNameEquals(std::string_view a, std::string_view b) noexcept;
} // namespace Detail

} // namespace Engine
