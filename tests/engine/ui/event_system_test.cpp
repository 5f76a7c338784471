// The event system: selection, raycasts against graphics, and the pointer
// and navigation events the input module dispatches.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes "<object>:<event>" for every event it receives.
class Probe : public UIBehaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public ISelectHandler,
              public IDeselectHandler {
public:
    // Optional hook that runs inside the select event, used to try a second selection from there.
    std::function<void()> onSelect;

    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& e) override {
        Note("click");
        // Copied out here because the event data is only a reference handed in for the call.
        lastClickCount = e.clickCount();
    }
    // One value shared by all probes: it holds the count of the last click received by any of
    // them, so a test has to click before it reads.
    static inline int lastClickCount = 0;
    void OnSelect(BaseEventData&) override {
        Note("select");
        if (onSelect) onSelect();
    }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }

private:
    // All probes write to one journal, which keeps the order of events across objects as well as
    // within one.
    void Note(const std::string& what) { Testing::UITest::Journal().push_back(gameObject()->name().str() + ":" + what); }
};

class EventSystemTest : public Testing::UITest {
protected:
    void SetUp() override {
        // The base fixture is set up before any object is made. The current event system is
        // fetched last, since MakeEventSystem has to run before it.
        UITest::SetUp();
        canvas = MakeCanvas();
        input = MakeEventSystem();
        events = EventSystem::current();
    }
    // Makes a box the pointer can hit and whose events are recorded. The Image is what the raycast
    // finds, the Probe writes the journal, and C adds further components.
    template <class... C>
    Ref<GameObject> Target(const Ref<GameObject>& parent, const char* name, float x, float y, float w, float h) {
        return Box<Image, Probe, C...>(parent, name, x, y, w, h);
    }
    // Empties the journal as it returns it, so each expectation covers only the events since the
    // previous call.
    std::vector<std::string> Take() {
        auto out = Journal();
        Journal().clear();
        return out;
    }

    Ref<GameObject> canvas;
    Ref<UIInputModule> input;
    EventSystem* events = nullptr;
};

TEST_F(EventSystemTest, SelectionDeselectsTheOldObjectThenSelectsTheNewOneAtOnce) {
    auto a = Target(canvas, "A", 0, 0, 10, 10);
    auto b = Target(canvas, "B", 20, 0, 10, 10);
    events->SetSelectedGameObject(a);
    events->SetSelectedGameObject(a);  // already selected: nothing
    // The old object hears of its loss before the new one hears of its gain. The repeated call
    // above left no entry in the journal.
    events->SetSelectedGameObject(b);
    EXPECT_THAT(Take(), ElementsAre("A:select", "A:deselect", "B:select"));
    EXPECT_TRUE(events->currentSelectedGameObject() == b);

    Testing::LogCapture log;
    // The hook asks for A while B is still being selected. That request is logged as an error and
    // dropped, so B keeps the selection and A receives nothing.
    b->GetComponent<Probe>()->onSelect = [&] { events->SetSelectedGameObject(a); };
    // Clears the selection first, because selecting B while it is already selected would do
    // nothing and the hook would not run.
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(b);
    EXPECT_EQ(log.ErrorCount(), 1);  // selecting from inside a selection is refused
    EXPECT_TRUE(events->currentSelectedGameObject() == b);
    EXPECT_THAT(Take(), ElementsAre("B:deselect", "B:select"));
}

TEST_F(EventSystemTest, SelectablesSelectThemselvesAndLetGoWhenMadeNonInteractable) {
    auto go = Box<Image, Button, Probe>(canvas, "Button", 0, 0, 10, 10);
    auto button = go->GetComponent<Button>();
    button->Select();
    EXPECT_TRUE(events->currentSelectedGameObject() == go);
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
    // A button that can no longer be used gives up the selection itself, which also sends the
    // deselect event.
    button->interactable(false);
    EXPECT_FALSE(events->currentSelectedGameObject());
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_THAT(Take(), ElementsAre("Button:select", "Button:deselect"));

    auto group = go->AddComponent<CanvasGroup>();
    button->interactable(true);
    EXPECT_TRUE(button->IsInteractable());
    // The button's own flag stays true; only the combined answer of IsInteractable changes.
    // Turning the group on again would thus restore the button.
    group->interactable(false);
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_TRUE(button->interactable());
}

