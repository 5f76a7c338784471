// ToggleButtonGroup: registries, focus, the ordered list, stepping, selection
// and the per-frame update. Navigation is in ToggleButtonGroupNavigation.cpp,
// the grid in ToggleButtonGroupGrid.cpp.
#include "kelmo/ui/ToggleButtonGroup.h"

#include <algorithm>
#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(ToggleButtonGroupNavigation, "Kelmo") {
    type.Field("up", &ToggleButtonGroupNavigation::up);
    type.Field("down", &ToggleButtonGroupNavigation::down);
    type.Field("left", &ToggleButtonGroupNavigation::left);
    type.Field("right", &ToggleButtonGroupNavigation::right);
}

ENGINE_DEFINE_TYPE(ToggleButtonGroup, "Kelmo") {
    type.Field("axis", &ToggleButtonGroup::axis);
    type.Field("context", &ToggleButtonGroup::context);
    type.Field("navigation", &ToggleButtonGroup::navigation);
    type.Field("toggleBehavior", &ToggleButtonGroup::toggleBehavior);
    type.Field("wrapAround", &ToggleButtonGroup::wrapAround);
    type.Field("allowCancel", &ToggleButtonGroup::allowCancel);
    type.Field("loseFocusOnConfirm", &ToggleButtonGroup::loseFocusOnConfirm);
    type.Field("togglesOffOnFocus", &ToggleButtonGroup::togglesOffOnFocus);
    type.Field("togglesOffOnLoseFocus", &ToggleButtonGroup::togglesOffOnLoseFocus);
    type.Field("resetSelectionOnLoseFocus", &ToggleButtonGroup::resetSelectionOnLoseFocus);
    type.Field("focusOnEnable", &ToggleButtonGroup::focusOnEnable);
}

namespace {

constexpr const char* kPrefix = "ToggleButtonGroup: ";

String Named(const ToggleButtonGroup& group) { return "'" + group.name() + "'"; }

// Accepts an empty handle, which Named cannot, so a log line can be built before the group is
// known to exist.
String NameOf(const Ref<ToggleButtonGroup>& group) {
    if (!group) return "(none)";
    return Named(*group);
}

} // namespace

// -- Registries ---------------------------------------------------------------

Dictionary<String, Ref<ToggleButtonGroup>>& ToggleButtonGroup::focusedGroup() {
    // A function-local static is built on the first call, so the registry is ready whenever it is
    // first needed, and all groups share it.
    static Dictionary<String, Ref<ToggleButtonGroup>> registry;
    return registry;
}

Dictionary<String, int32_t>& ToggleButtonGroup::minimumFocusPriority() {
    static Dictionary<String, int32_t> registry;
    return registry;
}

Dictionary<String, std::shared_ptr<ToggleButtonGroup::PriorityMap>>& ToggleButtonGroup::pendingFocusGroups() {
    // The inner maps are held by pointer, so a reference from GetPendingFocusDictionary stays good
    // when another context is added to the outer dictionary.
    static Dictionary<String, std::shared_ptr<PriorityMap>> registry;
    return registry;
}

Ref<ToggleButtonGroup> ToggleButtonGroup::GetFocusedGroup(const String& context) {
    // An unknown context and one whose focus was cleared both come out as an empty handle.
    return focusedGroup().GetValueOrDefault(context);
}

bool ToggleButtonGroup::IsAnythingFocused(const String& context) {
    return static_cast<bool>(GetFocusedGroup(context));
}

bool ToggleButtonGroup::IsAnythingPendingFocus(const String& context) {
    // This follows the choice made by GetPendingFocusGroup, so a context whose best group lies
    // below the minimum priority counts as having nothing pending.
    return static_cast<bool>(GetPendingFocusGroup(context));
}

bool ToggleButtonGroup::IsAnythingFocusedOrPending(const String& context) {
    return IsAnythingFocused(context) || IsAnythingPendingFocus(context);
}

void ToggleButtonGroup::LoseFocusAll(const String& context) {
    if (auto group = GetFocusedGroup(context)) group->LoseFocus();
}

