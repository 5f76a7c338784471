/*
 * Builds the world in which the debug menu tests run, in two layers. The lower one resets static
 * focus and platform state, adds devices, starts the player input and the service on them, and
 * checks the error count at the end. The upper one assembles the menu under an inactive root,
 * wakes it and steps one frame. Tests then go through Open, which hands probe tools to the
 * controller, and through presses and taps, and read the results from the tools' counters, the
 * shared journal and the object references kept in the fixture.
 */
#pragma once
// Debug menu fixtures. InputServiceTest: the input service on a keyboard, a
// mouse and a gamepad (gamepad scheme by default), with an event system, and
// a check that no error was logged beyond those a test expects. DebugMenuTest
// adds the menu built in code as its prefab is laid out: a canvas root with
// the controller, a button list with its template button, the cursor, and the
// value and choice popups, made inactive and woken together; its own actions
// are keys: escape cancels, the left mouse button clicks, equals and minus
// step the value.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInputModule.h"
#include "game/core/DebugTool.h"
#include "game/core/DebugToolChoicePopup.h"
#include "game/core/DebugToolValuePopup.h"
#include "game/core/DebugToolView.h"
#include "game/core/DebugToolViewController.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace DebugMenuTests {

// The names Confirm, Back, Left, Right, Up and Down must match the strings SetUp puts in the
// navigation scheme, and UI must match the player's default map. The groups of a binding must
// match a scheme's bindingGroup: the scheme called Keyboard&Mouse uses the group KeyboardMouse,
// without the ampersand.
inline const char* const kServiceActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton", "groups": "KeyboardMouse" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton", "groups": "KeyboardMouse" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton", "groups": "KeyboardMouse" } ] },
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Gamepad>/buttonSouth", "groups": "Gamepad" } ] },
        { "name": "Back", "type": "Button", "bindings": [ { "path": "<Gamepad>/buttonEast", "groups": "Gamepad" } ] },
        { "name": "Left", "type": "Button", "bindings": [ { "path": "<Gamepad>/dpad/left", "groups": "Gamepad" } ] },
        { "name": "Right", "type": "Button", "bindings": [ { "path": "<Gamepad>/dpad/right", "groups": "Gamepad" } ] },
        { "name": "Up", "type": "Button", "bindings": [ { "path": "<Gamepad>/dpad/up", "groups": "Gamepad" } ] },
        { "name": "Down", "type": "Button", "bindings": [ { "path": "<Gamepad>/dpad/down", "groups": "Gamepad" } ] } ] } ],
  "controlSchemes": [
    { "name": "Gamepad", "bindingGroup": "Gamepad", "deviceRequirements": [ { "controlPath": "<Gamepad>" } ] },
    { "name": "Keyboard&Mouse", "bindingGroup": "KeyboardMouse",
      "deviceRequirements": [ { "controlPath": "<Keyboard>" }, { "controlPath": "<Mouse>" } ] } ]
})";

// A tool that counts what the menu asks of it and notes it in a shared journal.
class ProbeTool : public DM::DebugTool {
public:
    ProbeTool(Engine::Ref<DM::DebugToolViewController> controller, std::string name, bool toggle,
              std::shared_ptr<std::vector<std::string>> journal)
        : DM::DebugTool(std::move(controller)), name_(std::move(name)), toggle_(toggle), journal_(std::move(journal)) {}

    Engine::String name() const override { return Engine::String(name_); }
    bool isToggle() const override { return toggle_; }
    // Counts for this tool and writes to the journal as well, because a counter can't show in
    // which order two tools ran.
    void Execute() override {
        ++executed;
        journal_->push_back(name_ + " executes");
    }
    // The click is asked for here, inside the frame's update, since it is reported just for the
    // frame of the press; a tool that isn't being updated therefore counts no clicks.
    void Update() override {
        ++updates;
        if (IsClicked()) ++clicks;
    }

    int executed = 0;
    int updates = 0;
    // Frames of Update in which the menu's click action triggered.
    int clicks = 0;

private:
    std::string name_;
    bool toggle_;
    // Shared with the fixture and the other tools of the test, so its entries stand in the order
    // of execution across tools.
    std::shared_ptr<std::vector<std::string>> journal_;
};

