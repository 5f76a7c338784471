#pragma once
// Touchscreen: ten touch slots and the primary touch (the touch that began
// while no other was primary, until it ends). As a pointer its position,
// delta and press are those of the primary touch, read-only; touches change
// only through ApplyTouch (queued by InputTestHarness).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/input/Pointer.h"
#include "engine/input/TouchControl.h"

namespace Engine {

class InputTestHarness;

class Touchscreen : public Pointer {
public:
    static constexpr int32_t kTouchCount = 10;

    Touchscreen();

    TouchControl& primaryTouch() noexcept { return primaryTouch_; }
    const std::vector<TouchControl*>& touches() const noexcept { return touches_; }

    static std::shared_ptr<Touchscreen> current();

    // Device side, inside an input update: touch `touchId` (above 0) begins
    // (Began), moves (Moved), ends (Ended) or is canceled (Canceled) at
    // `position`. Misuse (an id already in progress, an unknown id, no free
    // slot) throws InvalidOperationException and changes nothing.
    void ApplyTouch(int32_t touchId, TouchPhase phase, Vector2 position, double time);

protected:
    void OnBeginUpdate() override;
    void OnReset() override;

private:
    friend class InputTestHarness;
    friend class InputSystem;

    TouchControl* FindInProgress(int32_t touchId) const;
    void MirrorPrimary();
    void ClearTouches();

    TouchControl primaryTouch_;
    std::vector<std::unique_ptr<TouchControl>> ownedTouches_;
    std::vector<TouchControl*> touches_;
    int32_t primarySlot_ = -1;
    // Touches begun by queued events and not yet ended by one (harness checks).
    std::vector<int32_t> queuedTouches_;
};

} // namespace Engine
