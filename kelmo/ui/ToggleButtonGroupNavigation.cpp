// ToggleButtonGroup: directional movement along the list, out of the group to
// its neighbour groups, and along the toggles' explicit engine links.
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Navigation.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

using namespace Engine;

namespace {

// Returns a reference to the link inside `links`, which must outlive it. The static empty Ref
// gives the default case something that outlives the call.
const Ref<ToggleButtonGroup>& LinkOf(const ToggleButtonGroupNavigation& links, MoveDirection direction) {
    static const Ref<ToggleButtonGroup> none;
    switch (direction) {
    case MoveDirection::Left: return links.left;
    case MoveDirection::Up: return links.up;
    case MoveDirection::Right: return links.right;
    case MoveDirection::Down: return links.down;
    default: return none;
    }
}

void RaiseNavigate(ToggleButtonGroup& group, MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Left: group.onNavigateLeft.Invoke(); break;
    case MoveDirection::Up: group.onNavigateUp.Invoke(); break;
    case MoveDirection::Right: group.onNavigateRight.Invoke(); break;
    case MoveDirection::Down: group.onNavigateDown.Invoke(); break;
    default: break;
    }
}

// The two readings are kept apart because HandleListInput treats them differently: a fresh press
// asks for wrapping at the end of the list, a repeat does not.
struct DirectionIntents {
    bool down = false;
    bool repeating = false;
    bool any() const { return down || repeating; }
};

DirectionIntents Read(KelmoInput& input, const String& context, MoveDirection direction) {
    switch (direction) {
    case MoveDirection::Left: return {input.IsLeftButtonDown(context), input.IsLeftButtonRepeating(context)};
    case MoveDirection::Up: return {input.IsUpButtonDown(context), input.IsUpButtonRepeating(context)};
    case MoveDirection::Right: return {input.IsRightButtonDown(context), input.IsRightButtonRepeating(context)};
    case MoveDirection::Down: return {input.IsDownButtonDown(context), input.IsDownButtonRepeating(context)};
    default: return {};
    }
}

} // namespace

// Expects a group that is not null. A list that is missing or has no valid toggle is rebuilt once
// before the group is given up, so asking can change the group's sortedToggles.
bool ToggleButtonGroup::ShouldSkipTargetGroup(const Ref<ToggleButtonGroup>& group) {
    if (!group->isActiveAndEnabled()) return true;
    if (group->sortedToggles && group->HasValidToggle()) return false;
    group->BuildSortedToggleList({});
    return !group->HasValidToggle();
}

// The group passed in is itself the first candidate, so callers pass the neighbour and not the
// group they leave. With links to the right from A to B to C and B disabled, a walk started at B
// returns C.
Ref<ToggleButtonGroup> ToggleButtonGroup::GetNavigationGroupByDirection(Ref<ToggleButtonGroup> group,
                                                                      MoveDirection direction) {
    // Links of one direction that loop through skipped groups end the walk with none.
    std::unordered_set<const void*> passed;
    while (group && ShouldSkipTargetGroup(group)) {
        if (!passed.insert(group.identity()).second) return {};
        group = LinkOf(group->navigation, direction);
    }
    return group;
}

void ToggleButtonGroup::NavigateToGroup(const Ref<ToggleButtonGroup>& target) {
    if (!target) return;
    // Usability is settled before the focus is touched: a target without a valid toggle, even
    // after a rebuild, leaves the focus where it is.
    bool usable = target->sortedToggles && target->HasValidToggle();
    if (!usable) {
        target->BuildSortedToggleList({});
        usable = target->HasValidToggle();
    }
    if (!usable) return;
    // This group gives up the focus first, so two groups never hold it at once.
    LoseFocus();
    target->Focus({});
}

// Only the raw position decides whether the step leaves the list, not whether the toggle there is
// valid. With 3 toggles and selectedIndex 2, a step of +1 gives 3 and tries the right link of a
// Horizontal group or the down link of a Vertical one; from 1 it gives 2 and returns false. It
// also returns false when the links lead to no usable group, which leaves the caller free to wrap.
bool ToggleButtonGroup::HandleGroupNavigationInput(int32_t direction) {
    const int32_t count = sortedToggles ? sortedToggles->Count() : 0;
    const int32_t next = selectedIndex + direction;
    if (next >= 0 && next < count) return false;
    MoveDirection link = MoveDirection::None;
    if (axis == Axis::Horizontal) {
        if (direction == -1) link = MoveDirection::Left;
        else if (direction == 1) link = MoveDirection::Right;
    } else {
        if (direction == -1) link = MoveDirection::Up;
        else if (direction == 1) link = MoveDirection::Down;
    }
    if (link == MoveDirection::None) return false;
    Ref<ToggleButtonGroup> target = GetNavigationGroupByDirection(LinkOf(navigation, link), link);
    if (!target) return false;
    // The walk has just found a valid toggle in the target, so NavigateToGroup does not turn it
    // down and returning true is justified.
    NavigateToGroup(target);
    return true;
}

