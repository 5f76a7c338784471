/*
 * Runs the input service's life cycle, keeps one ActionWatcher per watched action and answers
 * queries from those watchers. The first Update builds watchers from the navigation schemes, and
 * each later one advances them before the pointer side. Queries by name resolve the action through
 * GetAction, then read its watcher through WatcherFor. Navigation intents add a layer above: they
 * check the disable count, look up a scheme and ask about the action it names. Disable requests
 * and the watchers share state, since the count decides when the watched actions are switched off
 * and on.
 */
#include "kelmo/input/KelmoInput.h"

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/InputActionAsset.h"
#include "engine/text/Format.h"

namespace Kelmo {

using Engine::Debug;
using Engine::InputAction;
using Engine::String;

namespace {
// The arguments are passed action name first and scheme name second, although the text shows them
// the other way round.
constexpr const char* kMissingSchemeAction = "Navigation scheme '{1}' names the action '{0}', which the input actions do not hold.";
constexpr const char* kUnknownScheme = "There is no navigation scheme named '{0}'.";
// The caller of WatcherFor picks one of these messages, so the log tells which query failed.
constexpr const char* kNotWatchedDown = "IsActionDown: the action '{0}' is not being processed.";
constexpr const char* kNotWatchedOn = "IsActionOn: the action '{0}' is not being processed.";
constexpr const char* kNotWatchedUp = "IsActionUp: the action '{0}' is not being processed.";
constexpr const char* kNotWatchedRepeating = "IsActionRepeating: the action '{0}' is not being processed.";
constexpr const char* kNotWatchedLifetime = "GetActionLifetime: the action '{0}' is not being processed.";

enum class Direction { Left, Right, Up, Down };

// The strict sign test of an axis value: any non-zero component counts.
bool Points(Engine::Vector2 v, Direction d) {
    // The two components are tested independently: (0.5, 0.5) points both Right and Up, and (0, 0)
    // points nowhere.
    switch (d) {
    case Direction::Left: return v.x < 0.0f;
    case Direction::Right: return v.x > 0.0f;
    case Direction::Up: return v.y > 0.0f;
    case Direction::Down: return v.y < 0.0f;
    }
    return false;
}

const String& DirectionAction(const NavigationScheme& s, Direction d) {
    switch (d) {
    case Direction::Left: return s.navigateLeft;
    case Direction::Right: return s.navigateRight;
    case Direction::Up: return s.navigateUp;
    case Direction::Down: return s.navigateDown;
    }
    return s.navigateLeft;
}
} // namespace

// Registers by name the members marked as serialized. Runtime state such as disableRequestCount
// and the watcher map is left out.
ENGINE_DEFINE_TYPE(KelmoInput, "Kelmo") {
    type.Field("navigationSchemes", &KelmoInput::navigationSchemes);
    type.Field("logDebug", &KelmoInput::logDebug);
    type.Field("defaultRepeatDelay", &KelmoInput::defaultRepeatDelay);
    type.Field("defaultRepeatRate", &KelmoInput::defaultRepeatRate);
    type.Field("leftClickAction", &KelmoInput::leftClickAction);
    type.Field("rightClickAction", &KelmoInput::rightClickAction);
    type.Field("clickAction", &KelmoInput::clickAction);
    type.Field("switchSchemeName", &KelmoInput::switchSchemeName);
}

KelmoInput::KelmoInput() = default;
KelmoInput::~KelmoInput() = default;

// ---------------------------------------------------------------------------
// Life cycle

void KelmoInput::Awake() {
    // The first instance to wake keeps the role. A later one destroys its own object and returns
    // before live_ is set, which also keeps its OnDestroy from stopping anything.
    if (I) {
        Destroy(Engine::Ref<Engine::Object>(gameObject()));
        return;
    }
    I = this;
    live_ = true;
    DontDestroyOnLoad(Engine::Ref<Engine::Object>(gameObject()));
    playerInput_ = GetComponent<Engine::PlayerInput>();
}

void KelmoInput::Update() {
    // A duplicate waits for its destruction without touching shared input state.
    if (!live_) return;
    // Runs once, ahead of the two update calls below, so the schemes' watchers exist before they
    // are first advanced.
    if (startPending) {
        startPending = false;
        StartActionProcessor();
        StartTouchProcessor();
    }
    // Watchers advance first, so a query made during the pointer step reads this frame's states.
    UpdateActionProcessor();
    UpdateTouchProcessor();
}

void KelmoInput::OnDestroy() {
    if (!live_) return;
    // The pointer side stops while the watchers still exist.
    StopTouchProcessor();
    StopActionProcessor();
}

// ---------------------------------------------------------------------------
// The action processor

void KelmoInput::StartActionProcessor() {
    // Actions watched before the first update keep their watchers.
    if (!actionWatchers) actionWatchers = std::make_shared<decltype(actionWatchers)::element_type>();
    // Confirm and cancel are watched for every scheme, directions only in the form its navigation
    // type uses. Schemes may name the same action: the second request finds it already watched and
    // changes nothing.
    for (const NavigationScheme& scheme : navigationSchemes) {
        StartProcessing(scheme.confirmAction, scheme.name);
        StartProcessing(scheme.cancelAction, scheme.name);
        if (scheme.navigationType == NavigationType::Buttons) {
            StartProcessing(scheme.navigateLeft, scheme.name);
            StartProcessing(scheme.navigateRight, scheme.name);
            StartProcessing(scheme.navigateUp, scheme.name);
            StartProcessing(scheme.navigateDown, scheme.name);
        } else if (scheme.navigationType == NavigationType::Axis) {
            StartProcessing(scheme.navigateAxis, scheme.name);
        }
    }
    // Requests taken before the first update count like later ones.
    if (isDisabled()) SetActionProcessorEnabled(false);
}

void KelmoInput::StartProcessing(const String& actionName, const String& schemeName) {
    // An empty name means the scheme does not use this intent, so it is skipped without an error.
    if (String::IsNullOrEmpty(actionName)) return;
    // A missing action is logged and skipped here, so one bad name does not keep the remaining
    // actions from being watched.
    std::shared_ptr<InputAction> action = playerInput_->actions()->FindAction(actionName);
    if (!action) {
        Debug::LogError(Engine::Format(kMissingSchemeAction, actionName, schemeName), this);
        return;
    }
    StartProcessingAction(action, -1.0f, -1.0f);
}

void KelmoInput::StartProcessingAction(const std::shared_ptr<InputAction>& action, float repeatDelay,
                                       float repeatRate) {
    if (!action) throw Engine::ArgumentNullException("The action to process is null.");
    if (!actionWatchers) actionWatchers = std::make_shared<decltype(actionWatchers)::element_type>();
    if (actionWatchers->ContainsKey(action)) return;
    // Exact comparison works because -1 is represented exactly in a float. Only that value selects
    // the default; -0.5 would be passed on as it is.
    const float delay = repeatDelay == -1.0f ? defaultRepeatDelay : repeatDelay;
    const float rate = repeatRate == -1.0f ? defaultRepeatRate : repeatRate;
    actionWatchers->Add(action, std::make_shared<ActionWatcher>(action, delay, rate));
}

void KelmoInput::StopProcessingAction(const std::shared_ptr<InputAction>& action) {
    if (!actionWatchers || !action) return;
    std::shared_ptr<ActionWatcher> watcher;
    if (!actionWatchers->TryGetValue(action, watcher)) return;
    // Unsubscribes explicitly, because another holder of the shared pointer could keep the watcher
    // alive after its removal from the map.
    watcher->Destroy();
    actionWatchers->Remove(action);
}

void KelmoInput::UpdateActionProcessor() {
    if (!actionWatchers) return;
    // The map can be walked directly because ActionWatcher::Update changes only the watcher's own
    // state and calls no handlers.
    for (const auto& entry : *actionWatchers) entry.Value->Update();
}

void KelmoInput::StopActionProcessor() {
    if (!actionWatchers) return;
    for (const auto& entry : *actionWatchers) entry.Value->Destroy();
    // From here on a query finds no map and takes the error path of WatcherFor.
    actionWatchers.reset();
}

void KelmoInput::SetActionProcessorEnabled(bool enabled) {
    // Before the map exists the request lives only in disableRequestCount, which
    // StartActionProcessor checks once it has created the watchers.
    if (!actionWatchers) return;
    // Disabling cancels actions in progress, whose handlers run meanwhile: walk a copy.
    std::vector<std::shared_ptr<InputAction>> actions;
    actions.reserve(static_cast<size_t>(actionWatchers->Count()));
    for (const auto& entry : *actionWatchers) actions.push_back(entry.Value->action());
    for (const auto& action : actions) {
        if (enabled) action->Enable();
        else action->Disable();
    }
}

// ---------------------------------------------------------------------------
// Actions

std::shared_ptr<InputAction> KelmoInput::GetAction(const String& name) {
    std::shared_ptr<InputAction> action;
    if (!actionCache.TryGetValue(name, action)) {
        // An unknown name throws before Add is reached, so a failed lookup is not cached.
        action = (*playerInput_->actions())[name];
        actionCache.Add(name, action);
    }
    // Done on cache hits too, so each lookup by name also enables an action that was disabled
    // since the last one.
    action->Enable();
    return action;
}

bool KelmoInput::IsActionTriggered(const String& name) { return GetAction(name)->triggered(); }

Engine::Vector2 KelmoInput::GetActionVector(const String& name) {
    return GetAction(name)->ReadValue<Engine::Vector2>();
}

float KelmoInput::GetActionFloat(const String& name) { return GetAction(name)->ReadValue<float>(); }

const std::shared_ptr<ActionWatcher>& KelmoInput::WatcherFor(const std::shared_ptr<InputAction>& action,
                                                             const char* query) const {
    if (!action) throw Engine::ArgumentNullException("The action is null.");
    // A map that was not made yet is treated like a missing entry. A query before the first update
    // therefore throws, unless the action was already given to StartProcessingAction.
    if (!actionWatchers || !actionWatchers->ContainsKey(action)) {
        Debug::LogError(Engine::Format(query, action->ToString()), this);
        throw Engine::KeyNotFoundException("The action '" + action->ToString() + "' has no watcher.");
    }
    // The reference points into the map, so it must not be kept past the removal of the action or
    // the end of the processor.
    return actionWatchers->Get(action);
}

bool KelmoInput::IsActionDown(const String& name) { return IsActionDown(GetAction(name)); }
bool KelmoInput::IsActionDown(const std::shared_ptr<InputAction>& action) {
    return WatcherFor(action, kNotWatchedDown)->isDown();
}
bool KelmoInput::IsActionOn(const String& name) { return IsActionOn(GetAction(name)); }
bool KelmoInput::IsActionOn(const std::shared_ptr<InputAction>& action) {
    return WatcherFor(action, kNotWatchedOn)->isOn();
}
bool KelmoInput::IsActionUp(const String& name) { return IsActionUp(GetAction(name)); }
bool KelmoInput::IsActionUp(const std::shared_ptr<InputAction>& action) {
    return WatcherFor(action, kNotWatchedUp)->isUp();
}
bool KelmoInput::IsActionRepeating(const String& name) { return IsActionRepeating(GetAction(name)); }
bool KelmoInput::IsActionRepeating(const std::shared_ptr<InputAction>& action) {
    return WatcherFor(action, kNotWatchedRepeating)->isRepeating();
}
float KelmoInput::GetActionLifetime(const String& name) { return GetActionLifetime(GetAction(name)); }
float KelmoInput::GetActionLifetime(const std::shared_ptr<InputAction>& action) {
    // Counted from the end of the repeat delay, not from the press: with a delay of 0.35 s, an
    // update 0.25 s after the press gives about -0.10. After a release the last value stays, since
    // the watcher recomputes it only while held.
    return static_cast<float>(WatcherFor(action, kNotWatchedLifetime)->lifeTime());
}

// ---------------------------------------------------------------------------
// Disable requests

void KelmoInput::AddDisableRequest() {
    ++disableRequestCount;
    // Repeated for each request, so a watched action that GetAction enabled in between is disabled
    // again.
    SetActionProcessorEnabled(false);
}

void KelmoInput::RemoveDisableRequest() {
    // From 2 the count drops to 1 and the actions stay disabled; from 1 it reaches 0 and they are
    // enabled. A removal without a matching request stays at 0 and enables them as well.
    disableRequestCount = disableRequestCount - 1 > 0 ? disableRequestCount - 1 : 0;
    if (disableRequestCount == 0) SetActionProcessorEnabled(true);
}

// ---------------------------------------------------------------------------
// Navigation

NavigationScheme KelmoInput::GetNavigation(const String& schemeName) {
    for (const NavigationScheme& scheme : navigationSchemes) {
        // Returned by value, so a caller's changes do not reach navigationSchemes.
        if (scheme.name == schemeName) return scheme;
    }
    Debug::LogError(Engine::Format(kUnknownScheme, schemeName), this);
    return NavigationScheme{};
}

namespace {
// One intent: the press (or repeating press) of a direction in `scheme`.
template <class Query>
bool DirectionIntent(KelmoInput& input, const String& schemeName, Direction d, Query query) {
    // Must come before GetAction, which would enable the action again in spite of the request.
    if (input.isDisabled()) return false;
    NavigationScheme scheme = input.GetNavigation(schemeName);
    if (scheme.navigationType == NavigationType::Buttons) {
        const String& name = DirectionAction(scheme, d);
        if (String::IsNullOrEmpty(name)) return false;
        return query(input.GetAction(name));
    }
    if (scheme.navigationType == NavigationType::Axis) {
        if (String::IsNullOrEmpty(scheme.navigateAxis)) return false;
        std::shared_ptr<InputAction> axis = input.GetAction(scheme.navigateAxis);
        // The whole axis has one watcher, so its press is shared by the four directions. Swinging
        // from left to right without a release starts no new press, and a diagonal press can
        // answer for two directions at once. The state dates from the last update, while the axis
        // value is read now.
        return query(axis) && Points(axis->ReadValue<Engine::Vector2>(), d);
    }
    // A scheme of any other navigation type has no directions.
    return false;
}

// These two functors let DirectionIntent serve both the press and the repeating form. They use the
// overloads taking an action, so one without a watcher throws instead of answering false.
struct DownQuery {
    KelmoInput* input;
    bool operator()(const std::shared_ptr<InputAction>& a) const { return input->IsActionDown(a); }
};
struct RepeatingQuery {
    KelmoInput* input;
    bool operator()(const std::shared_ptr<InputAction>& a) const { return input->IsActionRepeating(a); }
};
} // namespace

bool KelmoInput::IsConfirmButtonDown(const String& schemeName) {
    if (isDisabled()) return false;
    NavigationScheme scheme = GetNavigation(schemeName);
    // Without this check an empty name would go on to GetAction, which throws for a name the asset
    // does not hold.
    if (String::IsNullOrEmpty(scheme.confirmAction)) return false;
    return IsActionDown(GetAction(scheme.confirmAction));
}

bool KelmoInput::IsCancelButtonDown(const String& schemeName) {
    if (isDisabled()) return false;
    NavigationScheme scheme = GetNavigation(schemeName);
    if (String::IsNullOrEmpty(scheme.cancelAction)) return false;
    return IsActionDown(GetAction(scheme.cancelAction));
}

bool KelmoInput::IsLeftButtonDown(const String& s) { return DirectionIntent(*this, s, Direction::Left, DownQuery{this}); }
bool KelmoInput::IsRightButtonDown(const String& s) { return DirectionIntent(*this, s, Direction::Right, DownQuery{this}); }
bool KelmoInput::IsUpButtonDown(const String& s) { return DirectionIntent(*this, s, Direction::Up, DownQuery{this}); }
bool KelmoInput::IsDownButtonDown(const String& s) { return DirectionIntent(*this, s, Direction::Down, DownQuery{this}); }
bool KelmoInput::IsLeftButtonRepeating(const String& s) {
    return DirectionIntent(*this, s, Direction::Left, RepeatingQuery{this});
}
bool KelmoInput::IsRightButtonRepeating(const String& s) {
    return DirectionIntent(*this, s, Direction::Right, RepeatingQuery{this});
}
bool KelmoInput::IsUpButtonRepeating(const String& s) {
    return DirectionIntent(*this, s, Direction::Up, RepeatingQuery{this});
}
bool KelmoInput::IsDownButtonRepeating(const String& s) {
    return DirectionIntent(*this, s, Direction::Down, RepeatingQuery{this});
}

bool KelmoInput::IsIntentButtonDown(const String& schemeName) {
    if (isDisabled()) return false;
    NavigationScheme scheme = GetNavigation(schemeName);
    // An empty confirm name skips only this test, and the directions are still tried. The cancel
    // action is not consulted.
    if (!String::IsNullOrEmpty(scheme.confirmAction) && IsActionDown(GetAction(scheme.confirmAction))) return true;
    // Stops at the first direction that answers true. Each call looks the scheme up again, so an
    // unknown scheme name logs five errors in one query: one from the lookup above and one per
    // direction.
    return IsLeftButtonDown(schemeName) || IsRightButtonDown(schemeName) || IsUpButtonDown(schemeName) ||
           IsDownButtonDown(schemeName);
}

} // namespace Kelmo
