/*
 * Builds a device's control tree and moves values through it. Each control adds itself to its
 * parent and its device on construction, so paths and lookups can walk the tree from then on. An
 * axis either stores a clamped value or, once given a source, computes it from other controls and
 * sends writes back through a sink. Sticks store the axes and derive the directions, while d-pads
 * store the directions and derive the axes. Buttons add press tracking, which compares update
 * numbers with the input system's count.
 */
#include "engine/input/InputControl.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace Engine {

// Only A to Z are folded, so the result does not depend on the locale, and other bytes must be
// identical.
bool Detail::InputNameEquals(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char ca = a[i];
        char cb = b[i];
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// InputControl

InputControl::InputControl(InputControl* parent, String name, InputControlValueType type)
    : name_(name), displayName_(std::move(name)), device_(parent->device_), parent_(parent), valueType_(type) {
    // Parent and device keep raw pointers to this object, which is why controls cannot be copied.
    // Construction order becomes the order of children.
    parent_->children_.push_back(this);
    device_->allControls_.push_back(this);
}

// Runs as the base part of a device, before the device's own members exist, so it only stores the
// pointer and registers nothing.
InputControl::InputControl(InputDevice* self) : name_(""), displayName_(""), device_(self) {}

InputControl::~InputControl() = default;

// Recurses up to the root, then appends on the way back: "/Gamepad", "/Gamepad/leftStick",
// "/Gamepad/leftStick/up".
String InputControl::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

InputControl* InputControl::TryGetChildControl(std::string_view path) const {
    const InputControl* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Skipping empty segments makes "/leftStick//up" equal to "leftStick/up".
        if (segment.empty()) continue;
        const InputControl* next = nullptr;
        for (const InputControl* c : at->children_) {
            if (Detail::InputNameEquals(c->name_.view(), segment)) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    // If no segment moved the search down, as with an empty path or "/", the result is null rather
    // than this control.
    return at == this ? nullptr : const_cast<InputControl*>(at);
}

float InputControl::EvaluateMagnitude() const {
    switch (valueType_) {
    case InputControlValueType::Float: return Mathf::Abs(ReadRawValue().x);
    case InputControlValueType::Vector2: return ReadRawValue().magnitude();
    case InputControlValueType::None: break;
    }
    return 0.0f;
}

bool InputControl::IsActuated(float threshold) const {
    float magnitude = EvaluateMagnitude();
    // The first test keeps a control at rest from counting as actuated when the threshold is 0. An
    // axis at -0.4 has magnitude 0.4 and fails a threshold of 0.5.
    return magnitude > 0.0f && magnitude >= threshold;
}

String InputControl::ToString() const { return device_->layout() + ":" + path(); }

// ---------------------------------------------------------------------------
// AxisControl

AxisControl::AxisControl(InputControl* parent, String name)
    : InputControl(parent, std::move(name), InputControlValueType::Float) {}

void AxisControl::WriteValue(float value) {
    // A derived control leaves value_ and its own range unused; limits apply in the controls that
    // the sink writes to.
    if (source_) {
        if (!sink_) throw InvalidOperationException("Control '" + path() + "' is read off other controls and cannot be written.");
        sink_(value);
        return;
    }
    value_ = std::clamp(value, min_, max_);
}

// The value already stored is not clamped again until the next write. min must not exceed max, as
// std::clamp requires.
void AxisControl::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
}

void AxisControl::SetSource(std::function<float()> source, std::function<void(float)> sink) {
    source_ = std::move(source);
    sink_ = std::move(sink);
}

// ---------------------------------------------------------------------------
// ButtonControl

ButtonControl::ButtonControl(InputControl* parent, String name) : AxisControl(parent, std::move(name)) {
    SetRange(0.0f, 1.0f);
    device()->buttons_.push_back(this);
}

float ButtonControl::pressPointOrDefault() const {
    // Read at each call, so a changed default applies at once. A pressPoint of 0 counts as set and
    // makes a button at rest read as pressed.
    return pressPoint >= 0.0f ? pressPoint : InputSystem::settings().defaultButtonPressPoint;
}

bool ButtonControl::wasPressedThisFrame() const {
    // The -1 start value means "not yet pressed" and must not match any count.
    return pressedUpdate_ >= 0 && pressedUpdate_ == InputSystem::updateCount();
}

bool ButtonControl::wasReleasedThisFrame() const {
    return releasedUpdate_ >= 0 && releasedUpdate_ == InputSystem::updateCount();
}

void ButtonControl::TrackPress(int64_t update) {
    bool now = isPressed();
    // Only transitions are stamped, so holding a button does not renew the press. Press and
    // release keep separate stamps, so both can fall in the same update.
    if (now == lastPressed_) return;
    lastPressed_ = now;
    (now ? pressedUpdate_ : releasedUpdate_) = update;
}

// ---------------------------------------------------------------------------
// Vectors, sticks, d-pads

Vector2Control::Vector2Control(InputControl* parent, String name)
    : InputControl(parent, std::move(name), InputControlValueType::Vector2), x_(this, "x"), y_(this, "y") {}

void Vector2Control::WriteValue(Vector2 value) {
    x_.WriteValue(value.x);
    y_.WriteValue(value.y);
}

StickControl::StickControl(InputControl* parent, String name)
    : Vector2Control(parent, std::move(name)), up_(this, "up"), down_(this, "down"), left_(this, "left"), right_(this, "right") {
    x_.SetRange(-1.0f, 1.0f);
    y_.SetRange(-1.0f, 1.0f);
    // Each direction writes the whole axis. With y at -0.75, down reads 0.75 and up reads 0;
    // writing 1 to down sets y to -1, and writing 0 to up sets y to 0.
    up_.SetSource([this] { return std::max(y_.ReadValue(), 0.0f); }, [this](float v) { y_.WriteValue(v); });
    down_.SetSource([this] { return std::max(-y_.ReadValue(), 0.0f); }, [this](float v) { y_.WriteValue(-v); });
    left_.SetSource([this] { return std::max(-x_.ReadValue(), 0.0f); }, [this](float v) { x_.WriteValue(-v); });
    right_.SetSource([this] { return std::max(x_.ReadValue(), 0.0f); }, [this](float v) { x_.WriteValue(v); });
}

DpadControl::DpadControl(InputControl* parent, String name)
    : Vector2Control(parent, std::move(name)), up_(this, "up"), down_(this, "down"), left_(this, "left"), right_(this, "right") {
    // Opposite buttons cancel out: left and right both at 1 give x = 0.
    x_.SetSource([this] { return right_.ReadValue() - left_.ReadValue(); },
                 [this](float v) {
                     // Both sides are written so that the opposite button is cleared: x = -1 sets
                     // right to 0 and left to 1.
                     right_.WriteValue(std::max(v, 0.0f));
                     left_.WriteValue(std::max(-v, 0.0f));
                 });
    y_.SetSource([this] { return up_.ReadValue() - down_.ReadValue(); },
                 [this](float v) {
                     up_.WriteValue(std::max(v, 0.0f));
                     down_.WriteValue(std::max(-v, 0.0f));
                 });
}

} // namespace Engine
