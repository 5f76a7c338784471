#pragma once
// DropdownToggleButton: a ToggleButton that shows the current choice of a
// list of texts and, when switched on, opens its choice list. A confirmed
// choice closes the list, switches the button off, shows the choice and
// raises onChoiceChanged with its index; leaving the list without a choice
// raises onChoiceCanceled and keeps the current choice.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "kelmo/ui/DropdownToggleButtonChoices.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

class DropdownToggleButton : public ToggleButton {
    ENGINE_TYPE(DropdownToggleButton, ToggleButton)
public:
    // Shown while no choices were set.
    static constexpr const char* PlaceholderText = "Select";

    DropdownToggleButton() = default;

    Engine::Action<int32_t> onChoiceChanged;
    Engine::Action<> onChoiceCanceled;

    // Serialized.
    Engine::Ref<DropdownToggleButtonChoices> choices;
    Engine::Ref<Engine::TMP_Text> label;

    // The choices; none until set.
    const std::shared_ptr<std::vector<Engine::String>>& choiceList() const noexcept { return _choiceList; }
    void choiceList(std::shared_ptr<std::vector<Engine::String>> value) { _choiceList = std::move(value); }
    int32_t currentIndex() const noexcept { return _currentIndex; }
    void currentIndex(int32_t value) noexcept { _currentIndex = value; }

    // Takes a copy of `choices` and shows the one at `index`. An index outside
    // a non-empty list is clamped into it with a warning.
    void SetChoices(const Engine::List<Engine::String>& choices, int32_t index);
    // The button was switched on: opens the list.
    void OnConfirm();
    void OnChoiceConfirmed(int32_t index);
    void OnCanceled();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowLabel();
    Engine::Delegate<void()> ConfirmHandler();
    Engine::Delegate<void(int32_t)> ChoiceHandler();
    Engine::Delegate<void()> CancelHandler();

    std::shared_ptr<std::vector<Engine::String>> _choiceList;
    int32_t _currentIndex = 0;
};

} // namespace Kelmo