void ToggleButtonGroup::RegisterPendingFocus(const Ref<ToggleButtonGroup>& group, int32_t priority) {
    Log(kPrefix + String("registering ") + NameOf(group) + " for pending focus at priority " + Engine::ToString(priority) +
            ".",
        group.get());
    PriorityMap& pending = GetPendingFocusDictionary(group->context);
    Ref<ToggleButtonGroup> held;
    if (pending.TryGetValue(priority, held) && held) {
        Debug::LogError(kPrefix + Named(*group) + " registered for pending focus at priority " + Engine::ToString(priority) +
                            ", which " + Named(*held) + " already holds.",
                        held.get());
    }
    // There is one slot per priority in each context: the new group replaces the one that held it,
    // which is then no longer pending at that priority.
    pending.Set(priority, group);
}

void ToggleButtonGroup::UnregisterPendingFocus(const Ref<ToggleButtonGroup>& group) {
    // A group unregisters itself while being destroyed too: read it even then.
    ToggleButtonGroup* g = group.unchecked();
    if (!g) throw NullReferenceException("UnregisterPendingFocus needs a group.");
    Log(kPrefix + String("unregistering ") + Named(*g) + " from pending focus.", g);
    PriorityMap& pending = GetPendingFocusDictionary(g->context);
    int32_t found = 0;
    int32_t key = 0;
    for (const auto& entry : pending) {
        if (entry.Value == group) {
            ++found;
            key = entry.Key;
        }
    }
    // The removal waits until the loop has ended, because taking an entry out would disturb the
    // iteration over the same map. It is done for a group found under exactly one priority.
    if (found == 1) pending.Remove(key);
}

bool ToggleButtonGroup::IsRegisteredPendingFocus(const Ref<ToggleButtonGroup>& group) {
    // Searches by group, whatever its priority. Unlike GetPendingFocusGroup it ignores the minimum
    // priority, so a group that cannot take the focus yet is still reported as registered.
    PriorityMap& pending = GetPendingFocusDictionary(group->context);
    for (const auto& entry : pending) {
        if (entry.Value == group) return true;
    }
    return false;
}

// Returns the live group with the highest priority, or none if that priority is below the
// context's minimum. With A at 2, B at 5 and a minimum of 3 the result is B. If B was destroyed,
// its entry is dropped, the next pass finds A at 2, and the result is empty. Each retry removes
// one entry, so the loop ends.
Ref<ToggleButtonGroup> ToggleButtonGroup::GetPendingFocusGroup(const String& context) {
    PriorityMap& pending = GetPendingFocusDictionary(context);
    for (;;) {
        if (pending.Count() == 0) return {};
        // Starting from -1 means that only priorities of 0 and above can be chosen.
        int32_t best = -1;
        Ref<ToggleButtonGroup> bestGroup;
        bool found = false;
        for (const auto& entry : pending) {
            if (entry.Key > best) {
                best = entry.Key;
                bestGroup = entry.Value;
                found = true;
            }
        }
        if (!found) return {};
        if (!bestGroup) {
            // A destroyed group left behind: drop it and look again.
            pending.Remove(best);
            continue;
        }
        if (best < GetMinimumFocusPriority(context)) return {};
        return bestGroup;
    }
}

ToggleButtonGroup::PriorityMap& ToggleButtonGroup::GetPendingFocusDictionary(const String& context) {
    auto& all = pendingFocusGroups();
    std::shared_ptr<PriorityMap> map;
    // The map is created on demand, so even a query leaves an empty map behind for a new context
    // and callers need no null check.
    if (!all.TryGetValue(context, map) || !map) {
        map = std::make_shared<PriorityMap>();
        all.Set(context, map);
    }
    return *map;
}

int32_t ToggleButtonGroup::GetMinimumFocusPriority(const String& context) {
    auto& all = minimumFocusPriority();
    int32_t value = 0;
    if (!all.TryGetValue(context, value)) {
        // The lowest int32_t stands for no minimum: no priority is below it. It is stored, so
        // later queries find an entry.
        value = std::numeric_limits<int32_t>::min();
        all.Add(context, value);
    }
    return value;
}

void ToggleButtonGroup::SetMinimumFocusPriority(int32_t priority, const String& context) {
    minimumFocusPriority().Set(context, priority);
}

void ToggleButtonGroup::SetFocusedGroup(const Ref<ToggleButtonGroup>& group) {
    // This overwrites the entry without telling the previous holder, whose isFocused() simply
    // turns false. Callbacks are left to Focus and LoseFocus.
    focusedGroup().Set(group->context, group);
}

// The key stays in the registry with an empty handle, which readers treat as unfocused.
void ToggleButtonGroup::ClearFocusedGroup(const String& context) { focusedGroup().Set(context, Ref<ToggleButtonGroup>()); }

