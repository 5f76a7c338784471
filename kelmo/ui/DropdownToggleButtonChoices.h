#pragma once
// DropdownToggleButtonChoices: the choice list a DropdownToggleButton opens.
// An inactive panel while closed; Show fills it with buttons from a pool,
// takes the focus of its context (remembering the group that had it), focuses
// the current choice and snaps it into view. A click or confirm on a choice
// raises onChoice with its index; the cancel button, or any loss of focus of
// the choice group while the panel is enabled, raises onCancelChoice. Hide
// returns the buttons to the pool and gives the focus back.
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Button.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/scrolling/ScrollToSelected.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

class DropdownToggleButtonChoices : public Engine::MonoBehaviour {
    ENGINE_TYPE(DropdownToggleButtonChoices, Engine::MonoBehaviour)
public:
    // Rounds of taking the focus away from the context before giving up.
    static constexpr int32_t MaxLoseFocusRounds = 20;

    DropdownToggleButtonChoices() = default;

    Engine::Action<int32_t> onChoice;
    Engine::Action<> onCancelChoice;

    // Serialized.
    Engine::Ref<ToggleButtonGroup> group;
    // Its copies are ToggleButtons with a text among their children; its own
    // rectangle holds them.
    Engine::Ref<PrefabPool> pool;
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<ScrollToSelected> scroller;

    // The buttons of the open list, in choice order.
    Engine::List<Engine::Ref<ToggleButton>> spawnedButtons;
    // The group that had the focus before the list took it.
    Engine::Ref<ToggleButtonGroup> previousGroup;

    // Opens the list with `index` (clamped into the list) selected. An empty
    // list logs a warning and opens nothing.
    void Show(const std::vector<Engine::String>& choices, int32_t index);
    void Hide();
    void ClearChoices();
    void OnConfirmChoice(int32_t index);
    void OnClickCancel();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Delegate<void()> CancelHandler();
};

} // namespace Kelmo