TEST_F(EventSystemTest, PointerEnterAndExitWalkTheHierarchyUpToTheCommonAncestor) {
    auto panel = Target(canvas, "Panel", 100, 100, 400, 200);
    Target(panel, "Left", 0, 0, 100, 100);
    Target(panel, "Right", 200, 0, 100, 100);
    // Children are placed relative to the panel, so Left covers x 100 to 200 and Right x 300 to
    // 400, both y 100 to 200. The hit object is entered first, then its ancestor.
    input->PointerMove({150, 150});
    EXPECT_THAT(Take(), ElementsAre("Left:enter", "Panel:enter"));
    // Still inside Left, so nothing is entered or left.
    input->PointerMove({160, 160});
    EXPECT_THAT(Take(), IsEmpty());
    // The panel is an ancestor of both children, so it stays entered and gets no event.
    input->PointerMove({350, 150});
    EXPECT_THAT(Take(), ElementsAre("Left:exit", "Right:enter"));
    // Inside the panel but outside both children: only the child is left.
    input->PointerMove({250, 250});
    EXPECT_THAT(Take(), ElementsAre("Right:exit"));
    input->PointerMove({5, 5});
    EXPECT_THAT(Take(), ElementsAre("Panel:exit"));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, PointerEventsGoToTheTopmostRaycastTarget) {
    auto back = Target(canvas, "Back", 0, 0, 100, 100);
    auto front = Target(canvas, "Front", 50, 50, 100, 100);  // a later sibling draws on top
    // Both squares cover this point, since they overlap from 50 to 100.
    input->PointerClick({75, 75});
    EXPECT_THAT(Take(), ElementsAre("Front:enter", "Front:down", "Front:up", "Front:click"));
    // Only Back covers this point. The exit from Front comes before anything is sent to Back.
    input->PointerClick({25, 25});
    EXPECT_THAT(Take(), ElementsAre("Front:exit", "Back:enter", "Back:down", "Back:up", "Back:click"));
    input->PointerMove({500, 500});
    // Throws away the exit event caused by moving off, so that the cases below start with an empty
    // journal.
    Take();

    // Each filter lets the pointer through to the graphic below.
    auto check = [&](const char* label, auto block, auto unblock) {
        SCOPED_TRACE(label);
        block();
        // The same overlapping point as before; with Front filtered out, Back must receive the
        // full sequence.
        input->PointerClick({75, 75});
        EXPECT_THAT(Take(), ElementsAre("Back:enter", "Back:down", "Back:up", "Back:click"));
        // Moves off both squares so that the next case begins with an enter event again.
        input->PointerMove({500, 500});
        Take();
        // Undoes the filter, so each case tests its own setting and not those before it.
        unblock();
    };
    auto image = front->GetComponent<Image>();
    check("raycast target off", [&] { image->raycastTarget(false); }, [&] { image->raycastTarget(true); });
    // Alpha does not exceed 1, so no point of the image can reach this threshold.
    check("hit threshold above 1", [&] { image->alphaHitTestMinimumThreshold(1.5f); },
          [&] { image->alphaHitTestMinimumThreshold(0); });
    auto group = front->AddComponent<CanvasGroup>();
    check("group without raycasts", [&] { group->blocksRaycasts(false); }, [&] { group->blocksRaycasts(true); });
    check("disabled graphic", [&] { image->enabled(false); }, [&] { image->enabled(true); });
}