void ToggleButtonGroup::Log(const String& message, const Object* context) {
    // Trace messages appear only when a KelmoInput exists and has logDebug set. Errors and
    // warnings in this class go straight to Debug and do not depend on it.
    KelmoInput* input = KelmoInput::I.get();
    if (input && input->logDebug) Debug::Log(message, context);
}

// -- State --------------------------------------------------------------------

Ref<ToggleButtonGroup> ToggleButtonGroup::Self() const {
    return Ref<ToggleButtonGroup>(const_cast<ToggleButtonGroup*>(this));
}

bool ToggleButtonGroup::isFocused() const {
    // Focus is not a field of the group but its entry in the registry, looked up by context. The
    // context must therefore not change while the group is focused, or LoseFocus would look under
    // the new name and leave the old entry in place.
    return GetFocusedGroup(context) == this;
}

Ref<Toggle> ToggleButtonGroup::selectedToggle() const {
    // An unfocused group reports no selection although selectedIndex keeps its value for the next
    // Focus.
    if (!isFocused() || !sortedToggles) return {};
    if (selectedIndex < 0 || selectedIndex >= sortedToggles->Count()) return {};
    return (*sortedToggles)[selectedIndex];
}

bool ToggleButtonGroup::HasValidToggle() const {
    if (!sortedToggles) return false;
    for (const auto& toggle : *sortedToggles) {
        if (IsValidToggle(toggle)) return true;
    }
    return false;
}

bool ToggleButtonGroup::anyOptionsAvailable() const { return HasValidToggle(); }

bool ToggleButtonGroup::IsValidToggle(const Ref<Toggle>& toggle) const {
    Toggle* t = toggle.get();
    if (!t) return false;
    // A toggle that is not interactable can still be stepped onto if it is a ToggleButton with
    // navigableWhenNotInteractable set. Update tests interactable() again on confirm, so such a
    // button can be selected but is not switched on by confirming.
    bool navigable = t->interactable();
    if (!navigable) {
        if (auto* button = dynamic_cast<ToggleButton*>(t)) navigable = button->navigableWhenNotInteractable;
    }
    return navigable && t->gameObject()->activeInHierarchy();
}

// -- Life cycle ---------------------------------------------------------------

void ToggleButtonGroup::Awake() {
    ToggleGroup::Awake();
    sortedToggles.reset();
}

void ToggleButtonGroup::OnEnable() {
    ToggleGroup::OnEnable();
    focusedSinceEnable = false;
    // Dropping the list makes the next Focus build it from the toggles that belong to the group by
    // then. selectedIndex is left alone.
    sortedToggles.reset();
}

void ToggleButtonGroup::OnDisable() {
    ToggleGroup::OnDisable();
    // Releases the context so that a disabled group does not keep it. For a group without the
    // focus the call returns at once.
    if (Application::isPlaying()) LoseFocus();
}

// -- Focus --------------------------------------------------------------------

void ToggleButtonGroup::Focus(const Ref<Toggle>& toggle) {
    // Read once, before the registry changes. A group that already has the focus only moves its
    // selection: onFocus is not raised and the toggles are not switched off again.
    const bool focused = isFocused();
    if (!focused) {
        if (auto other = GetFocusedGroup(context)) {
            Debug::LogError(kPrefix + Named(*this) + " takes the focus while " + Named(*other) +
                                " holds it in the same context.",
                            this);
        }
    }
    if (!sortedToggles) BuildSortedToggleList({});
    if (!HasValidToggle()) Debug::LogError(kPrefix + Named(*this) + " has no valid toggle to focus.", this);

    if (focused) {
        if (toggle) SelectToggle(toggle);
        return;
    }
    SetFocusedGroup(Self());
    // The next Update does nothing, so a press that led to this focus is not also taken as a
    // confirm or a step in the group.
    skipNextUpdate = true;
    onFocus.Invoke();
    Log(kPrefix + Named(*this) + " took the focus.", this);
    // Done before the selection below; with ToggleOnSelect the selected toggle would otherwise be
    // switched off again straight away.
    if (togglesOffOnFocus) SetAllTogglesOff(true);
    if (!toggle) {
        // Start the search at the remembered position: its toggle if still valid, else the next valid one.
        selectedIndex -= 1;
        // With position 2 remembered, the index was lowered to 1, so a step of +1 tests position 2
        // first and moves on to 3 only if 2 is not valid.
        selectedIndex = GetNextToggleIndex(+1, true);
        SelectToggle(selectedIndex);
    } else {
        SelectToggle(toggle);
    }
}

