/*
 * Turns bindings into live controls and drives an action through its phases. Resolve matches
 * binding paths against the devices and fills sources_ and composites_; Evaluate reads those to
 * give one candidate value per source. OnEvent hands the strongest candidate to Process, which
 * moves the phase and calls the handlers through Raise, while pass-through actions raise for each
 * changed source instead. Handlers may disable, enable or change the action from inside a
 * callback, so state is touched after a Raise only once a check has passed. The resolved lists
 * hold raw control pointers and are rebuilt when the configuration version moves.
 */
#include "engine/input/InputAction.h"

#include <algorithm>
#include <optional>

#include "engine/core/Exceptions.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputControlPath.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"

namespace Engine {

ENGINE_DEFINE_TYPE(InputAction, "Engine") {
    type.Field("name", &InputAction::m_Name);
    type.Field("type", &InputAction::m_Type);
    type.Field("expectedControlType", &InputAction::m_ExpectedControlType);
    type.Field("bindings", &InputAction::m_Bindings);
}

namespace {

const char* ValueTypeName(InputControlValueType t) {
    switch (t) {
    case InputControlValueType::Float: return "float";
    case InputControlValueType::Vector2: return "Vector2";
    case InputControlValueType::None: break;
    }
    return "none";
}

// -1 when `composite` names no composite.
int32_t CompositeKindOf(std::string_view composite) {
    // The number picks the part table in PartIndexOf and the CompositeKind in Resolve, so the
    // three have to agree.
    if (Detail::InputNameEquals(composite, "2DVector") || Detail::InputNameEquals(composite, "Dpad")) return 0;
    if (Detail::InputNameEquals(composite, "1DAxis") || Detail::InputNameEquals(composite, "Axis")) return 1;
    return -1;
}

// The part's index within its composite kind, or -1.
int32_t PartIndexOf(int32_t kind, std::string_view part) {
    // The order fixes the slots that Evaluate reads: up 0, down 1, left 2, right 3, and negative
    // 0, positive 1. Reordering a table would swap or flip directions.
    static const char* const vectorParts[] = {"up", "down", "left", "right"};
    static const char* const axisParts[] = {"negative", "positive"};
    if (kind == 0) {
        for (int32_t i = 0; i < 4; ++i) {
            if (Detail::InputNameEquals(part, vectorParts[i])) return i;
        }
    } else if (kind == 1) {
        for (int32_t i = 0; i < 2; ++i) {
            if (Detail::InputNameEquals(part, axisParts[i])) return i;
        }
    }
    return -1;
}

Detail::ActionValue ValueOf(const InputControl& c) {
    Detail::ActionValue v;
    v.type = c.valueType();
    v.value = c.ReadRawValue();
    return v;
}

} // namespace

void Detail::ThrowActionValueType(const InputAction* action, const InputControl* control, const char* wanted,
                                  InputControlValueType actual) {
    String where = action ? action->ToString() : String("(none)");
    String from = control ? control->path() : String("(none)");
    throw InvalidOperationException("Cannot read a value of type " + String(wanted) + " from action '" + where +
                                    "': its control '" + from + "' has values of type " + ValueTypeName(actual) + ".");
}

// A Vector2 counts by its length and a float by its absolute value, so -0.8 presses as much as
// 0.8. The threshold is the global setting, whereas Process asks a ButtonControl for its own press
// point, so the two can differ.
bool InputAction::CallbackContext::ReadValueAsButton() const {
    float magnitude = value_.type == InputControlValueType::Vector2 ? value_.value.magnitude() : Mathf::Abs(value_.value.x);
    return value_.type != InputControlValueType::None && magnitude >= InputSystem::settings().defaultButtonPressPoint;
}

InputAction::InputAction(String name, InputActionType type, String binding, String interactions, String processors,
                         String expectedControlType)
    : m_Name(std::move(name)), m_Type(type), m_ExpectedControlType(std::move(expectedControlType)) {
    // AddBinding copies m_Name into the binding, so the name has to be set by now, as the
    // initialiser list does.
    if (!String::IsNullOrEmpty(binding)) AddBinding(binding, interactions, processors);
}

InputAction::~InputAction() = default;

String InputAction::ToString() const {
    // An action without a living map gives just its own name, and a null name reads as empty.
    auto map = map_.lock();
    if (map) return map->name() + "/" + m_Name;
    return m_Name.IsNull() ? String("") : m_Name;
}

// ---------------------------------------------------------------------------
// Bindings

void InputAction::CheckBindings() const {
    // The kind of composite whose parts may follow, or -1. A plain binding resets it, so parts
    // must directly follow their composite: the sequence composite, up, plain, down throws at
    // down.
    int32_t compositeKind = -1;
    for (const InputBinding& b : m_Bindings) {
        if (b.isComposite()) {
            compositeKind = CompositeKindOf(b.path().view());
            if (compositeKind < 0) {
                throw ArgumentException("Action '" + ToString() + "' has an unknown composite '" + b.path() +
                                        "' (known: 2DVector, 1DAxis).");
            }
            // A composite's path holds its kind name, not a control path, so it must not reach
            // Validate below.
            continue;
        }
        if (b.isPartOfComposite()) {
            if (compositeKind < 0) {
                throw ArgumentException("Action '" + ToString() + "' has a composite part '" + b.name() +
                                        "' that follows no composite binding.");
            }
            if (PartIndexOf(compositeKind, b.name().view()) < 0) {
                throw ArgumentException("Action '" + ToString() + "' has a composite part named '" + b.name() +
                                        "', which its composite does not have.");
            }
        } else {
            compositeKind = -1;
        }
        if (!String::IsNullOrEmpty(b.path())) {
            try {
                InputControlPath::Validate(b.path().view());
            } catch (const ArgumentException& e) {
                // Thrown again so that the message names the action.
                throw ArgumentException("Action '" + ToString() + "': " + e.Message());
            }
        }
    }
}

void InputAction::AddBinding(const String& path, const String& interactions, const String& processors, const String& groups) {
    // Checked before the list changes, so a bad path leaves the bindings untouched. An empty path
    // is accepted and binds nothing.
    if (!String::IsNullOrEmpty(path)) InputControlPath::Validate(path.view());
    m_Bindings.emplace_back(path, m_Name, groups, processors, interactions);
    // Marks the resolved lists as stale: EnsureResolved compares this with the configuration
    // version and resolves again on a mismatch. This relies on that version not being 0.
    resolvedVersion_ = 0;
}

InputAction::CompositeSyntax InputAction::AddCompositeBinding(const String& composite) {
    if (CompositeKindOf(composite.view()) < 0) {
        throw ArgumentException("Unknown composite '" + composite + "' (known: 2DVector, 1DAxis).");
    }
    InputBinding b(composite, m_Name);
    b.name(composite);
    b.isComposite(true);
    m_Bindings.push_back(std::move(b));
    resolvedVersion_ = 0;
    // Passes an index because growth of the vector can move its elements. The index holds as long
    // as nothing is inserted or removed in front of it.
    return CompositeSyntax(*this, m_Bindings.size() - 1);
}

InputAction::CompositeSyntax& InputAction::CompositeSyntax::With(const String& part, const String& path, const String& groups) {
    auto& bindings = action_->m_Bindings;
    int32_t kind = CompositeKindOf(bindings[index_].path().view());
    if (PartIndexOf(kind, part.view()) < 0) {
        throw ArgumentException("Composite '" + bindings[index_].path() + "' has no part named '" + part + "'.");
    }
    if (!String::IsNullOrEmpty(path)) InputControlPath::Validate(path.view());
    // Skips the parts already there, so the new one lands at the end of its own composite even
    // when other bindings follow. With the composite at 2 and parts at 3 and 4, `at` becomes 5.
    std::size_t at = index_ + 1;
    while (at < bindings.size() && bindings[at].isPartOfComposite()) ++at;
    InputBinding b(path, action_->m_Name, groups);
    b.name(part);
    b.isPartOfComposite(true);
    bindings.insert(bindings.begin() + static_cast<std::ptrdiff_t>(at), std::move(b));
    action_->resolvedVersion_ = 0;
    return *this;
}

void InputAction::EnsureResolved() const {
    if (resolvedVersion_ != InputSystem::configurationVersion()) Resolve();
}

// Rebuilds both lists from scratch. Sources come out in binding order, which matters later: Best
// keeps the earlier source when two are equally strong.
void InputAction::Resolve() const {
    sources_.clear();
    composites_.clear();
    resolvedVersion_ = InputSystem::configurationVersion();

    std::optional<InputBinding> mask;
    std::optional<std::vector<std::shared_ptr<InputDevice>>> restriction;
    if (auto map = map_.lock()) {
        if (auto asset = map->asset_.lock()) {
            mask = asset->bindingMask_;
            restriction = asset->devices_;
        }
    }
    std::vector<std::shared_ptr<InputDevice>> devices = InputSystem::devices();
    // An unset list means no limit, while one that is set but empty removes every device.
    if (restriction) {
        std::erase_if(devices, [&](const std::shared_ptr<InputDevice>& d) {
            return std::find(restriction->begin(), restriction->end(), d) == restriction->end();
        });
    }
    auto find = [&](const String& path) {
        std::vector<InputControl*> found;
        if (String::IsNullOrEmpty(path)) return found;
        try {
            for (const auto& d : devices) {
                for (InputControl* c : InputControlPath::TryFindControls(*d, path.view())) {
                    if (c->valueType() != InputControlValueType::None) found.push_back(c);
                }
            }
        } catch (const ArgumentException&) {
            // An unreadable path binds nothing; Enable reports it.
            found.clear();
        }
        return found;
    };

    for (std::size_t i = 0; i < m_Bindings.size(); ++i) {
        const InputBinding& b = m_Bindings[i];
        if (b.isComposite()) {
            int32_t kind = CompositeKindOf(b.path().view());
            Composite comp;
            comp.kind = kind == 1 ? CompositeKind::Axis : CompositeKind::Vector2;
            std::size_t j = i + 1;
            for (; j < m_Bindings.size() && m_Bindings[j].isPartOfComposite(); ++j) {
                const InputBinding& part = m_Bindings[j];
                // The mask is tested on the parts and not on the composite itself, so it can keep
                // some parts and drop the others.
                if (kind < 0 || (mask && !part.Matches(*mask))) continue;
                int32_t index = PartIndexOf(kind, part.name().view());
                if (index < 0) continue;
                // One part may bind several controls, for instance on two devices. They share the
                // part's index and Evaluate takes the strongest.
                for (InputControl* c : find(part.path())) comp.parts.emplace_back(index, c);
            }
            // A composite without a bound control gives no source. The source stores an index
            // because composites_ may move its elements as it grows.
            if (!comp.parts.empty()) {
                composites_.push_back(std::move(comp));
                sources_.push_back(Source{nullptr, static_cast<int32_t>(composites_.size() - 1)});
            }
            // j is the first binding after the parts, and the loop's ++i then lands on it. With
            // the composite at 2 and parts at 3 and 4, j is 5 and i becomes 4.
            i = j - 1;
            continue;
        }
        // Only a part outside a composite's run gets here, as the loop above consumes the others.
        if (b.isPartOfComposite()) continue;
        if (mask && !b.Matches(*mask)) continue;
        for (InputControl* c : find(b.path())) {
            // A control reached by two plain bindings is listed once, so a pass-through action
            // does not raise twice for it. Composite sources have a null control and do not match,
            // so a control that is also a composite part still gets its own entry.
            bool known = std::any_of(sources_.begin(), sources_.end(), [c](const Source& s) { return s.control == c; });
            if (!known) sources_.push_back(Source{c, -1});
        }
    }
}

std::vector<InputControl*> InputAction::controls() const {
    EnsureResolved();
    std::vector<InputControl*> out;
    for (const Source& s : sources_) {
        if (s.control) {
            out.push_back(s.control);
        } else {
            // Parts are not compared with the entries already in the list, so a control bound in
            // several ways appears several times.
            for (const auto& [part, c] : composites_[static_cast<std::size_t>(s.composite)].parts) out.push_back(c);
        }
    }
    return out;
}

// Reads the lists as they stand, without EnsureResolved, so they must be current. The argument
// must not be null: a composite source has a null control and would match it.
bool InputAction::UsesControl(const InputControl* control) const {
    for (const Source& s : sources_) {
        if (s.control == control) return true;
        if (s.composite >= 0) {
            for (const auto& [part, c] : composites_[static_cast<std::size_t>(s.composite)].parts) {
                if (c == control) return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Values

InputAction::Candidate InputAction::Evaluate(const Source& source) const {
    Candidate result;
    if (source.control) {
        result.value = ValueOf(*source.control);
        result.magnitude = source.control->EvaluateMagnitude();
        result.control = source.control;
        return result;
    }
    const Composite& comp = composites_[static_cast<std::size_t>(source.composite)];
    float parts[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float strongest = 0.0f;
    for (const auto& [index, c] : comp.parts) {
        // A float keeps its sign here so that the clamp on the next line turns -0.6 into 0, and a
        // negative value does not push its part. Other types count by magnitude.
        float amount = c->valueType() == InputControlValueType::Float ? c->ReadRawValue().x : c->EvaluateMagnitude();
        amount = std::max(amount, 0.0f);
        parts[index] = std::max(parts[index], amount);
        // The first control is taken even at zero, so a composite at rest still names one; after
        // that only a strictly stronger control replaces it.
        if (amount > strongest || !result.control) {
            if (amount > strongest) strongest = amount;
            result.control = c;
        }
    }
    if (comp.kind == CompositeKind::Vector2) {
        // Up and right fully held give parts {1, 0, 0, 1} and v = (1, 1), which is scaled to about
        // (0.71, 0.71). An analog (0.5, 0.5) has a squared length of 0.5 and stays as it is.
        Vector2 v(parts[3] - parts[2], parts[0] - parts[1]);
        // Diagonals of digital parts come out at unit length.
        if (v.sqrMagnitude() > 1.0f) v.Normalize();
        result.value.type = InputControlValueType::Vector2;
        result.value.value = v;
        result.magnitude = v.magnitude();
    } else {
        // Opposite parts cancel out: both at 1 give 0, which Process treats as released although
        // both are held.
        float v = parts[1] - parts[0];
        result.value.type = InputControlValueType::Float;
        result.value.value = Vector2(v, 0.0f);
        result.magnitude = Mathf::Abs(v);
    }
    return result;
}

InputAction::Candidate InputAction::Best() const {
    Candidate best;
    for (const Source& s : sources_) {
        Candidate c = Evaluate(s);
        // Strictly greater, so a tie stays with the earlier source.
        if (c.magnitude > best.magnitude) best = c;
    }
    if (best.magnitude <= 0.0f) best = Candidate{};
    return best;
}

bool InputAction::ReadValueAsButton() const {
    // Goes through a context so that polling and callbacks share one press rule.
    CallbackContext ctx;
    ctx.value_ = value_;
    return ctx.ReadValueAsButton();
}

bool InputAction::triggered() const {
    // Holds for the whole update in which Performed was raised. Disabling does not clear the
    // stamp, so the answer can still be true after a disable in that update.
    return performedUpdate_ >= 0 && performedUpdate_ == InputSystem::updateCount();
}

// ---------------------------------------------------------------------------
// Enabling

void InputAction::Enable() {
    if (enabled_) return;
    // Bad bindings throw before any state has changed, so the action stays disabled.
    CheckBindings();
    auto self = SharedFrom(this);
    enabled_ = true;
    ++changeCount_;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    activeControl_ = nullptr;
    Resolve();
    InputSystem::ActionEnabled(self);
    // Lets a Value action pick up a control that is already held. Other types wait for the next
    // event on one of their controls.
    pendingInitialCheck_ = m_Type == InputActionType::Value;
}

void InputAction::Disable() {
    if (!enabled_) return;
    // Cleared before Canceled is raised, so a handler sees the action as disabled and its call to
    // Enable is not ignored.
    enabled_ = false;
    pendingInitialCheck_ = false;
    InputSystem::ActionDisabled(*this);
    ++changeCount_;
    if (IsInProgress()) {
        value_ = {};
        Raise(InputActionPhase::Canceled, InputSystem::currentTime());
    }
    // A canceled handler may have enabled the action again.
    if (!enabled_) {
        phase_ = InputActionPhase::Disabled;
        value_ = {};
        activeControl_ = nullptr;
    }
}

// Leaves the same state as Disable, but raises no Canceled and does not tell InputSystem.
void InputAction::DisableQuietly() {
    enabled_ = false;
    pendingInitialCheck_ = false;
    ++changeCount_;
    phase_ = InputActionPhase::Disabled;
    value_ = {};
    activeControl_ = nullptr;
}

// ---------------------------------------------------------------------------
// Phases

bool InputAction::Raise(InputActionPhase phase, double time) {
    phase_ = phase;
    // Enabling, disabling and raising all move this count, so an unchanged count after the
    // handlers means that none of them did so to this action. If the stamp is 12 and a handler
    // disables and enables the action again, the count is at least 14 and the result is false
    // although enabled_ is true.
    uint64_t stamp = ++changeCount_;
    // Stamped before the handlers run, so triggered() is already true inside them.
    if (phase == InputActionPhase::Performed) performedUpdate_ = InputSystem::updateCount();
    CallbackContext ctx;
    ctx.action_ = SharedFrom(this);
    ctx.phase_ = phase;
    ctx.control_ = activeControl_;
    ctx.time_ = time;
    ctx.startTime_ = startTime_;
    ctx.value_ = value_;
    const Callback& list = phase == InputActionPhase::Started     ? started
                           : phase == InputActionPhase::Performed ? performed
                                                                  : canceled;
    list.Invoke(ctx);
    return changeCount_ == stamp && enabled_;
}

void InputAction::Cancel(double time) {
    // At rest, read as the same kind of value it had.
    value_.value = Vector2();
    // On false a handler has already moved the action on, and the reset below would overwrite its
    // new state.
    if (!Raise(InputActionPhase::Canceled, time)) return;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    activeControl_ = nullptr;
}

// Runs the phases of Button and Value actions. A magnitude above 0 starts the action and 0 cancels
// it; for buttons the press point only decides between Started and Performed.
void InputAction::Process(const Candidate& c, double time) {
    const bool actuated = c.magnitude > 0.0f;
    if (m_Type == InputActionType::Button) {
        float pressPoint = InputSystem::settings().defaultButtonPressPoint;
        if (auto* button = dynamic_cast<const ButtonControl*>(c.control)) pressPoint = button->pressPointOrDefault();
        // With a threshold below 1 the release point lies under the press point, so a value
        // hovering there does not flip the phase. A press point of 0.5 and a threshold of 0.75
        // perform at 0.5 and fall back below 0.375.
        const float releasePoint = pressPoint * InputSystem::settings().buttonReleaseThreshold;
        switch (phase_) {
        case InputActionPhase::Waiting:
            if (!actuated) return;
            // Value, control and start time are set before the raise because Raise copies them
            // into the context.
            value_ = c.value;
            activeControl_ = c.control;
            startTime_ = time;
            if (!Raise(InputActionPhase::Started, time)) return;
            // One event can raise both phases: with a press point of 0.5, a jump from 0 to 0.9
            // gives Started and Performed, a move to 0.2 just Started.
            if (c.magnitude >= pressPoint) Raise(InputActionPhase::Performed, time);
            return;
        case InputActionPhase::Started:
        case InputActionPhase::Performed:
            if (!actuated) {
                Cancel(time);
                return;
            }
            value_ = c.value;
            activeControl_ = c.control;
            // A half-released button returns to Started with its start time kept, and can perform
            // again without a cancel in between.
            if (phase_ == InputActionPhase::Started && c.magnitude >= pressPoint) Raise(InputActionPhase::Performed, time);
            else if (phase_ == InputActionPhase::Performed && c.magnitude < releasePoint) Raise(InputActionPhase::Started, time);
            return;
        default: return;
        }
    }
    // Value
    switch (phase_) {
    case InputActionPhase::Waiting:
        if (!actuated) return;
        value_ = c.value;
        activeControl_ = c.control;
        startTime_ = time;
        if (!Raise(InputActionPhase::Started, time)) return;
        Raise(InputActionPhase::Performed, time);
        return;
    case InputActionPhase::Started:
    case InputActionPhase::Performed:
        if (!actuated) {
            Cancel(time);
            return;
        }
        // An equal value raises nothing, and activeControl_ stays even if another control now
        // supplies it. The phase test still lets an action left in Started perform.
        if (c.value == value_ && phase_ == InputActionPhase::Performed) return;
        value_ = c.value;
        activeControl_ = c.control;
        Raise(InputActionPhase::Performed, time);
        return;
    default: return;
    }
}

void InputAction::OnEvent(uint64_t eventNumber, double time) {
    if (!enabled_) return;
    EnsureResolved();
    auto changed = [&](const Source& s) {
        if (s.control) return s.control->changedInEvent_ == eventNumber;
        for (const auto& [part, c] : composites_[static_cast<std::size_t>(s.composite)].parts) {
            if (c->changedInEvent_ == eventNumber) return true;
        }
        return false;
    };
    if (m_Type == InputActionType::PassThrough) {
        // Handlers may re-resolve the action: walk a copy.
        std::vector<Source> sources = sources_;
        // A changed version means that the copied composite indices may no longer fit composites_,
        // so the walk stops.
        uint64_t version = resolvedVersion_;
        for (const Source& s : sources) {
            if (resolvedVersion_ != version) return;
            if (!changed(s)) continue;
            Candidate c = Evaluate(s);
            value_ = c.value;
            activeControl_ = c.control;
            // Set only when leaving rest, so a held control keeps its first start time.
            if (phase_ == InputActionPhase::Waiting) startTime_ = time;
            if (!Raise(InputActionPhase::Performed, time)) return;
            // Back at rest: nothing is in progress any more.
            if (c.magnitude <= 0.0f) {
                phase_ = InputActionPhase::Waiting;
                activeControl_ = nullptr;
            }
        }
        return;
    }
    if (!std::any_of(sources_.begin(), sources_.end(), changed)) return;
    // One changed control is enough to compare all sources again. Releasing one control while
    // another is held therefore moves the action to the held one instead of canceling it.
    Process(Best(), time);
}

void InputAction::InitialStateCheck(double time) {
    if (!pendingInitialCheck_ || !enabled_) return;
    // Cleared first, so the check is used up even when an event has already started the action.
    pendingInitialCheck_ = false;
    if (phase_ != InputActionPhase::Waiting) return;
    EnsureResolved();
    Candidate c = Best();
    if (c.magnitude > 0.0f) Process(c, time);
}

void InputAction::OnConfigurationChanged(double time) {
    if (!enabled_) return;
    Resolve();
    // Losing the control that drove the action cancels it even if another bound control is held;
    // for a Value action the check requested below can then start it again.
    if (activeControl_ && !UsesControl(activeControl_)) {
        if (IsInProgress()) Cancel(time);
        else activeControl_ = nullptr;
    }
    // enabled_ is tested again because a Canceled handler may have disabled the action.
    if (enabled_ && m_Type == InputActionType::Value) pendingInitialCheck_ = true;
}

} // namespace Engine