// The input service, the devices and an event system, without a menu.
class InputServiceTest : public Testing::EngineTest {
protected:
    using Harness = Engine::InputTestHarness;
    using Group = Kelmo::ToggleButtonGroup;
    using Button = Kelmo::ToggleButton;

    // The static state is reset before anything is made, and the devices exist before the player
    // input that uses them. A derived fixture calls this first and builds its menu afterwards,
    // because the menu relies on the input service and the event system made here.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
        // These three tables are static and outlive a test, so they are cleared here and again in
        // TearDown; a group left over from one test could otherwise show up as focused or pending
        // in the next.
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
        Primary(Kind::Gamepad);
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        mouse = Harness::AddDevice<Engine::Mouse>();
        gamepad = Harness::AddDevice<Engine::Gamepad>();
        asset = Engine::InputActionAsset::FromJson(kServiceActions);
        auto go = Engine::GameObject::New("input");
        player = go->AddComponent<Engine::PlayerInput>();
        // The control scheme of the player and the platform flags set through Primary are two
        // separate settings. A test may change one and leave the other: focus of the value field
        // follows the scheme, placement of popups and cursor follows the flags.
        player->defaultControlScheme("Gamepad");
        player->defaultActionMap("UI");
        player->actions(Engine::Ref<Engine::InputActionAsset>(asset));
        input = go->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        scheme.name = Group::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Back";
        scheme.navigationType = Kelmo::NavigationType::Buttons;
        scheme.navigateLeft = "Left";
        scheme.navigateRight = "Right";
        scheme.navigateUp = "Up";
        scheme.navigateDown = "Down";
        // Replaces the whole list, so the default context has exactly this one scheme.
        input->navigationSchemes = {scheme};
        input->logDebug = false;
        Engine::GameObject::New<Engine::EventSystem, Engine::UIInputModule>("EventSystem");
        journal = std::make_shared<std::vector<std::string>>();
    }

    // Errors are counted before the base class tears the world down, so those logged during the
    // teardown don't enter the count. The comparison is for equality: a test that expects 2 errors
    // fails with 1 as well as with 3.
    void TearDown() override {
        EXPECT_EQ(log.ErrorCount(), expectedErrors) << ::testing::PrintToString(log.Conditions());
        EngineTest::TearDown();
        Primary(Kind::None);
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
    }

    enum class Kind { None, Mouse, Gamepad };
    // Sets all four flags on each call, so at most one device is primary and None clears them all.
    // The flags are static, and TearDown uses None to leave nothing behind for the next test.
    static void Primary(Kind kind) {
        Kelmo::PlatformState::isUsingMouse(kind == Kind::Mouse);
        Kelmo::PlatformState::isUsingGamepad(kind == Kind::Gamepad);
        Kelmo::PlatformState::isUsingPen(false);
        Kelmo::PlatformState::isUsingTouch(false);
    }

    // The menu with these tools; the buttons answer presses from the next frame.
    std::vector<std::shared_ptr<ProbeTool>> Open(std::initializer_list<std::pair<const char*, bool>> tools) {
        // Both vectors point to the same tools: made keeps the probe type, so a test can read the
        // counters, and given has the base type the controller takes.
        std::vector<std::shared_ptr<ProbeTool>> made;
        std::vector<std::shared_ptr<DM::DebugTool>> given;
        for (const auto& [name, toggle] : tools) {
            made.push_back(std::make_shared<ProbeTool>(controller, name, toggle, journal));
            given.push_back(made.back());
        }
        controller->Initialize(given);
        Step();
        return made;
    }

    // A press of a toggle button, as a click switches it.
    static void Press(const Engine::Ref<Button>& button) { button->isOn(!button->isOn()); }
    // The index is the tool's place in the list given to Open, as the views stand in the same
    // order.
    void PressTool(int index) { Press(controller->toolViews[index]->toggleButton); }
    bool ToolIsOn(int index) { return controller->toolViews[index]->toggleButton->isOn(); }

    // Takes two frames, one with the key down and one with it up again. The release lets a second
    // tap of the same key count as a new press, and a test that counts frames must allow for both
    // steps.
    void Tap(Engine::ButtonControl& key) {
        Harness::Press(key);
        Step();
        Harness::Release(key);
        Step();
    }

    bool CursorShows() const { return cursorObject->activeSelf(); }

    // Errors logged during the test; a test that logs some on purpose says how many.
    Testing::LogCapture log;
    // The exact number, not an upper limit; it stays 0 unless the test sets it.
    int expectedErrors = 0;

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Mouse> mouse;
    std::shared_ptr<Engine::Gamepad> gamepad;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Engine::Ref<Engine::PlayerInput> player;
    Engine::Ref<Kelmo::KelmoInput> input;

    // From here to choice the references stay empty in this class and are filled by the derived
    // fixture that makes the menu. Open, PressTool, ToolIsOn and CursorShows read them and need
    // them set.
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> cursorObject;
    Engine::Ref<Group> buttonGroup;
    Engine::Ref<DM::DebugToolViewController> controller;
    Engine::Ref<DM::DebugToolValuePopup> value;
    Engine::Ref<DM::DebugToolChoicePopup> choice;
    // Made once per test in SetUp, so entries carry on in one list even if the test opens the menu
    // again.
    std::shared_ptr<std::vector<std::string>> journal;
};

