/*
 * Decides whether a game object is active from three bit masks of context flags. Each mask is
 * expanded through its member table into one bool per selected flag; EvaluateContext answers a
 * flag from PlatformState or Application, and the static Evaluate reduces the list by the group's
 * mode. UpdateActive applies the combined answer, on enable and on PlatformState's change events.
 * Awake and OnDestroy pick the events by testing the input and display masks, so neither mask may
 * change to or from None in between, or subscribing and unsubscribing no longer match.
 */
#include "kelmo/ui/ContextuallyActive.h"

#include <array>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

namespace {

// The members of each enumeration in ascending order of value, zero skipped.
constexpr std::array kPlatformMembers = {
    PlatformContext::Desktop, PlatformContext::Console, PlatformContext::Mobile, PlatformContext::Editor,
    PlatformContext::Tablet,  PlatformContext::SupportsQuit, PlatformContext::CanChangeResolution};
// Evaluations and FlagCount see only what these tables list, so a new enumerator needs an entry
// here as well as a case in EvaluateContext.
constexpr std::array kInputMembers = {InputContext::HasKeyboard, InputContext::HasGamepad, InputContext::UsingGamepad,
                                      InputContext::HasMouse,    InputContext::UsingMouse, InputContext::HasPen,
                                      InputContext::UsingPen};
constexpr std::array kDisplayMembers = {DisplayContext::Landscape, DisplayContext::Portrait};

// Gives one result per selected member, in table order; unselected members add nothing and bits
// outside the table are ignored. An input mask of 10 selects HasGamepad (2) and HasMouse (8), so
// the list has two entries.
template <class E, std::size_t N>
std::vector<bool> Evaluations(E mask, const std::array<E, N>& members) {
    std::vector<bool> results;
    for (E member : members) {
        if ((static_cast<int32_t>(mask) & static_cast<int32_t>(member)) != 0)
            results.push_back(ContextuallyActive::EvaluateContext(member));
    }
    return results;
}

template <class E, std::size_t N>
int32_t FlagCount(E flags, const std::array<E, N>& members) {
    int32_t count = 0;
    for (E member : members) {
        const int32_t bits = static_cast<int32_t>(member);
        // A member counts when all its bits are set: display flags 3 contain Landscape (1) and
        // Portrait (2) and give 2, while None gives 0.
        if ((static_cast<int32_t>(flags) & bits) == bits) ++count;
    }
    return count;
}

using Handler = Engine::Delegate<void()>;

} // namespace

ENGINE_DEFINE_TYPE(ContextuallyActive, "Kelmo") {
    type.Field("activateMode", &ContextuallyActive::activateMode);
    type.Field("platformContext", &ContextuallyActive::platformContext);
    type.Field("platformCondition", &ContextuallyActive::platformCondition);
    type.Field("inputContext", &ContextuallyActive::inputContext);
    type.Field("inputCondition", &ContextuallyActive::inputCondition);
    type.Field("displayContext", &ContextuallyActive::displayContext);
    type.Field("displayCondition", &ContextuallyActive::displayCondition);
}

void ContextuallyActive::Awake() {
    const Handler update(this, &ContextuallyActive::UpdateActive);
    // With platform flags alone neither branch subscribes, which leaves OnEnable as the trigger
    // within this class.
    if (watchInputState()) {
        PlatformState::onChangeTouch += update;
        PlatformState::onChangeGamepad += update;
        PlatformState::onChangeMouse += update;
        PlatformState::onChangePen += update;
    }
    if (watchDisplayState()) PlatformState::onChangeDisplay += update;
}

// Makes the first evaluation, since Awake only subscribes. It also tests the conditions again when
// other code activates the object.
void ContextuallyActive::OnEnable() { UpdateActive(); }

void ContextuallyActive::OnDestroy() {
    // This is a new delegate built from the same object and method as in Awake; removal relies on
    // the two comparing equal.
    const Handler update(this, &ContextuallyActive::UpdateActive);
    if (watchInputState()) {
        PlatformState::onChangeTouch -= update;
        PlatformState::onChangeGamepad -= update;
        PlatformState::onChangeMouse -= update;
        PlatformState::onChangePen -= update;
    }
    if (watchDisplayState()) PlatformState::onChangeDisplay -= update;
}

