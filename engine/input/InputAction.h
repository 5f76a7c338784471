#pragma once
// InputAction: a named action bound to controls through bindings. An action
// lives in a map of an InputActionAsset or stands alone (a serialized field
// of a component); either way it is shared: create it with std::make_shared.
//
// Phases, raised through `started`, `performed` and `canceled` while the
// action is enabled (during the input update at loop step 2, or at once when
// the action is disabled or its device removed):
//   Button       actuation above 0 starts it; reaching the press point (0.5)
//                performs it; falling back to 0 cancels it; dropping below
//                the release point (press point x 0.75) while still actuated
//                returns it to started, so pressing through again performs again.
//   Value        actuation above 0 starts and performs it; every later change
//                of its value performs it again (a held, unchanging control
//                performs nothing more); returning to rest cancels it. On
//                enabling, a control already actuated starts and performs it at
//                the next update.
//   PassThrough  every change of a bound control performs it, rest included;
//                it never starts.
// With several bound controls, the most actuated one drives the action
// (the first in binding order on a tie). Disabling an action that is started
// or performed raises `canceled`; a disabled action raises nothing and reads
// its default value. `triggered` is true in the frame in which the action was
// performed (at least once).
//
// Handlers are called guarded. A handler may enable or disable actions,
// add or remove devices: the phase walk of an action stops when a handler
// changed that action.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Vector2.h"
#include "engine/input/CallbackList.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControl.h"

namespace Engine {

class InputActionMap;
class InputActionAsset;
class InputSystem;

// Values as the engine numbers them.
enum class InputActionType : int32_t { Value = 0, Button = 1, PassThrough = 2 };
enum class InputActionPhase : int32_t { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

namespace Detail {
// An action's value: nothing (reads as the default of any type), a float or a Vector2.
struct ActionValue {
    InputControlValueType type = InputControlValueType::None;
    Vector2 value;
    friend bool operator==(const ActionValue& a, const ActionValue& b) noexcept {
        return a.type == b.type && a.value.x == b.value.x && a.value.y == b.value.y;
    }
};
} // namespace Detail

class InputAction : public Shared {
    ENGINE_TYPE(InputAction, void)
public:
    // What a phase callback receives.
    class CallbackContext {
    public:
        std::shared_ptr<InputAction> action() const noexcept { return action_; }
        InputActionPhase phase() const noexcept { return phase_; }
        // The control that drove the action (null when none did, such as a
        // cancel on disabling).
        InputControl* control() const noexcept { return control_; }
        bool started() const noexcept { return phase_ == InputActionPhase::Started; }
        bool performed() const noexcept { return phase_ == InputActionPhase::Performed; }
        bool canceled() const noexcept { return phase_ == InputActionPhase::Canceled; }
        // Real time of the event that caused the phase, and of the start.
        double time() const noexcept { return time_; }
        double startTime() const noexcept { return startTime_; }
        double duration() const noexcept { return time_ - startTime_; }
        // The action's value when the phase was raised (see InputAction::ReadValue).
        template <class T>
        T ReadValue() const;
        bool ReadValueAsButton() const;

    private:
        friend class InputAction;
        std::shared_ptr<InputAction> action_;
        InputActionPhase phase_ = InputActionPhase::Disabled;
        InputControl* control_ = nullptr;
        double time_ = 0.0;
        double startTime_ = 0.0;
        Detail::ActionValue value_;
    };

    using Callback = CallbackList<CallbackContext>;

    InputAction() = default;
    // A standalone action, with one binding when `binding` is given.
    explicit InputAction(String name, InputActionType type = InputActionType::Value, String binding = String(),
                         String interactions = String(), String processors = String(),
                         String expectedControlType = String());
    ~InputAction() override;
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    Callback started;
    Callback performed;
    Callback canceled;

    const String& name() const noexcept { return m_Name; }
    InputActionType type() const noexcept { return m_Type; }
    const String& expectedControlType() const noexcept { return m_ExpectedControlType; }
    void expectedControlType(const String& value) { m_ExpectedControlType = value; }
    // The map holding the action (null for a standalone action).
    std::shared_ptr<InputActionMap> actionMap() const { return map_.lock(); }
    const std::vector<InputBinding>& bindings() const noexcept { return m_Bindings; }
    // The controls the bindings resolve to now.
    std::vector<InputControl*> controls() const;

