/*
 * Runs a room's opening and closing and ties its buttons and their focus to them. Show and Hide
 * start the movement, and the OnOpenFinish and OnCloseStart hooks then bring the buttons on or
 * take them off. HomeBaseRoomsController also calls ShowButtons and HideButtons directly when it
 * fades, without the room itself opening or closing.
 */
#include "game/homebase/HomeBaseRoomView.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/homebase/RoomButtonView.h"
#include "game/homebase/RoomParticlesView.h"
#include "kelmo/async/AsyncUtils.h"

namespace DM {

using namespace Engine;
using Kelmo::ToggleButtonGroup;

ENGINE_DEFINE_TYPE(HomeBaseRoomView, "DM") {
    type.Field("room", &HomeBaseRoomView::room);
    type.Field("toggleButtonGroup", &HomeBaseRoomView::toggleButtonGroup);
}

// The name is hashed on the first call, and the result is shared by all rooms.
int32_t HomeBaseRoomView::directionHash() {
    static const int32_t hash = Animator::StringToHash(DirectionParameter);
    return hash;
}

void HomeBaseRoomView::Show(int32_t direction) { FireAndForget(OpenThenSetDirection(direction)); }

Task<> HomeBaseRoomView::OpenThenSetDirection(int32_t direction) {
    // The end of the opening is not awaited here; OnOpenFinish takes over at that point.
    Discard(Open());
    Task<> frame = Kelmo::AsyncUtils::WaitOneFrame();
    co_await frame;
    // The room may have gone with its scene meanwhile.
    if (animator) animator->SetInteger(directionHash(), direction);
}

// Not a coroutine: the direction is set during the call itself, before Close, even when the caller
// discards the task as NavigateToLocation does.
Task<> HomeBaseRoomView::Hide(int32_t direction) {
    animator->SetInteger(directionHash(), direction);
    return Close();
}

void HomeBaseRoomView::OnOpenFinish() { ShowButtons(); }

void HomeBaseRoomView::OnCloseStart() { HideButtons(); }

void HomeBaseRoomView::ShowButtons() {
    for (const Ref<RoomButtonView>& button : GetComponentsInChildren<RoomButtonView>(true)) {
        Discard(button->Open());
        // Joining the group has to come before BuildGridMap below, so that the grid is built with
        // these buttons in it.
        button->toggleButton->group(Ref<ToggleGroup>(toggleButtonGroup));
    }
    for (const Ref<RoomParticlesView>& particles : GetComponentsInChildren<RoomParticlesView>(true)) particles->Show();
    toggleButtonGroup->BuildGridMap();
    if (toggleButtonGroup->anyOptionsAvailable()) {
        Logger::Log(name() + ": its buttons wait for the focus.", LogFilter::UI, this);
        // Once: the focus service reports any second registration as an error, and the
        // buttons can be shown again while they wait (the shown rooms menu shown again,
        // or a room that finished opening behind another menu).
        if (!ToggleButtonGroup::IsRegisteredPendingFocus(toggleButtonGroup))
            ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, 0);
    } else {
        Logger::Log(name() + ": no button to focus.", LogFilter::UI, this);
    }
}

void HomeBaseRoomView::HideButtons() {
    for (const Ref<RoomButtonView>& button : GetComponentsInChildren<RoomButtonView>(true)) Discard(button->Close());
    for (const Ref<RoomParticlesView>& particles : GetComponentsInChildren<RoomParticlesView>(true)) particles->Hide();
    Logger::Log(name() + ": its buttons go.", LogFilter::UI, this);
    // The group may hold the focus or still be waiting for it, so both are given up.
    toggleButtonGroup->LoseFocus();
    ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
}

} // namespace DM
