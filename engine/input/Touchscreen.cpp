/*
 * Tracks touches in a fixed set of slots and presents one of them as the pointer. ApplyTouch moves
 * a slot through its phases as events arrive, and OnBeginUpdate ages the slots, freeing finished
 * ones. primarySlot_ names the slot that MirrorPrimary copies into primaryTouch_, from which the
 * inherited position, delta and press are read. Any change to the slots must therefore be followed
 * by MirrorPrimary, or the pointer shows old values.
 */
#include "engine/input/Touchscreen.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "engine/input/InputSystem.h"

namespace Engine {

TouchControl::TouchControl(InputControl* parent, String name)
    : InputControl(parent, std::move(name), InputControlValueType::None),
      press_(this, "press"),
      position_(this, "position"),
      delta_(this, "delta"),
      startPosition_(this, "startPosition") {}

Touchscreen::Touchscreen() : primaryTouch_(this, "primaryTouch") {
    AddLayout("Touchscreen");
    for (int32_t i = 0; i < kTouchCount; ++i) {
        ownedTouches_.push_back(std::make_unique<TouchControl>(this, "touch" + std::to_string(i)));
        touches_.push_back(ownedTouches_.back().get());
    }
    // These sources have no write function, so the inherited controls only follow primaryTouch_.
    TouchControl* p = &primaryTouch_;
    position_.x().SetSource([p] { return p->position().x().ReadValue(); });
    position_.y().SetSource([p] { return p->position().y().ReadValue(); });
    delta_.x().SetSource([p] { return p->delta().x().ReadValue(); });
    delta_.y().SetSource([p] { return p->delta().y().ReadValue(); });
    press_.SetSource([p] { return p->press().ReadValue(); });
}

std::shared_ptr<Touchscreen> Touchscreen::current() {
    return std::dynamic_pointer_cast<Touchscreen>(InputSystem::GetCurrent("Touchscreen"));
}

// An ended touch keeps its id until its slot is freed but is not matched here, so the same id can
// begin again meanwhile in another slot.
TouchControl* Touchscreen::FindInProgress(int32_t touchId) const {
    for (TouchControl* t : touches_) {
        if (t->touchId_ == touchId && t->isInProgress()) return t;
    }
    return nullptr;
}

void Touchscreen::ApplyTouch(int32_t touchId, TouchPhase phase, Vector2 position, double time) {
    if (touchId <= 0) throw ArgumentOutOfRangeException("Touch ids start at 1 (got " + std::to_string(touchId) + ").");
    int64_t update = InputSystem::updateCount();
    TouchControl* t = FindInProgress(touchId);
    const std::string id = std::to_string(touchId);
    switch (phase) {
    case TouchPhase::Began: {
        if (t) throw InvalidOperationException("Touch " + id + " is already in progress on " + name() + ".");
        int32_t slot = -1;
        for (int32_t i = 0; i < kTouchCount; ++i) {
            // Ended and canceled touches still occupy their slots until OnBeginUpdate sets the
            // phase to None.
            if (touches_[i]->phase_ == TouchPhase::None) {
                slot = i;
                break;
            }
        }
        if (slot < 0) throw InvalidOperationException("All " + std::to_string(kTouchCount) + " touches of " + name() + " are in use.");
        t = touches_[slot];
        t->touchId_ = touchId;
        t->phase_ = TouchPhase::Began;
        t->position_.WriteValue(position);
        t->startPosition_.WriteValue(position);
        t->delta_.WriteValue({});
        t->press_.WriteValue(1.0f);
        t->startTime_ = time;
        t->time_ = time;
        t->isTap_ = false;
        t->beganInUpdate_ = update;
        t->endedInUpdate_ = -1;
        t->lingering_ = false;
        // The primary role passes on only when a new touch begins. If touches 1 and 2 are down and
        // 1 lifts, touch 2 is not promoted.
        if (primarySlot_ < 0 || !touches_[primarySlot_]->isInProgress()) primarySlot_ = slot;
        break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
        if (!t) throw InvalidOperationException("Touch " + id + " is not in progress on " + name() + ".");
        // Must come before the position is overwritten. Moves from x 10 to 14 to 20 in one update
        // add 4 and then 6, giving a delta of 10.
        t->delta_.WriteValue(t->delta_.ReadValue() + (position - t->position_.ReadValue()));
        t->position_.WriteValue(position);
        t->time_ = time;
        if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
            // A touch that begins and moves in one update stays Began, so its start is not hidden;
            // the new position and delta still apply.
            if (t->phase_ != TouchPhase::Began) t->phase_ = phase;
            break;
        }
        t->phase_ = phase;
        t->press_.WriteValue(0.0f);
        t->endedInUpdate_ = update;
        const InputSettings& s = InputSystem::settings();
        // Distance is measured straight from start to end, not along the path. With a tap time of
        // 0.2 and a radius of 5, lifting after 0.15 seconds 3 pixels away is a tap; a canceled
        // touch never is.
        t->isTap_ = phase == TouchPhase::Ended && time - t->startTime_ <= static_cast<double>(s.defaultTapTime) &&
                    (position - t->startPosition_.ReadValue()).magnitude() <= s.tapRadius;
        break;
    }
    case TouchPhase::None:
        throw ArgumentException("A touch event needs a phase.");
    }
    MirrorPrimary();
}