void ToggleButtonGroup::LoseFocus() {
    if (!isFocused()) return;
    // The event system's selection is cleared only if it is a toggle from this group's list; a
    // selection made elsewhere is left as it is.
    if (EventSystem* es = EventSystem::current()) {
        if (GameObject* selected = es->currentSelectedGameObject().get()) {
            Ref<Toggle> toggle = selected->GetComponent<Toggle>();
            if (toggle && sortedToggles && sortedToggles->Contains(toggle)) es->SetSelectedGameObject(Ref<GameObject>());
        }
    }
    // The registry is cleared before onLoseFocus, so a listener finds the context free and can
    // focus another group without the conflict error in Focus.
    ClearFocusedGroup(context);
    onLoseFocus.Invoke();
    Log(kPrefix + Named(*this) + " lost the focus.", this);
    if (togglesOffOnLoseFocus) SetAllTogglesOff(true);
    // Without this setting the index survives, and the next Focus starts from the same position.
    if (resetSelectionOnLoseFocus) selectedIndex = 0;
}

// -- The ordered list, stepping and selection --------------------------------

void ToggleButtonGroup::BuildSortedToggleList(const Ref<RectTransform>& layoutRoot) {
    if (skipNextUpdate && !layoutRoot)
        Debug::LogWarning(kPrefix + Named(*this) + " builds its toggle list before its first update.", this);
    // Sorting reads the toggles' positions, so pending layout has to be applied first; otherwise
    // the order would come from outdated places.
    if (layoutRoot) LayoutRebuilder::ForceRebuildLayoutImmediate(layoutRoot);

    // Remember the toggle, not its index: equal keys may come out in another order.
    const Ref<Toggle> remembered = selectedToggle();
    auto list = std::make_shared<List<Ref<Toggle>>>();
    for (const auto& toggle : m_Toggles) list->Add(toggle);
    const auto x = [](const Ref<Toggle>& t) { return t->transform()->position().x; };
    const auto y = [](const Ref<Toggle>& t) { return t->transform()->position().y; };
    // Both names share one list object, so the sorting below orders the list that the other
    // methods use.
    sortedToggles = list;
    switch (axis) {
    case Axis::Horizontal:
        list->Sort([&](const Ref<Toggle>& a, const Ref<Toggle>& b) { return x(a) < x(b); });
        break;
    case Axis::Vertical:
        // In UI space y grows upward, so sorting downward puts the top toggle first: y = 300 comes
        // before y = 100. Horizontal sorts upward, from left to right.
        list->Sort([&](const Ref<Toggle>& a, const Ref<Toggle>& b) { return y(a) > y(b); });
        break;
    case Axis::Grid:
        list->Sort([&](const Ref<Toggle>& a, const Ref<Toggle>& b) { return y(a) > y(b); });
        BuildGridMap();
        break;
    }
    if (remembered) {
        // If B is selected in A, B, C and a new toggle X sorts to the front, B is found at 2 in X,
        // A, B, C and selectedIndex moves from 1 to 2.
        const int32_t at = list->IndexOf(remembered);
        if (at >= 0) {
            selectedIndex = at;
            return;
        }
    }
    // The selected toggle left the group: keep the position, inside the new list.
    if (selectedIndex >= list->Count()) selectedIndex = std::max(0, list->Count() - 1);
}

// Finds the position reached by a step without selecting it. The first move covers the whole
// direction, then the search goes on one by one: from 1 with +3 in a list of six it tests 4, then
// 5. With an empty list the result is a position that SelectToggle refuses.
int32_t ToggleButtonGroup::GetNextToggleIndex(int32_t direction, bool wrap) const {
    if (direction == 0) {
        Debug::LogError(kPrefix + Named(*this) + " was asked to step by 0.", this);
        return selectedIndex;
    }
    const int32_t count = sortedToggles ? sortedToggles->Count() : 0;
    const bool wraps = wrapAround && wrap;
    int32_t i = selectedIndex + direction;
    if (i < 0) {
        if (!wraps) return selectedIndex;
        // Leaving the list lands on the opposite end, however large the step was: from 3 in a list
        // of four, both +1 and +3 continue at 0.
        i = count - 1;
    } else if (i >= count) {
        if (!wraps) return selectedIndex;
        i = 0;
    }
    const int32_t step = direction > 0 ? 1 : -1;
    // The search makes one pass to the end of the list. From 1 in a list of four where only 0 is
    // valid, +1 tests 2 and 3 and stops; with wrapAround set the result is then 0.
    for (; i >= 0 && i < count; i += step) {
        if (IsValidToggle((*sortedToggles)[i])) return i;
    }
    // Past the end the result is the far end (not its first valid toggle), or the position kept.
    if (step > 0) return wrapAround ? 0 : selectedIndex;
    return wrapAround ? count - 1 : selectedIndex;
}