    bool enabled() const noexcept { return enabled_; }
    InputActionPhase phase() const noexcept { return phase_; }
    bool IsInProgress() const noexcept {
        return phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    }
    // Performed in the current frame's input update.
    bool triggered() const;
    InputControl* activeControl() const noexcept { return activeControl_; }

    void Enable();
    void Disable();

    // The current value: the default (0, zero) when idle or disabled. Reading
    // a float from a Vector2 control or the reverse is an InvalidOperationException.
    template <class T>
    T ReadValue() const;
    // Actuation at or above the press point.
    bool ReadValueAsButton() const;

    // Adds a binding (allowed while enabled: the action re-resolves).
    void AddBinding(const String& path, const String& interactions = String(), const String& processors = String(),
                    const String& groups = String());
    // Adds a composite ("2DVector", "1DAxis"); add its parts with With.
    class CompositeSyntax {
    public:
        CompositeSyntax& With(const String& part, const String& path, const String& groups = String());

    private:
        friend class InputAction;
        CompositeSyntax(InputAction& action, std::size_t index) : action_(&action), index_(index) {}
        InputAction* action_;
        std::size_t index_;
    };
    CompositeSyntax AddCompositeBinding(const String& composite);

    // "Map/Action", or the name alone for a standalone action.
    String ToString() const;

private:
    friend class InputSystem;
    friend class InputActionMap;
    friend class InputActionAsset;

    enum class CompositeKind : uint8_t { Vector2, Axis };
    struct Composite {
        CompositeKind kind = CompositeKind::Vector2;
        // (part index, control): up 0, down 1, left 2, right 3; negative 0, positive 1.
        std::vector<std::pair<int32_t, InputControl*>> parts;
    };
    // One source of value, in binding order: a control, or a composite.
    struct Source {
        InputControl* control = nullptr;
        int32_t composite = -1;
    };
    struct Candidate {
        float magnitude = 0.0f;
        Detail::ActionValue value;
        InputControl* control = nullptr;
    };

    void SetMap(const std::shared_ptr<InputActionMap>& map) { map_ = map; }
    // Resolves the bindings against the devices when they may have changed.
    void EnsureResolved() const;
    void Resolve() const;
    bool UsesControl(const InputControl* control) const;
    Candidate Evaluate(const Source& source) const;
    Candidate Best() const;
    void CheckBindings() const;

    // Driven by the input system.
    void OnEvent(uint64_t eventNumber, double time);
    void InitialStateCheck(double time);
    void OnConfigurationChanged(double time);
    void DisableQuietly();

    void Process(const Candidate& c, double time);
    // Raises `phase`; false when a handler changed the action meanwhile.
    bool Raise(InputActionPhase phase, double time);
    void Cancel(double time);

    // Serialized.
    String m_Name;
    InputActionType m_Type = InputActionType::Value;
    String m_ExpectedControlType;
    std::vector<InputBinding> m_Bindings;

    // Runtime.
    std::weak_ptr<InputActionMap> map_;
    bool enabled_ = false;
    bool pendingInitialCheck_ = false;
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Detail::ActionValue value_;
    InputControl* activeControl_ = nullptr;
    double startTime_ = 0.0;
    int64_t performedUpdate_ = -1;
    uint64_t changeCount_ = 0;
    mutable uint64_t resolvedVersion_ = 0;
    mutable std::vector<Source> sources_;
    mutable std::vector<Composite> composites_;
};

namespace Detail {
[[noreturn]] void ThrowActionValueType(const InputAction* action, const InputControl* control, const char* wanted,
                                       InputControlValueType actual);
template <class T>
T ReadActionValue(const ActionValue& v, const InputAction* action, const InputControl* control) {
    if constexpr (std::is_same_v<T, float>) {
        if (v.type == InputControlValueType::Vector2) ThrowActionValueType(action, control, "float", v.type);
        return v.type == InputControlValueType::None ? 0.0f : v.value.x;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (v.type == InputControlValueType::Float) ThrowActionValueType(action, control, "Vector2", v.type);
        return v.type == InputControlValueType::None ? Vector2() : v.value;
    } else {
        static_assert(sizeof(T) == 0, "an action's value reads as float or Vector2");
    }
}
} // namespace Detail

template <class T>
T InputAction::ReadValue() const {
    return Detail::ReadActionValue<T>(value_, this, activeControl_);
}

template <class T>
T InputAction::CallbackContext::ReadValue() const {
    return Detail::ReadActionValue<T>(value_, action_.get(), control_);
}

} // namespace Engine