// The menu built in code, woken, with the input service running.
class DebugMenuTest : public InputServiceTest {
protected:
    void SetUp() override {
        InputServiceTest::SetUp();
        BuildMenu();
        Step();  // the input service starts watching its actions
    }

    // Creates the object, adds the components in the order listed and then attaches it; an empty
    // parent leaves it without one, as for the menu's root.
    static Engine::Ref<Engine::GameObject> Ui(const char* name, const Engine::Ref<Engine::GameObject>& parent,
                                              std::initializer_list<const Engine::TypeInfo*> components = {}) {
        // Made with a RectTransform in place of the plain transform.
        auto go = Engine::GameObject::New(name, {&Engine::TypeOf<Engine::RectTransform>()});
        for (const Engine::TypeInfo* type : components) go->AddComponent(*type);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Gives null for an object whose transform is a plain one, such as the cursor, so it is meant
    // for objects made by Ui.
    static Engine::RectTransform* Rect(const Engine::Ref<Engine::GameObject>& go) {
        return dynamic_cast<Engine::RectTransform*>(go->transform());
    }
    static std::shared_ptr<Engine::InputAction> Key(const char* name, const char* path) {
        return std::make_shared<Engine::InputAction>(name, Engine::InputActionType::Button, path);
    }

    // A toggle button (with a Text child named Label) in `group`.
    static Engine::Ref<Button> MakeButton(const char* name, const Engine::Ref<Engine::GameObject>& parent,
                                          const Engine::Ref<Group>& group) {
        auto go = Ui(name, parent, {&Engine::TypeOf<Button>()});
        Ui("Label", go, {&Engine::TypeOf<Engine::Text>()});
        auto button = go->GetComponent<Button>();
        // Assigning the group here makes the button one of its members, and copies of a template
        // are expected to belong to the same group.
        button->group(Engine::Ref<Engine::ToggleGroup>(group));
        return button;
    }

    // Wires the menu from the outside in and adds the controller last, when the parts it refers to
    // exist. It may be called again in the same test once the earlier root is destroyed; it then
    // overwrites the fixture's references with the new objects.
    void BuildMenu() {
        root = Ui("DebugMenu", {}, {&Engine::TypeOf<Engine::Canvas>()});
        // A world-space canvas keeps the size and place given here (a screen
        // canvas would take the screen's).
        root->GetComponent<Engine::Canvas>()->renderMode(Engine::RenderMode::WorldSpace);
        // The placement test depends on this size: a quarter of the screen comes to 200 by 150 on
        // this canvas.
        Rect(root)->sizeDelta(Engine::Vector2(800.0f, 600.0f));
        root->transform()->position(Engine::Vector3(0.0f, 0.0f, 0.0f));
        // Components added below an inactive root don't wake yet. Each one thus finds its
        // references set when the root is activated at the end; with an active root they would
        // wake while their fields were still empty.
        root->SetActive(false);

        // Tool buttons.
        auto list = Ui("Buttons", root, {&Engine::TypeOf<Group>()});
        buttonGroup = list->GetComponent<Group>();
        // Lets the group stand with no button on, which is the menu's state while no toggle tool
        // is active.
        buttonGroup->allowSwitchOff(true);
        buttonGroup->axis = Group::Axis::Vertical;
        // The template is itself a child of the list that receives the tool buttons, so it is one
        // more child there beside the buttons made for the tools.
        Engine::Ref<Button> templateButton = MakeButton("ToolButton", list, buttonGroup);
        auto templateView = templateButton->gameObject()->AddComponent<DM::DebugToolView>();
        templateView->toggleButton = templateButton;
        // The root is inactive at this point, so the search has to take in inactive objects to
        // find the label.
        templateView->nameLabel = templateButton->GetComponentInChildren<Engine::Text>(true);

        // The gamepad cursor.
        cursorObject = Engine::GameObject::New("Cursor");
        cursorObject->transform()->SetParent(root->transform(), false);

        // Value popup.
        auto valueObject = Ui("ValuePopup", root);
        // The two popups stand at different x, 30 and -30, so a test can tell whether each one
        // keeps its own offset.
        valueObject->transform()->localPosition(Engine::Vector3(30.0f, 40.0f, 0.0f));
        auto valueWindow = Ui("Window", valueObject, {&Engine::TypeOf<Group>()});
        auto valueGroup = valueWindow->GetComponent<Group>();
        valueGroup->allowSwitchOff(true);
        // Starts as true so that a test can see the mouse scheme turn it off and the gamepad
        // scheme leave it as it is.
        valueGroup->focusOnEnable = true;
        auto field = Ui("Field", valueWindow, {&Engine::TypeOf<Engine::InputField>()});
        Engine::Ref<Button> confirm = MakeButton("Confirm", valueWindow, valueGroup);
        // In this mode the button works as a push button and doesn't stay on, unlike a button of a
        // toggle tool.
        confirm->behavior = Button::Behavior::Button;
        value = valueObject->AddComponent<DM::DebugToolValuePopup>();
        value->input = field->GetComponent<Engine::InputField>();
        // The popup opens and closes by the active state of the outer object, while the window
        // inside it is the part whose position the placement test reads.
        value->window = Engine::Ref<Engine::RectTransform>(Rect(valueWindow));
        value->toggleButton = confirm;
        value->toggleButtonGroup = valueGroup;
        value->incrementKey = Key("Increment", "<Keyboard>/equals");
        value->decrementKey = Key("Decrement", "<Keyboard>/minus");

        // Choice popup.
        auto choiceObject = Ui("ChoicePopup", root);
        choiceObject->transform()->localPosition(Engine::Vector3(-30.0f, 40.0f, 0.0f));
        auto choiceWindow = Ui("Window", choiceObject, {&Engine::TypeOf<Group>()});
        auto choiceGroup = choiceWindow->GetComponent<Group>();
        choiceGroup->allowSwitchOff(true);
        auto choices = Ui("Choices", choiceWindow);
        // This template sits under the same parent as its copies, so three choices make four
        // children.
        Engine::Ref<Button> choiceTemplate = MakeButton("Choice", choices, choiceGroup);
        choiceTemplate->behavior = Button::Behavior::Button;
        choice = choiceObject->AddComponent<DM::DebugToolChoicePopup>();
        choice->buttonParent = Engine::Ref<Engine::Transform>(choices->transform());
        choice->window = Engine::Ref<Engine::RectTransform>(Rect(choiceWindow));
        choice->buttonPrefab = choiceTemplate;
        choice->toggleButtonGroup = choiceGroup;

        controller = root->AddComponent<DM::DebugToolViewController>();
        controller->buttonPrefab = templateView;
        controller->buttonParent = Engine::Ref<Engine::Transform>(list->transform());
        controller->valuePopup = value;
        controller->choicePopup = choice;
        controller->toggleButtonGroup = buttonGroup;
        controller->cursor = Engine::Ref<Engine::Component>(cursorObject->transform());
        // The menu's own actions are separate objects from those in kServiceActions, even though
        // both bind the left mouse button.
        controller->clickAction = Key("Click", "<Mouse>/leftButton");
        controller->cancelAction = Key("Cancel", "<Keyboard>/escape");
        // Wakes the whole tree at once; the template and both popups are expected to switch
        // themselves off during this call.
        root->SetActive(true);
    }
};

} // namespace DebugMenuTests
