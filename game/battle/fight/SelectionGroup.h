#pragma once
// SelectionGroup: a ButtonList with its own focus slot, shared by all groups
// and separate from the lists'. It differs in three ways: it keeps no pending
// group, it logs nothing when it gains or loses the focus, and losing the
// focus leaves the event system's selection alone. Its Update only clears
// the one-frame guard while focused.
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "game/battle/fight/DirData.h"
#include "game/battle/fight/NavigationMap.h"

namespace DM {

class SelectionGroup : public Engine::MonoBehaviour {
    ENGINE_TYPE(SelectionGroup, MonoBehaviour)
public:
    using NavigationMap = DM::NavigationMap;
    using DirData = DM::DirData;

    // The group holding the focus, or null.
    static Engine::Ref<SelectionGroup> focusedList;
    static bool isAnythingFocused() { return static_cast<bool>(focusedList); }

    SelectionGroup() = default;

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
    Engine::Ref<Engine::Selectable> selectedButton() const;
    bool hasButtons() const noexcept { return !buttons.empty(); }

    // As ButtonList's.
    void Focus(int32_t index = -1, bool invokeEvents = true);
    void Focus(const Engine::Ref<Engine::Selectable>& button);
    int32_t GetNextButtonIndex(int32_t direction) const;
    void SelectButton(int32_t index, bool force, bool invokeEvents);
    // Clears the focus (and raises onLoseFocus when asked); the event
    // system's selection stays.
    void LoseFocus(bool invokeEvents);
    static void LoseFocusAll();
    void ClickSelectedButtonIfReady();
    void ClickSelectedButton();
    void ReplaceFullList(std::vector<Engine::Ref<Engine::Selectable>> list);
    void BuildGridMap();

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
