// The bridge from input devices to the UI: the mouse's moves and buttons
// become pointer events, the navigation actions become Move, Submit and
// Cancel on the selected object, each through the event system's module.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/UIInputBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventSystemHandlers.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Harness = InputTestHarness;

// Simulated mouse and keyboard input is run through whole frames, and the UI events that two boxes
// receive are compared with the expected ones. A test changes the devices through the harness,
// Step lets the bridge turn the resulting actions into events, and the Probe on a box appends a
// line to the static journal returned here. Take hands that journal over and empties it, so an
// expectation covers just the events since the previous Take. The journal outlives the fixture of
// a test, which is why SetUp has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> entries;
    return entries;
}

// Writes "<object>:<event>" for every event it receives; a submit or cancel is used.
class Probe : public UIBehaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IMoveHandler,
              public ISubmitHandler,
              public ICancelHandler {
public:
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    // The direction is written as its enumeration number; the tests see 2 for the right arrow and
    // 1 for the up arrow.
    void OnMove(AxisEventData& e) override { Note("move " + std::to_string(static_cast<int>(e.moveDir()))); }
    void OnSubmit(BaseEventData& e) override {
        Note("submit");
        e.Use();
    }
    void OnCancel(BaseEventData& e) override {
        Note("cancel");
        e.Use();
    }

private:
    // Both boxes write to one journal, so the object's name in front tells them apart and the
    // order between them can be checked, such as "Left:exit" coming before "Right:enter".
    void Note(const std::string& what) { Journal().push_back(gameObject()->name().str() + ":" + what); }
};

// The map name and the action name together form the path the bridge looks up, as in "UI/Submit".
// The four arrow parts must directly follow the 2DVector entry, which they combine into one
// vector.
constexpr const char* kActions = R"({ "actionMaps": [ { "name": "UI", "actions": [
    { "name": "Point", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [ { "path": "<Mouse>/position" } ] },
    { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
    { "name": "ScrollWheel", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [ { "path": "<Mouse>/scroll" } ] },
    { "name": "Navigate", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [
        { "path": "2DVector", "isComposite": true },
        { "name": "up", "path": "<Keyboard>/upArrow", "isPartOfComposite": true },
        { "name": "down", "path": "<Keyboard>/downArrow", "isPartOfComposite": true },
        { "name": "left", "path": "<Keyboard>/leftArrow", "isPartOfComposite": true },
        { "name": "right", "path": "<Keyboard>/rightArrow", "isPartOfComposite": true } ] },
    { "name": "Submit", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
    { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] } ] } ] })";

// Frames of 1/10 s; a canvas with two probed boxes, an event system whose
// bridge reads the actions of a PlayerInput beside it.
class UIInputBridgeTest : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Reset();
        // A fixed frame length lets the navigation test count its repeat delay in frames: five of
        // them are half a second.
        Time::frameTime(0.1);
        Journal().clear();
        mouse = Harness::AddDevice<Mouse>();
        keyboard = Harness::AddDevice<Keyboard>();
        asset = InputActionAsset::FromJson(kActions);
        canvas = GameObject::New<RectTransform, Canvas, GraphicRaycaster>("Canvas");
        left = Box("Left", 100, 100);
        right = Box("Right", 300, 100);
        auto go = GameObject::New("Events");
        // The object stays inactive until the player has its asset and all four components are
        // attached, so activation finds everything in place.
        go->SetActive(false);
        go->AddComponent<PlayerInput>()->actions(Ref<InputActionAsset>(asset));
        events = go->AddComponent<EventSystem>();
        go->AddComponent<UIInputModule>();
        bridge = go->AddComponent<UIInputBridge>();
        go->SetActive(true);
        // One frame passes here so that the first Step of a test is not also the frame in which
        // the objects were activated.
        Step();
    }

    // With anchors and pivot at (0, 0), the position is the box's lower-left corner measured from
    // that of the canvas. Left therefore covers 100 to 200 on both axes and Right 300 to 400
    // across, so (150, 150) and (350, 150) are their centres.
    Ref<GameObject> Box(const char* name, float x, float y) {
        auto go = GameObject::New<RectTransform, Image, Probe>(name);
        // The cast relies on RectTransform being among the types given to New.
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        rt->SetParent(canvas->transform(), false);
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->sizeDelta({100, 100});
        rt->anchoredPosition({x, y});
        return go;
    }
    // The entries are copied before the clear, because Journal returns a reference to the one
    // shared list.
    std::vector<std::string> Take() {
        auto out = Journal();
        Journal().clear();
        return out;
    }

    std::shared_ptr<Mouse> mouse;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<InputActionAsset> asset;
    Ref<GameObject> canvas, left, right;
    Ref<EventSystem> events;
    Ref<UIInputBridge> bridge;
};

