// The rooms: the direction of each move on both views, a view opening before
// its direction is set, the room triggers and callback, room buttons and
// particles found inactive or not, focus offered only when a button is
// usable, the rooms menu's fade and its first showing before any room is
// open, the tabs, and the selected tab drawn above the others.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/core/Shared.h"
#include "engine/ui/Canvas.h"
#include "game/homebase/HomeBaseTabView.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;

struct RoomListener : Engine::Shared {
    std::vector<int32_t> rooms;
    void OnRoom(int32_t room) { rooms.push_back(room); }
};

class RoomsTest : public HomeBaseTest {
protected:
    // The base set-up runs first because MakeRooms builds on what it prepares. The listener
    // subscribes before any move is made, so its list holds the moves from the first one on. The
    // last Step lets a frame pass, so each test starts on a set of rooms that has already run
    // once.
    void SetUp() override {
        HomeBaseTest::SetUp();
        rooms = MakeRooms();
        listener = std::make_shared<RoomListener>();
        rooms.controller->onNavigateToRoom += {listener, &RoomListener::OnRoom};
        Step();
    }

    // Rooms are numbered from 1 and the vector from 0, so room 3 is read from rooms[2]. A room of
    // 0 would wrap to a huge index, so pass 1 to 4 only. The value comes from the animator itself,
    // which shows what the view really set and not what the controller meant to set.
    int32_t Direction(int room) const {
        return rooms.rooms[static_cast<std::size_t>(room - 1)].view->animator->GetInteger(
            HomeBaseRoomView::directionHash());
    }
    const Room& RoomAt(int room) const { return rooms.rooms[static_cast<std::size_t>(room - 1)]; }
    // Three frames are enough for a whole move: the direction is set after the first and the
    // entered view is open by the third, as the first test checks step by step. Tests that look at
    // the state between those frames call NavigateToLocation themselves.
    void Go(int room) {
        rooms.controller->NavigateToLocation(room);
        Step(3);
    }

    Rooms rooms;
    std::shared_ptr<RoomListener> listener;
};

TEST_F(RoomsTest, TheFirstMoveOpensRoomOneAndSetsDirectionMinusOneAFrameLater) {
    rooms.controller->NavigateToLocation(1);
    const Room& hearth = RoomAt(1);
    // The current view changes inside the call, before any frame has run; only the animator's
    // direction lags behind.
    EXPECT_EQ(rooms.controller->currentView(), hearth.view);
    EXPECT_TRUE(hearth.view->isOpening()) << "opening starts at once";
    EXPECT_EQ(Direction(1), 0) << "the direction waits one frame";
    Step();
    EXPECT_EQ(Direction(1), -1);
    Step(2);
    EXPECT_TRUE(hearth.view->isOpen());
    EXPECT_EQ(listener->rooms, std::vector<int32_t>{1});
    EXPECT_EQ(Triggers(log), std::vector<std::string>{"RoomOneEntered"});
}

TEST_F(RoomsTest, EachMoveSetsItsDirectionOnTheClosingAndTheOpeningView) {
    Go(1);
    // The direction follows the room numbers: a move to a higher number gives -1 and a move to a
    // lower one gives 1. Starting from room 1, the moves run 1 to 3 (-1), 3 to 2 (1), 2 to 4 (-1)
    // and 4 to 1 (1), so each sign is seen twice.
    struct Move {
        int to;
        int32_t direction;
        const char* trigger;
    } moves[] = {{3, -1, "RoomThreeEntered"}, {2, 1, "RoomTwoEntered"}, {4, -1, "RoomFourEntered"},
                 {1, 1, "RoomOneEntered"}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.to);
        // The room being left has to be read before Go, because the move replaces currentRoom.
        const int from = static_cast<int>(rooms.controller->currentRoom());
        // Clearing the log leaves only this move's trigger in it, so the comparison below also
        // fails if a trigger is sent twice.
        log.Clear();
        Go(move.to);
        EXPECT_EQ(Direction(from), move.direction) << "the room left";
        EXPECT_EQ(Direction(move.to), move.direction) << "the room entered";
        EXPECT_TRUE(RoomAt(from).view->isClosed());
        EXPECT_FALSE(RoomAt(from).view->gameObject()->activeSelf());
        EXPECT_TRUE(RoomAt(move.to).view->isOpen());
        EXPECT_EQ(static_cast<int>(rooms.controller->currentRoom()), move.to);
        EXPECT_EQ(Triggers(log), std::vector<std::string>{move.trigger});
    }
    // The listener is not cleared between moves, so its list begins with the room 1 entered before
    // the loop.
    EXPECT_EQ(listener->rooms, (std::vector<int32_t>{1, 3, 2, 4, 1}));
}