TEST_F(EventSystemTest, ClicksInQuickSuccessionCountUp) {
    Target(canvas, "T", 0, 0, 100, 100);
    input->PointerClick({10, 10});
    // No frame is stepped between the two clicks, so they belong to one series.
    input->PointerClick({10, 10});
    EXPECT_EQ(Probe::lastClickCount, 2);
    // After this pause the series is over and the count starts again at 1, not at 3.
    Step(20);  // a third of a second later
    input->PointerClick({10, 10});
    EXPECT_EQ(Probe::lastClickCount, 1);
}

TEST_F(EventSystemTest, AClickReachesTheNearestHandlerAboveAndNeedsPressAndReleaseOnIt) {
    auto go = Box<Image, Button>(canvas, "Button", 0, 0, 200, 50);
    Box<Image>(go, "Label", 10, 10, 50, 20);  // a child graphic without handlers
    auto other = Box<Image>(canvas, "Other", 300, 0, 50, 50);
    int clicks = 0;
    // Counts what the button itself reports, not the raw pointer events.
    go->GetComponent<Button>()->onClick().AddListener(UIEvent<>::Listener::Bind(&clicks, [&clicks] { ++clicks; }));

    // The label covers this point but handles nothing, so the press and the click go up to the
    // button that holds it.
    input->PointerClick({20, 20});  // on the label
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events->currentSelectedGameObject() == go);  // pressing selected the button

    input->PointerMove({20, 20});
    input->PointerDown();
    // Moves onto the other image while the press is held. A click needs the release on the same
    // handler as the press, so the count stays at 1.
    input->PointerMove({310, 10});
    input->PointerUp();
    EXPECT_EQ(clicks, 1);  // released elsewhere

    // The pointer is still over the other image, which has no handler for selection.
    input->PointerDown();  // pressing where nothing takes the selection clears it
    input->PointerUp();
    EXPECT_FALSE(events->currentSelectedGameObject());
    (void)other;
}

TEST_F(EventSystemTest, DraggingAScrollViewCancelsTheClickOfTheButtonPressed) {
    auto view = Box<Image, ScrollRect>(canvas, "View", 0, 0, 200, 200);
    // Has no image, so it is not hit itself, but its probe receives the events that travel up from
    // the item.
    auto content = Box<Probe>(view, "Content", 0, 0, 200, 600);
    auto button = Box<Image, Probe>(content, "Item", 0, 0, 200, 50);
    auto scroll = view->GetComponent<ScrollRect>();
    scroll->content(Ref<RectTransform>(RT(content)));
    scroll->horizontal(false);
    // No limits and no inertia, so the content moves exactly as far as the pointer and only while
    // it is dragged.
    scroll->movementType(ScrollRect::MovementType::Unrestricted);
    scroll->inertia(false);

    input->PointerMove({100, 20});
    input->PointerDown();
    // 5 pixels from the press point; the content must not move yet.
    input->PointerMove({100, 25});  // under the drag threshold: still a press
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 0);
    input->PointerMove({100, 60});  // the drag begins here...
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 0);
    // The movement is measured from where the drag began, at y 60, and not from the press at y 20:
    // 90 - 60 = 30.
    input->PointerMove({100, 90});  // ...and the content follows from there
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 30);
    input->PointerUp();
    std::vector<std::string> itemEvents;
    // Keeps only the item's entries, because the content's probe writes to the same journal.
    for (const auto& e : Take()) {
        if (e.starts_with("Item:")) itemEvents.push_back(e);
    }
    // The drag took the press away from the item: released early, never clicked.
    EXPECT_THAT(itemEvents, ElementsAre("Item:enter", "Item:down", "Item:exit", "Item:up"));
}