TEST_F(UIInputBridgeTest, TheMouseHoversPressesAndClicksWhatItPointsAt) {
    Harness::Move(*mouse, {150, 150});
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:enter"));
    Step();
    EXPECT_THAT(Take(), IsEmpty());  // a pointer at rest sends nothing more
    Harness::Press(mouse->leftButton());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:down"));
    Harness::Release(mouse->leftButton());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:up", "Left:click"));
    // Moved and clicked between two frames: the click lands where the pointer ended.
    Harness::Move(*mouse, {350, 150});
    // Press and release both fall before the next Step. The bridge must still deliver both,
    // although the button is up again when the frame looks at it.
    Harness::PressAndRelease(mouse->leftButton());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:exit", "Right:enter", "Right:down", "Right:up", "Right:click"));
    // Pressed on one box and released over the other: no click.
    Harness::Press(mouse->leftButton());
    // This frame ties the press to Right before the pointer leaves it.
    Step();
    Harness::Move(*mouse, {150, 150});
    Harness::Release(mouse->leftButton());
    Step();
    // The pointer moves first, then the release is handled. The up still goes to Right, which took
    // the press, though the pointer is already over Left.
    EXPECT_THAT(Take(), ElementsAre("Right:down", "Right:exit", "Left:enter", "Right:up"));
}

TEST_F(UIInputBridgeTest, NavigationReachesTheSelectedObjectOnlyWhileTheEventSystemSendsIt) {
    // The mouse never moves in this test, so selection alone decides that Left receives the
    // events.
    events->SetSelectedGameObject(left);
    Harness::PressAndRelease(keyboard->enterKey());
    Step();
    Harness::PressAndRelease(keyboard->escapeKey());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:submit", "Left:cancel"));
    // A held direction moves at once, again after the delay, then at the rate.
    Harness::Press(keyboard->rightArrowKey());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:move 2"));
    // The four frames up to 0.4 s after the first move are silent. The fifth, at 0.5 s, repeats
    // the move, and the sixth repeats it again 0.1 s later.
    Step(4);
    EXPECT_THAT(Take(), IsEmpty());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:move 2"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:move 2"));
    // Changing direction within one frame moves at once; the new direction does not wait for the
    // repeat of the old one.
    Harness::Release(keyboard->rightArrowKey());
    Harness::Press(keyboard->upArrowKey());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:move 1"));
    Harness::Release(keyboard->upArrowKey());
    // Whatever this frame wrote would show up in the empty check at the end, as no Take comes in
    // between.
    Step();

    events->sendNavigationEvents(false);
    Harness::PressAndRelease(keyboard->enterKey());
    Harness::PressAndRelease(keyboard->downArrowKey());
    Step();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(UIInputBridgeTest, AnActionTheAssetLacksIsOneErrorAndTheRestStillWorks) {
    Testing::LogCapture log;
    // The asset has the map but not this action. The name is changed after the first frame has
    // run, so the bridge must resolve it anew.
    bridge->submitAction = "UI/Confirm";
    // Three frames make sure the error is logged once and not again in each frame.
    Step(3);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("hold no action 'UI/Confirm'"));
    Harness::Move(*mouse, {150, 150});
    Harness::PressAndRelease(mouse->leftButton());
    Step();
    EXPECT_THAT(Take(), ElementsAre("Left:enter", "Left:down", "Left:up", "Left:click"));
}

} // namespace
