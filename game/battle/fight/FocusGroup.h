#pragma once
// FocusGroup<GroupKind>: what ButtonList and SelectionGroup share: an ordered list
// of selectables that controller and keyboard play treat as one focusable
// group. At most one group of each kind holds the focus at a time (each kind
// keeps its own focusedList slot); the focused group keeps a selected index,
// steps it to the next usable button (active in the hierarchy and
// interactable), selects that button and clicks it on request.
//
// Focusing a group while another of its kind holds the focus logs a warning
// and makes the other lose the focus first, with its events. A one-frame
// guard (firstFrame) after gaining the focus keeps the press that gave the
// focus from also clicking. Misuse (an empty list, a zero step) is logged,
// not thrown; a destroyed entry in buttons is an error of the caller.
//
// A kind supplies kindName (for messages) and two hooks, OnGainedFocus and
// OnLosingFocus, called at those moments.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "game/battle/fight/DirData.h"
#include "game/battle/fight/NavigationMap.h"

namespace DM {

template <class GroupKind>
class FocusGroup : public Engine::MonoBehaviour {
public:
    using NavigationMap = DM::NavigationMap;
    using DirData = DM::DirData;

    // The group of this kind holding the focus, or null.
    static inline Engine::Ref<GroupKind> focusedList;
    static bool isAnythingFocused() { return static_cast<bool>(focusedList); }

    Engine::Action<> onFocus;
    Engine::Action<> onLoseFocus;
    Engine::Action<> onSelect;

    // Serialized.
    std::vector<Engine::Ref<Engine::Selectable>> buttons;
    // Whether the input layer may click the selected button on the select action.
    bool autoClick = true;
    // On gaining the focus, start from the first usable button.
    bool resetOnFocus = false;
    // Clicking the selected button drops the focus first.
    bool loseFocusOnClick = true;
    // Stepping past either end jumps to the other end.
    bool wrap = true;

    // A mark for users of the group; the group itself does not read it.
    bool isUnsafe() const noexcept { return isUnsafe_; }
    void isUnsafe(bool value) noexcept { isUnsafe_ = value; }
    bool isFocused() const noexcept { return isFocused_; }
    void isFocused(bool value) noexcept { isFocused_ = value; }
    int32_t selectedIndex() const noexcept { return selectedIndex_; }
    void selectedIndex(int32_t value) noexcept { selectedIndex_ = value; }
    // Filled by BuildGridMap, one entry per button.
    std::vector<NavigationMap> navigationMaps;
    bool firstFrame() const noexcept { return firstFrame_; }
    void firstFrame(bool value) noexcept { firstFrame_ = value; }

    // The selected button while focused, else null.
    Engine::Ref<Engine::Selectable> selectedButton() const {
        if (!isFocused_ || selectedIndex_ < 0 || selectedIndex_ >= count()) return {};
        return buttons[static_cast<size_t>(selectedIndex_)];
    }
    bool hasButtons() const noexcept { return !buttons.empty(); }