TEST_F(EventSystemTest, ScrollingMovesTheScrollViewUnderThePointer) {
    auto view = Box<Image, ScrollRect>(canvas, "View", 0, 0, 200, 200);
    auto content = Box<Image>(view, "Content", 0, 0, 200, 600);
    auto scroll = view->GetComponent<ScrollRect>();
    scroll->content(Ref<RectTransform>(RT(content)));
    scroll->movementType(ScrollRect::MovementType::Unrestricted);
    scroll->scrollSensitivity(10);
    // Scrolling goes to whatever lies under the pointer, so the pointer must be over the view
    // first.
    input->PointerMove({100, 100});
    // With sensitivity 10, three notches move the content by 3 * 10 = 30 units.
    input->PointerScroll({0, -3});  // down-positive deltas: -3 scrolls the content up
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 30);
    scroll->enabled(false);
    // A disabled scroll view ignores the same input, so the position stays at 30 and does not
    // become 60.
    input->PointerScroll({0, -3});
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 30);
}

TEST_F(EventSystemTest, MoveAndSubmitGoToTheSelectedObject) {
    auto a = Box<Image, Toggle>(canvas, "A", 0, 0, 50, 50);
    auto b = Box<Image, Toggle>(canvas, "B", 100, 0, 50, 50);
    auto c = Box<Image, Toggle>(canvas, "C", 0, 100, 50, 50);
    auto ta = a->GetComponent<Toggle>();
    // Only A gets explicit navigation. B and C keep the default, which looks for a neighbour by
    // position.
    Navigation nav;
    nav.mode(Navigation::Mode::Explicit);
    nav.selectOnRight(Ref<Selectable>(c->GetComponent<Toggle>()));  // an explicit link may point anywhere
    ta->navigation(nav);
    ta->Select();
    // C has the same x as A, so an automatic search to the right would not lead there; the link
    // does.
    input->Move(MoveDirection::Right);
    EXPECT_TRUE(events->currentSelectedGameObject() == c);
    input->Move(MoveDirection::Down);  // automatic: the selectable below
    EXPECT_TRUE(events->currentSelectedGameObject() == a);
    input->Move(MoveDirection::Left);  // explicit without a left link: stays
    EXPECT_TRUE(events->currentSelectedGameObject() == a);
    // Selects C directly, because A's only link has already been used and the next move has to
    // start from an object with automatic navigation.
    c->GetComponent<Toggle>()->Select();
    input->Move(MoveDirection::Right);  // automatic, nothing to the right of C but B lower right
    EXPECT_TRUE(events->currentSelectedGameObject() == b);
    // Goes to the selected toggle, with no pointer involved, and switches it on.
    input->Submit();
    EXPECT_TRUE(b->GetComponent<Toggle>()->isOn());
}

TEST_F(EventSystemTest, TheRaycasterAnswersForItsOwnCanvasAndOnlyOnScreen) {
    auto item = Box<Image>(canvas, "Item", 0, 0, 100, 100);
    auto otherCanvas = MakeCanvas("Other");
    // Lies at the same place as the first item, so the position alone cannot tell them apart.
    Box<Image>(otherCanvas, "OtherItem", 0, 0, 100, 100);
    auto raycaster = canvas->GetComponent<GraphicRaycaster>();
    PointerEventData data(events);
    List<RaycastResult> results;
    data.position({50, 50});
    // Asks one canvas only, so the overlapping item of the other canvas must not appear in the
    // list.
    raycaster->Raycast(data, results);
    ASSERT_EQ(results.Count(), 1);
    EXPECT_TRUE(results[0].gameObject == item);
    EXPECT_TRUE(results[0].module == raycaster);

    // Emptied so that the count of 0 below speaks only for the position off the screen.
    results.Clear();
    // One pixel beyond the left edge of the screen.
    data.position({-1, 50});
    raycaster->Raycast(data, results);
    EXPECT_EQ(results.Count(), 0);

    data.position({50, 50});
    // Goes through the event system instead, which asks the raycasters of both canvases.
    events->RaycastAll(data, results);
    EXPECT_EQ(results.Count(), 2);
    // Raises the second canvas above the first, so its item moves to the front of the results
    // although the position is unchanged.
    otherCanvas->GetComponent<Canvas>()->sortingOrder(5);
    events->RaycastAll(data, results);
    EXPECT_EQ(results[0].gameObject->name(), "OtherItem");  // the higher sorting order first
}

} // namespace