TEST_F(RoomsTest, MovingToTheCurrentRoomDoesNothingAndOtherNumbersAreRefused) {
    Go(2);
    log.Clear();
    rooms.controller->NavigateToLocation(2);
    EXPECT_TRUE(Triggers(log).empty());
    EXPECT_EQ(listener->rooms, std::vector<int32_t>{2});
    // The numbers just outside the range 1 to 4 are tried, and a negative one. The check that
    // follows makes sure a refused move leaves the current room as it was.
    for (int32_t bad : {0, 5, -1}) EXPECT_THROW(rooms.controller->NavigateToLocation(bad), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(rooms.controller->currentRoom(), HomeBaseRoom::Kitchen);
}

TEST_F(RoomsTest, AnOpenRoomShowsItsButtonsAndParticlesInactiveOnesIncludedAndAsksForFocus) {
    const Room& hearth = RoomAt(1);
    // A second button and particle effect, both inactive to begin with.
    auto extraButtonObject = ViewObject("Extra", hearth.view->gameObject());
    extraButtonObject->transform()->localPosition(Engine::Vector3(300.0f, 0.0f, 0.0f));
    // The object is switched off before its components are added, so toggleButton and
    // activateOnOpen are set by the time opening the room wakes them.
    extraButtonObject->SetActive(false);
    auto extraToggle = extraButtonObject->AddComponent<Kelmo::ToggleButton>();
    auto extraButton = extraButtonObject->AddComponent<RoomButtonView>();
    extraButton->toggleButton = extraToggle;
    extraButton->activateOnOpen = true;
    auto extraParticles = Child("MoreParticles", hearth.view->gameObject());
    extraParticles->SetActive(false);
    auto extraParticlesView = extraParticles->AddComponent<RoomParticlesView>();

    Go(1);
    for (const auto& button : {hearth.button, extraButton}) {
        EXPECT_TRUE(button->gameObject()->activeSelf());
        EXPECT_TRUE(button->isOpen());
        // The added button was never given a group here, so finding the room's group on it shows
        // that opening the room assigns it.
        EXPECT_EQ(button->toggleButton->group(), Ref<Engine::ToggleGroup>(hearth.view->toggleButtonGroup));
    }
    EXPECT_TRUE(hearth.particles->gameObject()->activeSelf());
    EXPECT_TRUE(extraParticlesView->gameObject()->activeSelf());
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(hearth.view->toggleButtonGroup));
    EXPECT_TRUE(log.Contains("Room1: its buttons wait for the focus."));

    // Closing the room takes it all away again.
    Go(2);
    // Requests for focus are kept by group outside the room, so a closed room has to withdraw its
    // own; otherwise rooms 1 and 2 would both be waiting here.
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(hearth.view->toggleButtonGroup));
    EXPECT_FALSE(hearth.particles->gameObject()->activeSelf());
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(RoomAt(2).view->toggleButtonGroup));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RoomsTest, ARoomWithoutAUsableButtonAsksForNoFocus) {
    // This leaves the room with no button that can take the focus, though the room still opens as
    // usual.
    RoomAt(3).button->toggleButton->interactable(false);
    Go(3);
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(RoomAt(3).view->toggleButtonGroup));
    EXPECT_TRUE(log.Contains("Room3: no button to focus."));
}

TEST_F(RoomsTest, HiddenButtonsLoseTheFocusTheyHeld) {
    Go(1);
    const Room& hearth = RoomAt(1);
    // Focus is taken directly, so Fade has to release a focus already held and also leave no
    // request waiting.
    hearth.view->toggleButtonGroup->Focus();
    ASSERT_TRUE(hearth.view->toggleButtonGroup->isFocused());
    rooms.controller->Fade();
    EXPECT_FALSE(hearth.view->toggleButtonGroup->isFocused());
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(hearth.view->toggleButtonGroup));
}

class RoomsMenuTest : public RoomsTest {
protected:
    void SetUp() override {
        RoomsTest::SetUp();
        menu = MakeRoomsMenu(rooms.controller);
        Step();
    }
    RoomsMenu menu;
};

