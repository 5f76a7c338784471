#pragma once
// HomeBaseRoomsController: the four rooms of the home base and the fade that
// dims them. Navigating closes the open room and opens another, animating in
// the direction of the room numbers, reports the room to the dialogue manager
// and then to onNavigateToRoom (the room music listens there).
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/HomeBaseRoom.h"
#include "game/homebase/HomeBaseRoomView.h"
#include "kelmo/ui/OpenCloseView.h"

namespace DM {

class HomeBaseRoomsController : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomeBaseRoomsController, Engine::MonoBehaviour)
public:
    HomeBaseRoomsController() = default;

    // Raised with the room number after each navigation.
    Engine::Action<int32_t> onNavigateToRoom;
    // Serialized: the views of rooms 1 to 4, in room order.
    std::vector<Engine::Ref<HomeBaseRoomView>> roomViews;
    // Serialized: dims the rooms while another menu is shown.
    Engine::Ref<Kelmo::OpenCloseView> fadeView;

    // The open room view, or none.
    const Engine::Ref<HomeBaseRoomView>& currentView() const noexcept { return currentView_; }
    void currentView(Engine::Ref<HomeBaseRoomView> value) { currentView_ = std::move(value); }
    // The room of the current view; None without one.
    HomeBaseRoom currentRoom() const;

    // Goes to room `location` (1 to 4); nothing when it is the current room.
    // ArgumentOutOfRangeException for another number.
    void NavigateToLocation(int32_t location);
    // Opens the fade and takes the current room's buttons away.
    void Fade();
    // Closes the fade and brings the current room's buttons back. Before any
    // room is open there are no room buttons to bring back.
    void Unfade();

private:
    Engine::Ref<HomeBaseRoomView> currentView_;
};

} // namespace DM