void ToggleButtonGroup::HandleListInput() {
    KelmoInput* input = KelmoInput::I.get();
    if (!input) return;
    const bool horizontal = axis == Axis::Horizontal;
    const MoveDirection forward = horizontal ? MoveDirection::Right : MoveDirection::Down;
    const MoveDirection back = horizontal ? MoveDirection::Left : MoveDirection::Up;
    const MoveDirection offAxis[2] = {horizontal ? MoveDirection::Up : MoveDirection::Left,
                                      horizontal ? MoveDirection::Down : MoveDirection::Right};
    const DirectionIntents fwd = Read(*input, context, forward);
    const DirectionIntents bck = Read(*input, context, back);

    bool lostFocus = false;
    // The directions across the list cannot move the selection; they only lead to neighbour
    // groups. The event is raised even without a link, and the break lets one such direction act
    // per update, with up before down and left before right.
    for (MoveDirection direction : offAxis) {
        if (!Read(*input, context, direction).any()) continue;
        if (const Ref<ToggleButtonGroup>& link = LinkOf(navigation, direction)) {
            if (auto target = GetNavigationGroupByDirection(link, direction)) NavigateToGroup(target);
        }
        RaiseNavigate(*this, direction);
        lostFocus = !isFocused();
        break;
    }

    int32_t next = 0;
    int32_t d = 0;
    if ((fwd.repeating && !lostFocus) || fwd.down) {
        // The press state is passed as the wrap argument, so holding a direction does not ask to
        // run past the end and start over. A result equal to selectedIndex means there is nothing
        // to select.
        next = GetNextToggleIndex(+1, fwd.down);
        d = +1;
    } else if ((bck.repeating && !lostFocus) || bck.down) {
        next = GetNextToggleIndex(-1, bck.down);
        d = -1;
    } else {
        return;
    }
    // At the ends of the list a neighbour group wins over wrapping.
    if (!HandleGroupNavigationInput(d) && next != selectedIndex) SelectToggle(next);
}

// Reads the held direction afresh on each call, so repeated calls within one update keep following
// the same direction from link to link. With several directions held, right wins, then left, up
// and down.
Ref<Selectable> ToggleButtonGroup::GetNavigationSelectableFromInput(const Ref<Selectable>& from) const {
    KelmoInput* input = KelmoInput::I.get();
    Selectable* s = from.get();
    if (!input || !s) return {};
    const Navigation links = s->navigation();
    if (input->IsRightButtonRepeating(context)) return links.selectOnRight();
    if (input->IsLeftButtonRepeating(context)) return links.selectOnLeft();
    if (input->IsUpButtonRepeating(context)) return links.selectOnUp();
    if (input->IsDownButtonRepeating(context)) return links.selectOnDown();
    return {};
}

// Follows the engine links from the selected toggle until one leads to a usable place. Toggles
// without a ToggleButtonGroup, or whose group cannot take the focus, are passed over: with links
// from A to B to C and B in an inactive group, the focus can land on C. Without a selected toggle
// the walk ends at once with false.
bool ToggleButtonGroup::HandleExplicitNavigation() {
    const Ref<Toggle> selected = selectedToggle();
    Ref<Selectable> s = GetNavigationSelectableFromInput(selected);
    // Each selectable is tried once, so links that loop end the walk.
    std::unordered_set<const void*> passed;
    while (s) {
        if (!passed.insert(s.identity()).second) break;
        Ref<Toggle> toggle = s.As<Toggle>();
        if (!toggle) {
            Debug::LogError("ToggleButtonGroup: the explicit link of '" + selected->name() +
                                "' leads to a selectable that is not a toggle.",
                            selected.get());
            break;
        }
        Ref<ToggleButtonGroup> group = toggle->group().As<ToggleButtonGroup>();
        if (group) {
            if (!group->HasValidToggle()) group->BuildSortedToggleList({});
            const bool isThis = group == this;
            const bool toggleActive = toggle->gameObject()->activeInHierarchy();
            // Within this group the linked toggle itself must be active. For another group an
            // active group object is enough: if the linked toggle is inactive, Focus gets none and
            // that group picks its own toggle.
            if (group->HasValidToggle() &&
                ((toggleActive && isThis) || (group->gameObject()->activeInHierarchy() && !isThis))) {
                // As in NavigateToGroup, this group lets go before the other takes the focus;
                // within the same group Focus just moves the selection.
                if (!isThis) LoseFocus();
                group->Focus(toggleActive ? toggle : Ref<Toggle>());
                return true;
            }
        }
        s = GetNavigationSelectableFromInput(s);
    }
    return false;
}

} // namespace Kelmo