TEST_F(RoomsMenuTest, ShownBeforeAnyRoomIsOpenItSkipsTheRoomButtons) {
    // No move has been made yet, so there is no current view whose buttons Hide or Show could act
    // on. The error count shows that both calls cope with that.
    menu.controller->Hide();
    menu.controller->Show();
    Step(2);
    EXPECT_TRUE(menu.controller->gameObject()->activeSelf());
    EXPECT_TRUE(rooms.fade->isClosed());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(RoomsMenuTest, AnotherMenuDimsTheRoomsAndTakesTheButtonsThatComeBackWithTheRoomsMenu) {
    menu.controller->Show();
    Go(2);
    const Room& kitchen = RoomAt(2);
    ASSERT_TRUE(kitchen.button->isOpen());

    menu.controller->Hide();
    Step(2);
    EXPECT_FALSE(menu.controller->gameObject()->activeSelf());
    // An open fade means the rooms are dimmed, and a closed one means they are clear.
    EXPECT_TRUE(rooms.fade->isOpen());
    EXPECT_TRUE(kitchen.button->isClosed());
    EXPECT_FALSE(kitchen.particles->gameObject()->activeSelf());
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(kitchen.view->toggleButtonGroup));
    EXPECT_TRUE(kitchen.view->isOpen()) << "the room itself stays";

    menu.controller->Show();
    Step(2);
    EXPECT_TRUE(rooms.fade->isClosed());
    EXPECT_TRUE(kitchen.button->isOpen());
    EXPECT_TRUE(kitchen.particles->gameObject()->activeSelf());
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(kitchen.view->toggleButtonGroup));
}

// Show is called three times around a single move. A second registration of the same group would
// be logged as an error, and the single Hide at the end must be enough to withdraw the request.
TEST_F(RoomsMenuTest, ShowingTheShownRoomsMenuAgainKeepsOneRequestForFocus) {
    menu.controller->Show();
    Go(1);
    menu.controller->Show();
    menu.controller->Show();
    Step(2);
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(RoomAt(1).view->toggleButtonGroup));
    EXPECT_EQ(log.ErrorCount(), 0) << "no second registration of the room's group";
    menu.controller->Hide();
    EXPECT_FALSE(Group::IsRegisteredPendingFocus(RoomAt(1).view->toggleButtonGroup));
}

TEST_F(RoomsMenuTest, TabsMoveBetweenRoomsAndThePauseButtonAsksForThePauseMenu) {
    int pauses = 0;
    struct Counter : Engine::Shared {
        int* count;
        void Count() { ++*count; }
    };
    auto counter = std::make_shared<Counter>();
    counter->count = &pauses;
    menu.controller->onShowPauseMenu += {counter, &Counter::Count};

    // No Step is needed between clicks, since currentRoom changes within the click itself. Tab
    // buttons are counted from 0, so room 3 is tabButtons[2].
    for (int room : {3, 1, 4}) {
        menu.view->tabButtons[static_cast<std::size_t>(room - 1)]->onClicked.Invoke();
        EXPECT_EQ(static_cast<int>(rooms.controller->currentRoom()), room);
    }
    menu.view->pauseButton->onClicked.Invoke();
    EXPECT_EQ(pauses, 1);

    // The callbacks are the menu's only while it is enabled.
    menu.controller->gameObject()->SetActive(false);
    EXPECT_FALSE(menu.view->onTabClicked);
    EXPECT_FALSE(menu.view->onPauseClicked);
    EXPECT_EQ(menu.view->tabButtons[0]->onClicked.Count(), 0);
    EXPECT_EQ(menu.view->pauseButton->onClicked.Count(), 0);
}

// The tab wakes with its toggle already on, so enabling it alone lifts the order from 5 to 105.
// The repeated calls check that the hundred is added and taken away once: without the raised flag,
// a second true would give 205 and a second false -95.
TEST_F(RoomsTest, TheSelectedTabIsRaisedByAHundredOnce) {
    auto go = Engine::GameObject::New("Tab");
    go->SetActive(false);
    auto canvas = go->AddComponent<Engine::Canvas>();
    canvas->sortingOrder(5);
    auto toggle = go->AddComponent<Kelmo::ToggleButton>();
    toggle->isOn(true);
    auto tab = go->AddComponent<HomeBaseTabView>();
    tab->canvas = canvas;
    tab->toggle = toggle;
    go->SetActive(true);
    EXPECT_EQ(canvas->sortingOrder(), 105);
    tab->OnToggle(true);
    EXPECT_EQ(canvas->sortingOrder(), 105) << "raised once";
    tab->OnToggle(false);
    EXPECT_EQ(canvas->sortingOrder(), 5);
    tab->OnToggle(false);
    EXPECT_EQ(canvas->sortingOrder(), 5);
    Step();
    // Through the toggle's own callback, once the frame it was enabled in is over.
    toggle->isOn(false);
    EXPECT_EQ(canvas->sortingOrder(), 5);
    toggle->isOn(true);
    EXPECT_EQ(canvas->sortingOrder(), 105);
    go->SetActive(false);
    EXPECT_EQ(canvas->sortingOrder(), 5) << "a disabled tab gives its raise back";
    EXPECT_FALSE(tab->raised);
}

} // namespace
} // namespace HomeBaseTesting
