#pragma once
// GamepadCursor: moves its own object with a two-axis input action while the
// gamepad is the player's current input. Each frame it reads the action,
// moves the transform in world space by value x moveSpeed x delta time and,
// when extents are set, raises a push callback for each side it went past
// (strictly) before clamping it back inside. Its visuals show only while the
// gamepad is the current input, following every change of input kind from
// OnEnable to OnDisable.
//
// Held towards a side, the cursor is clamped back onto the extent and so
// raises that side's callback on every frame the stick is off zero; a frame
// at rest raises nothing and does not clamp.
#include "engine/core/Delegate.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace DM {

class GamepadCursor : public Engine::MonoBehaviour {
    ENGINE_TYPE(GamepadCursor, Engine::MonoBehaviour)
public:
    // The tracking map's cursor action, bound to the gamepad's left stick.
    static constexpr const char* DefaultInputAction = "Cursor";

    GamepadCursor() = default;

    // Raised when a move took the cursor past that extent.
    Engine::Action<> onPushLeft;
    Engine::Action<> onPushRight;
    Engine::Action<> onPushTop;
    Engine::Action<> onPushBottom;

    // Serialized: the cursor's visible parts, shown only while the gamepad is the current input.
    Engine::Ref<Engine::GameObject> visuals;
    // Serialized: world units per second at full deflection.
    float moveSpeed = 10.0f;
    // Serialized: the two-axis action read from the input service.
    Engine::String inputAction = DefaultInputAction;

    // Whether Update moves the cursor.
    bool isEnabled() const noexcept { return isEnabled_; }
    void isEnabled(bool value) noexcept { isEnabled_ = value; }
    // Whether the extents apply.
    bool hasExtents() const noexcept { return hasExtents_; }
    void hasExtents(bool value) noexcept { hasExtents_ = value; }
    // World-space limits: y for top and bottom, x for left and right.
    float topExtent() const noexcept { return topExtent_; }
    void topExtent(float value) noexcept { topExtent_ = value; }
    float bottomExtent() const noexcept { return bottomExtent_; }
    void bottomExtent(float value) noexcept { bottomExtent_ = value; }
    float leftExtent() const noexcept { return leftExtent_; }
    void leftExtent(float value) noexcept { leftExtent_ = value; }
    float rightExtent() const noexcept { return rightExtent_; }
    void rightExtent(float value) noexcept { rightExtent_ = value; }

    // Stores the four extents and switches them on.
    void EnableExtents(float top, float bottom, float left, float right);
    // Switches the extents off; their values stay.
    void DisableExtents();

    // Shows the visuals and enables the movement exactly while the gamepad is the current input.
    void OnChangeInput();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool isEnabled_ = false;
    bool hasExtents_ = false;
    float topExtent_ = 0.0f;
    float bottomExtent_ = 0.0f;
    float leftExtent_ = 0.0f;
    float rightExtent_ = 0.0f;
    // The missing-action warning is given once per cursor.
    bool warnedMissingAction_ = false;
};

} // namespace DM
