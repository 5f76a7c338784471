/*
 * Keeps track of the current room and moves between rooms, with currentView_ as the shared state
 * that navigation and fading work on. A fade leaves that view in place, so Unfade returns the
 * buttons of the room that is current by then.
 */
#include "game/homebase/HomeBaseRoomsController.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(HomeBaseRoomsController, "DM") {
    type.Field("roomViews", &HomeBaseRoomsController::roomViews);
    type.Field("fadeView", &HomeBaseRoomsController::fadeView);
}

namespace {

// The default stands for room 4, since NavigateToLocation has already refused numbers outside 1 to
// 4.
DialogueScriptTrigger RoomEnteredTrigger(int32_t location) {
    switch (location) {
    case 1: return DialogueScriptTrigger::RoomOneEntered;
    case 2: return DialogueScriptTrigger::RoomTwoEntered;
    case 3: return DialogueScriptTrigger::RoomThreeEntered;
    default: return DialogueScriptTrigger::RoomFourEntered;
    }
}

} // namespace

HomeBaseRoom HomeBaseRoomsController::currentRoom() const {
    return currentView_ ? currentView_->room : HomeBaseRoom::None;
}

void HomeBaseRoomsController::NavigateToLocation(int32_t location) {
    if (location < 1 || location > 4)
        throw ArgumentOutOfRangeException("The home base has rooms 1 to 4, not " + std::to_string(location) +
                                          ". (Parameter 'location')");
    // From room 1 to 3 the difference is -2, giving direction -1; from 3 to 1 it is 2, giving 1.
    const int32_t from = static_cast<int32_t>(currentRoom());
    if (location == from) return;
    // Towards a higher room number -1, towards a lower one 1; from no room (0) always -1.
    const int32_t direction = from - location < 0 ? -1 : 1;

    if (currentView_) Discard(currentView_->Hide(direction));

    if (static_cast<std::size_t>(location) > roomViews.size())
        throw IndexOutOfRangeException("The rooms controller has no view for room " + std::to_string(location) + ".");
    // Room 3 is at index 2. The new view is stored before the dialogue trigger and the event, so
    // their listeners already see the new room as current.
    currentView_ = roomViews[static_cast<std::size_t>(location - 1)];
    // Dialogue is optional here: without a manager the navigation simply goes on.
    if (std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager())
        dialogue->Trigger(RoomEnteredTrigger(location));
    currentView_->Show(direction);
    onNavigateToRoom.Invoke(location);
}

void HomeBaseRoomsController::Fade() {
    Discard(fadeView->Open());
    // Before the first navigation there is no view, and only the fade opens.
    if (currentView_) currentView_->HideButtons();
}

void HomeBaseRoomsController::Unfade() {
    Discard(fadeView->Close());
    if (currentView_) currentView_->ShowButtons();
}

} // namespace DM
