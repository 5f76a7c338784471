#pragma once
// HomeBaseRoomsMenuView: the rooms menu's widgets, four tabs (rooms 1 to 4)
// and a pause button. It has one listener, so its callbacks are assigned,
// not added to.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class HomeBaseRoomsMenuView : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomeBaseRoomsMenuView, Engine::MonoBehaviour)
public:
    HomeBaseRoomsMenuView() = default;

    // Raised with the room number of the clicked tab.
    Engine::Delegate<void(int32_t)> onTabClicked;
    Engine::Delegate<void()> onPauseClicked;

    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> pauseButton;
    // The tabs of rooms 1 to 4, in room order.
    std::vector<Engine::Ref<Kelmo::ToggleButton>> tabButtons;

    // Raises onTabClicked with the room, when it is set.
    void OnClickTab(int32_t room);
    // Raises onPauseClicked, when it is set.
    void OnClickPause();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // One click handler per tab; each tab's handler is told apart by its slot here.
    Engine::Delegate<void()> TabHandler(std::size_t index);
    std::array<char, 4> tabIdentities_{};
};

} // namespace DM
