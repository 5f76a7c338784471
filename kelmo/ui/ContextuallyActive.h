#pragma once
// ContextuallyActive: shows or hides its own game object by the context the
// game runs in: the platform, the input devices present and in use, and the
// screen's orientation. Each group of tests combines by its own condition
// mode (all or any; a group with nothing selected does not restrict), the
// three groups combine with and, and the result may be inverted.
//
// It listens from Awake to OnDestroy, so an object hidden by its own rule
// shows itself again when a switch of the primary input (for input tests) or
// a screen-size change (for display tests) makes its conditions hold.
// Platform tests are read only when enabled or notified.
#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"

namespace Kelmo {

enum class PlatformContext : int32_t {
    None = 0,
    Desktop = 1,
    Console = 2,
    Mobile = 4,
    Editor = 8,
    Tablet = 16,
    SupportsQuit = 32,
    CanChangeResolution = 64,
};

enum class InputContext : int32_t {
    None = 0,
    HasKeyboard = 1,
    HasGamepad = 2,
    UsingGamepad = 4,
    HasMouse = 8,
    UsingMouse = 16,
    HasPen = 32,
    UsingPen = 64,
};

enum class DisplayContext : int32_t {
    None = 0,
    Landscape = 1,
    Portrait = 2,
};

enum class ConditionMode : int32_t { All = 0, Any = 1 };

enum class ActivateMode : int32_t { ActiveWhenTrue = 0, ActiveWhenFalse = 1 };

class ContextuallyActive : public Engine::MonoBehaviour {
    ENGINE_TYPE(ContextuallyActive, Engine::MonoBehaviour)
public:
    ContextuallyActive() = default;

    // Serialized, in the inspector's order.
    ActivateMode activateMode = ActivateMode::ActiveWhenTrue;
    PlatformContext platformContext = PlatformContext::None;
    ConditionMode platformCondition = ConditionMode::All;
    InputContext inputContext = InputContext::None;
    ConditionMode inputCondition = ConditionMode::All;
    DisplayContext displayContext = DisplayContext::None;
    ConditionMode displayCondition = ConditionMode::All;

    bool watchInputState() const noexcept { return inputContext != InputContext::None; }
    bool watchDisplayState() const noexcept { return displayContext != DisplayContext::None; }

    // Sets the game object's active state from Evaluate (inverted by activateMode 1).
    void UpdateActive();
    // The three groups combined with and, before activateMode; changes nothing.
    bool Evaluate() const;
    std::vector<bool> GetPlatformEvaluations() const;
    std::vector<bool> GetInputEvaluations() const;
    std::vector<bool> GetDisplayEvaluations() const;

    // An empty list is true, a single result decides alone; otherwise mode 0
    // needs all, mode 1 any, and any other mode gives true.
    static bool Evaluate(const std::vector<bool>& results, ConditionMode mode);
    // One flag's test; a value that is not a single known flag never holds.
    static bool EvaluateContext(PlatformContext context);
    static bool EvaluateContext(InputContext context);
    static bool EvaluateContext(DisplayContext context);
    // The number of non-zero members of the enumeration set in `flags`.
    static int32_t GetActiveFlagCount(PlatformContext flags);
    static int32_t GetActiveFlagCount(InputContext flags);
    static int32_t GetActiveFlagCount(DisplayContext flags);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

} // namespace Kelmo
