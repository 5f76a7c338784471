#include "game/battle/fight/ButtonList.h"

#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/fight/GameManager.h"
#include "game/core/Logger.h"

namespace DM {

using Engine::Ref;
using Engine::Selectable;
using Engine::String;

ENGINE_DEFINE_TYPE(ButtonList, "DM") {
    type.Field("buttons", &ButtonList::buttons);
    type.Field("autoClick", &ButtonList::autoClick);
    type.Field("resetOnFocus", &ButtonList::resetOnFocus);
    type.Field("loseFocusOnClick", &ButtonList::loseFocusOnClick);
    type.Field("wrap", &ButtonList::wrap);
}

Ref<ButtonList> ButtonList::focusedList;
Ref<ButtonList> ButtonList::pendingFocusList;

namespace {
// Clamp with the runtime's order of tests: a negative value becomes min even
// when the range is empty.
int32_t ClampIndex(int32_t value, int32_t count) {
    if (value < 0) return 0;
    if (value > count - 1) return count - 1;
    return value;
}
} // namespace

bool ButtonList::IsUsable(const Ref<Selectable>& button) {
    return button->gameObject()->activeInHierarchy() && button->interactable();
}

int32_t ButtonList::NextUsableIndex(const std::vector<Ref<Selectable>>& buttons, int32_t selected, int32_t direction,
                                    bool wrap, const Engine::Object* owner) {
    if (direction == 0) {
        // A zero step would walk on the spot for ever.
        Engine::Debug::LogError("A button list cannot step by 0.", owner);
        return selected;
    }
    const int32_t count = static_cast<int32_t>(buttons.size());
    int32_t i = selected + direction;
    if (i < 0) {
        if (!wrap) return selected;
        i = count - 1;
    } else if (i >= count) {
        if (!wrap) return selected;
        i = 0;
    }
    for (; i >= 0 && i < count; i += direction)
        if (IsUsable(buttons[static_cast<size_t>(i)])) return i;
    if (!wrap) return selected;
    return direction > 0 ? 0 : count - 1;
}

Ref<Selectable> ButtonList::selectedButton() const {
    if (!isFocused_ || selectedIndex_ < 0 || selectedIndex_ >= static_cast<int32_t>(buttons.size())) return {};
    return buttons[static_cast<size_t>(selectedIndex_)];
}

void ButtonList::Focus(int32_t index, bool invokeEvents) {
    if (!isFocused_ && focusedList && focusedList.get() != this) {
        Ref<ButtonList> other = focusedList;
        Engine::Debug::LogWarning("Button list '" + name() + "' takes the focus from '" + other->name() + "'.",
                                  other.get());
        other->LoseFocus(true);
    }
    const int32_t count = static_cast<int32_t>(buttons.size());
    if (count == 0) {
        Engine::Debug::LogError("Button list '" + name() + "' has no buttons to focus.", this);
        return;
    }
    if (isFocused_) {
        if (index == -1) return;
        SelectButton(ClampIndex(index, count), false, invokeEvents);
        return;
    }
    isFocused_ = true;
    focusedList = Ref<ButtonList>(this);
    Logger::Log("Button list '" + name() + "' gained the focus.", LogFilter::UI, this);
    if (invokeEvents) onFocus.Invoke();

    selectedIndex_ = resetOnFocus ? -1 : selectedIndex_ - 1;
    selectedIndex_ = GetNextButtonIndex(1);
    firstFrame_ = true;
    if (selectedIndex_ < 0) {
        // No usable button and no wrap: there is nothing to select.
        Engine::Debug::LogError("Button list '" + name() + "' has no usable button to focus.", this);
        if (index == -1) return;
    }
    SelectButton(index == -1 ? selectedIndex_ : ClampIndex(index, count), true, invokeEvents);
}

void ButtonList::Focus(const Ref<Selectable>& button) {
    int32_t index = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == button) {
            index = static_cast<int32_t>(i);
            break;
        }
    }
    Focus(index, true);
}

int32_t ButtonList::GetNextButtonIndex(int32_t direction) const {
    return NextUsableIndex(buttons, selectedIndex_, direction, wrap, this);
}

void ButtonList::SelectButton(int32_t index, bool force, bool invokeEvents) {
    if (index == selectedIndex_ && !force) return;
    if (index < 0 || index >= static_cast<int32_t>(buttons.size()))
        throw Engine::ArgumentOutOfRangeException("Button list '" + name() + "' has no button " +
                                                  String(std::to_string(index)) + ".");
    selectedIndex_ = index;
    buttons[static_cast<size_t>(index)]->Select();
    if (invokeEvents) onSelect.Invoke();
}

void ButtonList::LoseFocus(bool invokeEvents) {
    if (!isFocused_) return;
    if (Engine::EventSystem* events = Engine::EventSystem::current()) {
        const Ref<Engine::GameObject> current = events->currentSelectedGameObject();
        if (current) {
            for (const Ref<Selectable>& button : buttons) {
                if (button && button->gameObject() == current) {
                    events->SetSelectedGameObject(Ref<Engine::GameObject>());
                    break;
                }
            }
        }
    }
    isFocused_ = false;
    if (focusedList.get() == this) focusedList.reset();
    Logger::Log("Button list '" + name() + "' lost the focus.", LogFilter::UI, this);
    if (invokeEvents) onLoseFocus.Invoke();
}

void ButtonList::LoseFocusAll() {
    if (Ref<ButtonList> list = focusedList) list->LoseFocus(true);
}

void ButtonList::OnDisable() { LoseFocus(true); }

void ButtonList::Update() {
    if (firstFrame_) {
        firstFrame_ = false;
        return;
    }
    if (!isFocused_ && pendingFocusList.get() == this && GameManager::IsIntentionButtonDown()) Focus(-1, true);
}

void ButtonList::ClickSelectedButtonIfReady() {
    if (!firstFrame_) ClickSelectedButton();
}

void ButtonList::ClickSelectedButton() {
    const Ref<Engine::Button> button = selectedButton().As<Engine::Button>();
    if (!button) return;
    if (loseFocusOnClick) LoseFocus(true);
    button->onClick().Invoke();
}

void ButtonList::ReplaceFullList(std::vector<Ref<Selectable>> list) {
    buttons = std::move(list);
    if (!isFocused_) return;
    const int32_t count = static_cast<int32_t>(buttons.size());
    if (count == 0) LoseFocus(true);
    selectedIndex_ = ClampIndex(selectedIndex_, count);
}

void ButtonList::BuildGridMap() { navigationMaps = NavigationMap::Build(buttons, this); }

} // namespace DM