    // Gains the focus, or moves the selection of a focused group. An index
    // other than -1 is clamped to the list.
    void Focus(int32_t index = -1, bool invokeEvents = true) {
        if (!isFocused_ && focusedList && focusedList.get() != self()) {
            Engine::Ref<GroupKind> other = focusedList;
            Engine::Debug::LogWarning(
                Engine::String(GroupKind::kindName) + " '" + name() + "' takes the focus from '" + other->name() + "'.",
                other.get());
            other->LoseFocus(true);
        }
        if (count() == 0) {
            Engine::Debug::LogError(Engine::String(GroupKind::kindName) + " '" + name() + "' has no buttons to focus.", this);
            return;
        }
        if (isFocused_) {
            if (index == -1) return;
            SelectButton(ClampIndex(index, count()), false, invokeEvents);
            return;
        }
        isFocused_ = true;
        focusedList = Engine::Ref<GroupKind>(self());
        self()->OnGainedFocus();
        if (invokeEvents) onFocus.Invoke();

        selectedIndex_ = resetOnFocus ? -1 : selectedIndex_ - 1;
        selectedIndex_ = GetNextButtonIndex(1);
        firstFrame_ = true;
        if (selectedIndex_ < 0) {
            // No usable button and no wrap: there is nothing to select.
            Engine::Debug::LogError(
                Engine::String(GroupKind::kindName) + " '" + name() + "' has no usable button to focus.", this);
            if (index == -1) return;
        }
        SelectButton(index == -1 ? selectedIndex_ : ClampIndex(index, count()), true, invokeEvents);
    }
    // Focus at the button's index (-1, the remembered selection, when it is
    // not in the list).
    void Focus(const Engine::Ref<Engine::Selectable>& button) {
        int32_t index = -1;
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i] == button) {
                index = static_cast<int32_t>(i);
                break;
            }
        }
        Focus(index, true);
    }
    // The next usable button stepping by `direction` from the selection.
    int32_t GetNextButtonIndex(int32_t direction) const {
        return NextUsableIndex(buttons, selectedIndex_, direction, wrap, this);
    }
    // Out-of-range indices are an ArgumentOutOfRangeException.
    void SelectButton(int32_t index, bool force, bool invokeEvents) {
        if (index == selectedIndex_ && !force) return;
        if (index < 0 || index >= count())
            throw Engine::ArgumentOutOfRangeException(Engine::String(GroupKind::kindName) + " '" + name() +
                                                      "' has no button " + Engine::String(std::to_string(index)) +
                                                      ".");
        selectedIndex_ = index;
        buttons[static_cast<size_t>(index)]->Select();
        if (invokeEvents) onSelect.Invoke();
    }
    void LoseFocus(bool invokeEvents) {
        if (!isFocused_) return;
        self()->OnLosingFocus();
        isFocused_ = false;
        if (focusedList.get() == self()) focusedList.reset();
        if (invokeEvents) onLoseFocus.Invoke();
    }
    static void LoseFocusAll() {
        if (Engine::Ref<GroupKind> group = focusedList) group->LoseFocus(true);
    }
    void ClickSelectedButtonIfReady() {
        if (!firstFrame_) ClickSelectedButton();
    }
    void ClickSelectedButton() {
        const Engine::Ref<Engine::Button> button = selectedButton().template As<Engine::Button>();
        if (!button) return;
        if (loseFocusOnClick) LoseFocus(true);
        button->onClick().Invoke();
    }
    void ReplaceFullList(std::vector<Engine::Ref<Engine::Selectable>> list) {
        buttons = std::move(list);
        if (!isFocused_) return;
        if (count() == 0) LoseFocus(true);
        selectedIndex_ = ClampIndex(selectedIndex_, count());
    }
    void BuildGridMap() { navigationMaps = NavigationMap::Build(buttons, this); }

    // The stepping rule. A step from `selected` by `direction`, jumping to
    // the other end with `wrap`, walks in that direction to the first usable
    // button; a walk that runs off the end returns the far end untested with
    // `wrap`, else `selected`. A zero step logs an error (context: `owner`)
    // and returns `selected`.
    static int32_t NextUsableIndex(const std::vector<Engine::Ref<Engine::Selectable>>& list, int32_t selected,
                                   int32_t direction, bool wrapAround, const Engine::Object* owner) {
        if (direction == 0) {
            // A zero step would walk on the spot for ever.
            Engine::Debug::LogError(Engine::String(GroupKind::kindName) + " cannot step by 0.", owner);
            return selected;
        }
        const int32_t n = static_cast<int32_t>(list.size());
        int32_t i = selected + direction;
        if (i < 0) {
            if (!wrapAround) return selected;
            i = n - 1;
        } else if (i >= n) {
            if (!wrapAround) return selected;
            i = 0;
        }
        for (; i >= 0 && i < n; i += direction)
            if (IsUsable(list[static_cast<size_t>(i)])) return i;
        if (!wrapAround) return selected;
        return direction > 0 ? 0 : n - 1;
    }
    static bool IsUsable(const Engine::Ref<Engine::Selectable>& button) {
        return button->gameObject()->activeInHierarchy() && button->interactable();
    }

protected:
    FocusGroup() = default;

    void OnDisable() override { LoseFocus(true); }

private:
    GroupKind* self() { return static_cast<GroupKind*>(this); }
    const GroupKind* self() const { return static_cast<const GroupKind*>(this); }
    int32_t count() const { return static_cast<int32_t>(buttons.size()); }
    // Clamp with the runtime's order of tests: a negative value becomes 0
    // even when the range is empty.
    static int32_t ClampIndex(int32_t value, int32_t n) {
        if (value < 0) return 0;
        if (value > n - 1) return n - 1;
        return value;
    }

    bool isUnsafe_ = false;
    bool isFocused_ = false;
    int32_t selectedIndex_ = 0;
    bool firstFrame_ = false;
};

} // namespace DM
