#pragma once
// ButtonList: an ordered list of selectables that controller and keyboard
// play treat as one focusable group. At most one list holds the focus at a
// time (focusedList); the focused list keeps a selected index, steps it to
// the next usable button (active in the hierarchy and interactable), selects
// that button in the event system and clicks it on request.
//
// Focusing a list while another holds the focus logs a warning and makes the
// other lose the focus first, with its events. A one-frame guard (firstFrame)
// after gaining the focus keeps the press that gave the focus from also
// clicking. Misuse (an empty list, a zero step, two buttons on one spot) is
// logged, not thrown; a destroyed entry in buttons is an error of the caller.
//
// SelectionGroup is the same group with its own focus slot; the stepping
// rule lives here (NextUsableIndex) and serves both.
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/battle/fight/DirData.h"
#include "game/battle/fight/NavigationMap.h"

namespace DM {

class ButtonList : public Engine::MonoBehaviour {
    ENGINE_TYPE(ButtonList, MonoBehaviour)
public:
    using NavigationMap = DM::NavigationMap;
    using DirData = DM::DirData;

    // The list holding the focus, or null.
    static Engine::Ref<ButtonList> focusedList;
    // A list waiting to be focused by the intention button (see Update).
    static Engine::Ref<ButtonList> pendingFocusList;
    static bool isAnythingFocused() { return static_cast<bool>(focusedList); }

    ButtonList() = default;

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

    // A mark for users of the list; the list itself does not read it.
    bool isUnsafe() const noexcept { return isUnsafe_; }
    void isUnsafe(bool value) noexcept { isUnsafe_ = value; }

    Engine::Action<> onFocus;
    Engine::Action<> onLoseFocus;
    Engine::Action<> onSelect;

    bool isFocused() const noexcept { return isFocused_; }
    void isFocused(bool value) noexcept { isFocused_ = value; }
    int32_t selectedIndex() const noexcept { return selectedIndex_; }
    void selectedIndex(int32_t value) noexcept { selectedIndex_ = value; }
    // Filled by BuildGridMap, one entry per button.
    std::vector<NavigationMap> navigationMaps;
    bool firstFrame() const noexcept { return firstFrame_; }
    void firstFrame(bool value) noexcept { firstFrame_ = value; }

    // The selected button while focused, else null.
    Engine::Ref<Engine::Selectable> selectedButton() const;
    bool hasButtons() const noexcept { return !buttons.empty(); }

    // Gains the focus, or moves the selection of a focused list. An index
    // other than -1 is clamped to the list.
    void Focus(int32_t index = -1, bool invokeEvents = true);
    // Focus at the button's index (-1, the remembered selection, when it is
    // not in the list).
    void Focus(const Engine::Ref<Engine::Selectable>& button);
    // The next usable button stepping by `direction` from the selection.
    int32_t GetNextButtonIndex(int32_t direction) const;
    // Out-of-range indices are an ArgumentOutOfRangeException.
    void SelectButton(int32_t index, bool force, bool invokeEvents);
    void LoseFocus(bool invokeEvents);
    static void LoseFocusAll();
    void ClickSelectedButtonIfReady();
    void ClickSelectedButton();
    void ReplaceFullList(std::vector<Engine::Ref<Engine::Selectable>> list);
    void BuildGridMap();

    // The stepping rule shared with SelectionGroup. A step from `selected`
    // by `direction`, jumping to the other end with `wrap`, walks in that
    // direction to the first usable button; a walk that runs off the end
    // returns the far end untested with `wrap`, else `selected`. A zero step
    // logs an error (context: `owner`) and returns `selected`.
    static int32_t NextUsableIndex(const std::vector<Engine::Ref<Engine::Selectable>>& buttons, int32_t selected,
                                   int32_t direction, bool wrap, const Engine::Object* owner);
    static bool IsUsable(const Engine::Ref<Engine::Selectable>& button);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool isUnsafe_ = false;
    bool isFocused_ = false;
    int32_t selectedIndex_ = 0;
    bool firstFrame_ = false;
};

} // namespace DM