void ToggleButtonGroup::SelectToggle(int32_t index) {
    if (!isFocused()) return;
    if (!sortedToggles || index < 0 || index >= sortedToggles->Count()) {
        Debug::LogWarning(kPrefix + Named(*this) + " has no toggle at position " + Engine::ToString(index) + " to select.",
                          this);
        return;
    }
    // Stored before the toggle is touched, because switching it on makes a ToggleButton compare
    // itself with selectedToggle(). With the old index still in place it would call Focus on this
    // group again.
    selectedIndex = index;
    Ref<Toggle> toggle = (*sortedToggles)[index];
    toggle->Select();
    if (toggleBehavior == ToggleBehavior::ToggleOnSelect) toggle->isOn(true);
    onSelect.Invoke();
}

void ToggleButtonGroup::SelectToggle(const Ref<Toggle>& toggle) {
    // The search covers the list as last built, so a toggle that joined the group later is not
    // found until the list is rebuilt. A missing list gives -1 as well.
    const int32_t at = sortedToggles ? sortedToggles->IndexOf(toggle) : -1;
    if (at < 0) {
        Debug::LogError(kPrefix + Named(*this) + " cannot select a toggle that is not in the group.", this);
        return;
    }
    SelectToggle(at);
}

// -- Update -------------------------------------------------------------------

void ToggleButtonGroup::Update() {
    if (skipNextUpdate) {
        skipNextUpdate = false;
        return;
    }
    KelmoInput* input = KelmoInput::I.get();
    if (!isFocused()) {
        // Happens once per enabling: OnEnable clears the flag, and a group that later loses the
        // focus does not take it back this way.
        if (focusOnEnable && !focusedSinceEnable) {
            Focus({});
            focusedSinceEnable = true;
            return;
        }
        // Only the group chosen for its context may go on, and only while no group holds the focus
        // there. It then waits for an intent press. Focus does not take the group out of the
        // pending map itself.
        if (GetPendingFocusGroup(context) != this) return;
        if (IsAnythingFocused(context)) return;
        if (input && input->IsIntentButtonDown(context)) Focus({});
        return;
    }
    if (!input) return;

    bool linked = false;
    if (Toggle* selected = selectedToggle().get()) {
        // Explicit links on the selected toggle come first; stepping along the axis is used when
        // they did not handle the input.
        if (selected->navigation().mode() == Navigation::Mode::Explicit) linked = HandleExplicitNavigation();
    }
    if (!linked) {
        switch (axis) {
        case Axis::Horizontal:
        case Axis::Vertical: HandleListInput(); break;
        case Axis::Grid: HandleGridInput(); break;
        }
    }

    if (input->IsConfirmButtonDown(context)) {
        if (toggleBehavior == ToggleBehavior::ToggleOnConfirm) {
            // Read again after the navigation above, so a step and a confirm in the same frame
            // switch on the newly selected toggle.
            Ref<Toggle> selected = selectedToggle();
            if (selected && selected->interactable()) selected->isOn(true);
        }
        // Raised while the group still has the focus, so listeners can read selectedToggle(). It
        // is raised even if no toggle was switched on. If a listener gives the focus away, the
        // LoseFocus below does nothing.
        onConfirm.Invoke();
        if (loseFocusOnConfirm) LoseFocus();
        // Confirm wins over cancel when both are pressed in the same frame.
        return;
    }
    if (allowCancel && input->IsCancelButtonDown(context)) {
        // Here the focus goes first, unlike on confirm: onCancel listeners find the context free,
        // but selectedToggle() is already empty.
        LoseFocus();
        onCancel.Invoke();
    }
}

} // namespace Kelmo