void Touchscreen::OnBeginUpdate() {
    for (TouchControl* t : touches_) {
        if (t->phase_ == TouchPhase::Ended || t->phase_ == TouchPhase::Canceled) {
            // A touch that began and ended in update 7 survives the first pass after it and is
            // freed by the second. One that began in 5 and ended in 7 is freed by the first.
            if (t->endedInUpdate_ == t->beganInUpdate_ && !t->lingering_) {
                t->lingering_ = true;
            } else {
                t->phase_ = TouchPhase::None;
                t->touchId_ = 0;
                t->lingering_ = false;
                t->isTap_ = false;
            }
            t->delta_.WriteValue({});
        } else if (t->isInProgress()) {
            t->phase_ = TouchPhase::Stationary;
            t->delta_.WriteValue({});
        }
    }
    // Runs after the loop, so a slot freed just now is released before mirroring.
    if (primarySlot_ >= 0 && touches_[primarySlot_]->phase_ == TouchPhase::None) primarySlot_ = -1;
    MirrorPrimary();
}

void Touchscreen::OnReset() {
    ClearTouches();
    InputDevice::OnReset();
    MirrorPrimary();
}

// Resets the slots' plain fields, not their child controls, and drops touches still queued.
void Touchscreen::ClearTouches() {
    for (TouchControl* t : touches_) {
        t->phase_ = TouchPhase::None;
        t->touchId_ = 0;
        t->isTap_ = false;
        t->lingering_ = false;
        t->beganInUpdate_ = -1;
        t->endedInUpdate_ = -1;
    }
    primarySlot_ = -1;
    queuedTouches_.clear();
}

void Touchscreen::MirrorPrimary() {
    TouchControl& p = primaryTouch_;
    // Position and start position are left alone, so the pointer stays where the last primary
    // touch was.
    if (primarySlot_ < 0) {
        p.touchId_ = 0;
        p.phase_ = TouchPhase::None;
        p.isTap_ = false;
        p.press_.WriteValue(0.0f);
        p.delta_.WriteValue({});
        return;
    }
    // Copied field by field, so a field added to TouchControl must be added here to show on the
    // primary touch.
    const TouchControl& t = *touches_[primarySlot_];
    p.touchId_ = t.touchId_;
    p.phase_ = t.phase_;
    p.startTime_ = t.startTime_;
    p.time_ = t.time_;
    p.isTap_ = t.isTap_;
    p.beganInUpdate_ = t.beganInUpdate_;
    p.endedInUpdate_ = t.endedInUpdate_;
    p.press_.WriteValue(t.press_.ReadValue());
    p.position_.WriteValue(t.position_.ReadValue());
    p.delta_.WriteValue(t.delta_.ReadValue());
    p.startPosition_.WriteValue(t.startPosition_.ReadValue());
}

} // namespace Engine
