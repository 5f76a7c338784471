#pragma once
// HomeBaseRoomView: one room of the home base. Moving between rooms opens the
// new room and closes the old one with the direction of the move on the
// animator's direction parameter (-1 towards a higher room number, 1 towards
// a lower one). Once open the room shows its buttons and particles and offers
// the buttons to keyboard and gamepad focus through its toggle button group;
// closing takes them away again.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/data/HomeBaseRoom.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class HomeBaseRoomView : public Kelmo::OpenCloseView {
    ENGINE_TYPE(HomeBaseRoomView, OpenCloseView)
public:
    // The integer animator parameter that carries the direction of the last move.
    static constexpr const char* DirectionParameter = "direction";
    static int32_t directionHash();

    HomeBaseRoomView() = default;

    // Serialized.
    HomeBaseRoom room = HomeBaseRoom::None;
    // The focus group of the buttons inside the room.
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;

    // Fire-and-forget: starts opening, then one frame later sets the direction.
    void Show(int32_t direction);
    // Sets the direction, then closes; the task is the close.
    Engine::Task<> Hide(int32_t direction);

    // Opens every room button below the room (inactive ones included) and puts
    // it into the room's group, shows the particles, rebuilds the group's grid
    // and, when any button is usable, asks for the focus once nothing else holds
    // it (a room already waiting is not registered twice).
    void ShowButtons();
    // Closes the room buttons, hides the particles, and takes the group's focus
    // and its request for focus away.
    void HideButtons();

protected:
    void OnOpenFinish() override;
    void OnCloseStart() override;

private:
    Engine::Task<> OpenThenSetDirection(int32_t direction);
};

} // namespace DM
