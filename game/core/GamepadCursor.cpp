/*
 * Drives a cursor object from an input action while the gamepad is in use. OnChangeInput sets the
 * flag that gates Update; Update then moves the transform, tests it against the extents, raises
 * the push callbacks and clamps. The callbacks run between the move and the clamp, so what they
 * change is seen by the rest of the same frame.
 */
#include "game/core/GamepadCursor.h"

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/InputAction.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(GamepadCursor, "DM") {
    type.Field("visuals", &GamepadCursor::visuals);
    type.Field("moveSpeed", &GamepadCursor::moveSpeed);
    type.Field("inputAction", &GamepadCursor::inputAction);
}

namespace {
// The lower bound is tested first, so it wins if the bounds are crossed: 0 with min 5 and max -5
// gives 5.
float ClampTo(float v, float min, float max) {
    if (v < min) return min;
    if (v > max) return max;
    return v;
}
} // namespace

void GamepadCursor::OnEnable() {
    Kelmo::PlatformState::onChangeInput += {this, &GamepadCursor::OnChangeInput};
    // The event reports only later changes, so the present state is applied here once.
    OnChangeInput();
}

void GamepadCursor::OnDisable() { Kelmo::PlatformState::onChangeInput -= {this, &GamepadCursor::OnChangeInput}; }

void GamepadCursor::OnChangeInput() {
    const bool usingGamepad = Kelmo::PlatformState::isUsingGamepad();
    if (visuals) visuals->SetActive(usingGamepad);
    // This overwrites whatever was set through the isEnabled setter, which thus lasts only until
    // the next input change or OnEnable.
    isEnabled_ = usingGamepad;
}

void GamepadCursor::EnableExtents(float top, float bottom, float left, float right) {
    topExtent_ = top;
    bottomExtent_ = bottom;
    leftExtent_ = left;
    rightExtent_ = right;
    hasExtents_ = true;
}

void GamepadCursor::DisableExtents() { hasExtents_ = false; }

void GamepadCursor::Update() {
    if (!isEnabled_) return;
    Kelmo::KelmoInput* input = Kelmo::KelmoInput::I.get();
    if (!input) return;
    std::shared_ptr<InputAction> action;
    try {
        action = input->GetAction(inputAction);
    } catch (const KeyNotFoundException& e) {
        // The cursor stands still without its action; say so once, not every frame.
        if (!warnedMissingAction_) {
            warnedMissingAction_ = true;
            Debug::LogWarning("GamepadCursor '" + name() + "' cannot move: " + e.Message(), this);
        }
        return;
    }

    const Vector2 value = action->ReadValue<Vector2>();
    if (value == Vector2::zero()) return;
    Transform* t = transform();
    // Half deflection at speed 10 with a 0.02 s frame moves the cursor 0.5 * 10 * 0.02 = 0.1
    // units.
    t->Translate(Vector3(value.x, value.y, 0.0f) * moveSpeed * Time::deltaTime(), Space::World);
    // Tested once, before the callbacks: a handler that calls DisableExtents does not stop this
    // frame's clamp.
    if (!hasExtents_) return;

    // Each test reads the position afresh: a handler may move the cursor.
    if (t->position().x > rightExtent_) onPushRight.Invoke();
    if (t->position().x < leftExtent_) onPushLeft.Invoke();
    if (t->position().y > topExtent_) onPushTop.Invoke();
    if (t->position().y < bottomExtent_) onPushBottom.Invoke();
    // Read after the callbacks, so a handler's own move is clamped too. With a right extent of 5,
    // a step from 4.9 to 5.1 raises onPushRight and ends at 5.
    const Vector3 p = t->position();
    t->position(Vector3(ClampTo(p.x, leftExtent_, rightExtent_), ClampTo(p.y, bottomExtent_, topExtent_), p.z));
}

} // namespace DM
