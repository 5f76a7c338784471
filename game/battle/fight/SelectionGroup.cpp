#include "game/battle/fight/SelectionGroup.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/fight/ButtonList.h"

namespace DM {

using Engine::Ref;
using Engine::Selectable;
using Engine::String;

ENGINE_DEFINE_TYPE(SelectionGroup, "DM") {
    type.Field("buttons", &SelectionGroup::buttons);
    type.Field("autoClick", &SelectionGroup::autoClick);
    type.Field("resetOnFocus", &SelectionGroup::resetOnFocus);
    type.Field("loseFocusOnClick", &SelectionGroup::loseFocusOnClick);
    type.Field("wrap", &SelectionGroup::wrap);
}

Ref<SelectionGroup> SelectionGroup::focusedList;

namespace {
int32_t ClampIndex(int32_t value, int32_t count) {
    if (value < 0) return 0;
    if (value > count - 1) return count - 1;
    return value;
}
} // namespace

Ref<Selectable> SelectionGroup::selectedButton() const {
    if (!isFocused_ || selectedIndex_ < 0 || selectedIndex_ >= static_cast<int32_t>(buttons.size())) return {};
    return buttons[static_cast<size_t>(selectedIndex_)];
}

void SelectionGroup::Focus(int32_t index, bool invokeEvents) {
    if (!isFocused_ && focusedList && focusedList.get() != this) {
        Ref<SelectionGroup> other = focusedList;
        Engine::Debug::LogWarning("Selection group '" + name() + "' takes the focus from '" + other->name() + "'.",
                                  other.get());
        other->LoseFocus(true);
    }
    const int32_t count = static_cast<int32_t>(buttons.size());
    if (count == 0) {
        Engine::Debug::LogError("Selection group '" + name() + "' has no buttons to focus.", this);
        return;
    }
    if (isFocused_) {
        if (index == -1) return;
        SelectButton(ClampIndex(index, count), false, invokeEvents);
        return;
    }
    isFocused_ = true;
    focusedList = Ref<SelectionGroup>(this);
    if (invokeEvents) onFocus.Invoke();

    selectedIndex_ = resetOnFocus ? -1 : selectedIndex_ - 1;
    selectedIndex_ = GetNextButtonIndex(1);
    firstFrame_ = true;
    if (selectedIndex_ < 0) {
        // No usable button and no wrap: there is nothing to select.
        Engine::Debug::LogError("Selection group '" + name() + "' has no usable button to focus.", this);
        if (index == -1) return;
    }
    SelectButton(index == -1 ? selectedIndex_ : ClampIndex(index, count), true, invokeEvents);
}

void SelectionGroup::Focus(const Ref<Selectable>& button) {
    int32_t index = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == button) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    Focus(index, true);
}

int32_t SelectionGroup::GetNextButtonIndex(int32_t direction) const {
    return ButtonList::NextUsableIndex(buttons, selectedIndex_, direction, wrap, this);
}

void SelectionGroup::SelectButton(int32_t index, bool force, bool invokeEvents) {
    if (index == selectedIndex_ && !force) return;
    if (index < 0 || index >= static_cast<int32_t>(buttons.size()))
        throw Engine::ArgumentOutOfRangeException("Selection group '" + name() + "' has no button " +
                                                  String(std::to_string(index)) + ".");
    selectedIndex_ = index;
    buttons[static_cast<size_t>(index)]->Select();
    if (invokeEvents) onSelect.Invoke();
}

void SelectionGroup::LoseFocus(bool invokeEvents) {
    if (!isFocused_) return;
    isFocused_ = false;
    if (focusedList.get() == this) focusedList.reset();
    if (invokeEvents) onLoseFocus.Invoke();
}

void SelectionGroup::LoseFocusAll() {
    if (Ref<SelectionGroup> group = focusedList) group->LoseFocus(true);
}

void SelectionGroup::OnDisable() { LoseFocus(true); }

void SelectionGroup::Update() {
    if (isFocused_) firstFrame_ = false;
}

void SelectionGroup::ClickSelectedButtonIfReady() {
    if (!firstFrame_) ClickSelectedButton();
}

void SelectionGroup::ClickSelectedButton() {
    const Ref<Engine::Button> button = selectedButton().As<Engine::Button>();
    if (!button) return;
    if (loseFocusOnClick) LoseFocus(true);
    button->onClick().Invoke();
}

void SelectionGroup::ReplaceFullList(std::vector<Ref<Selectable>> list) {
    buttons = std::move(list);
    if (!isFocused_) return;
    const int32_t count = static_cast<int32_t>(buttons.size());
    if (count == 0) LoseFocus(true);
    selectedIndex_ = ClampIndex(selectedIndex_, count);
}

void SelectionGroup::BuildGridMap() { navigationMaps = NavigationMap::Build(buttons, this); }

} // namespace DM