void ContextuallyActive::UpdateActive() {
    bool active = Evaluate();
    // Inverts the combined result, not each group: if the platform group holds and the input group
    // fails, Evaluate gives false and the object is shown. With no flags selected Evaluate gives
    // true, so this mode hides the object.
    if (activateMode == ActivateMode::ActiveWhenFalse) active = !active;
    gameObject()->SetActive(active);
}

bool ContextuallyActive::Evaluate() const {
    // Stops at the first group that fails, so the later groups are then not queried.
    return Evaluate(GetPlatformEvaluations(), platformCondition) && Evaluate(GetInputEvaluations(), inputCondition) &&
           Evaluate(GetDisplayEvaluations(), displayCondition);
}

std::vector<bool> ContextuallyActive::GetPlatformEvaluations() const {
    return Evaluations(platformContext, kPlatformMembers);
}
std::vector<bool> ContextuallyActive::GetInputEvaluations() const { return Evaluations(inputContext, kInputMembers); }
std::vector<bool> ContextuallyActive::GetDisplayEvaluations() const {
    return Evaluations(displayContext, kDisplayMembers);
}

bool ContextuallyActive::Evaluate(const std::vector<bool>& results, ConditionMode mode) {
    // Has to come before the switch: Any over an empty list would give false, and a group with no
    // flag selected would then fail the whole test.
    if (results.empty()) return true;
    if (results.size() == 1) return results.front();
    switch (mode) {
    case ConditionMode::All:
        for (bool r : results)
            if (!r) return false;
        return true;
    case ConditionMode::Any:
        for (bool r : results)
            if (r) return true;
        return false;
    }
    // Reached when the mode holds a number other than the two enumerators; the group then does not
    // restrict.
    return true;
}

// The switch compares the whole value, so a combined mask such as Desktop with Editor (1 + 8 = 9)
// matches no case and gives false. Masks have to be split into single flags first, as Evaluations
// does.
bool ContextuallyActive::EvaluateContext(PlatformContext context) {
    switch (context) {
    case PlatformContext::Desktop: return PlatformState::isDesktop();
    case PlatformContext::Console: return Engine::Application::isConsolePlatform();
    case PlatformContext::Mobile: return Engine::Application::isMobilePlatform();
    case PlatformContext::Editor: return Engine::Application::isEditor();
    case PlatformContext::Tablet: return PlatformState::isTablet();
    case PlatformContext::SupportsQuit: return PlatformState::supportsQuit();
    case PlatformContext::CanChangeResolution: return PlatformState::canChangeResolution();
    default: return false;
    }
}

bool ContextuallyActive::EvaluateContext(InputContext context) {
    switch (context) {
    case InputContext::HasKeyboard: return PlatformState::hasKeyboard();
    case InputContext::HasGamepad: return PlatformState::hasGamepad();
    case InputContext::UsingGamepad: return PlatformState::isUsingGamepad();
    case InputContext::HasMouse: return PlatformState::hasMouse();
    case InputContext::UsingMouse: return PlatformState::isUsingMouse();
    case InputContext::HasPen: return PlatformState::hasPen();
    case InputContext::UsingPen: return PlatformState::isUsingPen();
    default: return false;
    }
}

bool ContextuallyActive::EvaluateContext(DisplayContext context) {
    switch (context) {
    case DisplayContext::Landscape: return PlatformState::isLandscape();
    case DisplayContext::Portrait: return PlatformState::isPortrait();
    default: return false;
    }
}

// Counts the selected flags without testing them, so the number equals the length of the list that
// the matching evaluations getter returns for the same mask.
int32_t ContextuallyActive::GetActiveFlagCount(PlatformContext flags) { return FlagCount(flags, kPlatformMembers); }
int32_t ContextuallyActive::GetActiveFlagCount(InputContext flags) { return FlagCount(flags, kInputMembers); }
int32_t ContextuallyActive::GetActiveFlagCount(DisplayContext flags) { return FlagCount(flags, kDisplayMembers); }

} // namespace Kelmo
