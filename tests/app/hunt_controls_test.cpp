// The hunt's named controls as a person meets them: a button accepts a
// press only while shown, interactable, and not in the frame it was enabled
// (a toggle button ignores that frame's press), and the press is the mouse's,
// at the button's place, so a control under another is not pressed; the shown
// one of two with the same name is found; a press on a missing or unpressable
// control is an error naming it; a menu counts as shown only once open.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/HuntControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Mouse.h"
#include "engine/input/UIInputBridge.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "kelmo/ui/ToggleButton.h"
#include "support/EngineTest.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

// Only the pointer's position and the left button are defined, as the tests drive nothing but the
// mouse. SetUp does not set the bridge's point and click action names, so the names here have to
// agree with the bridge's own.
constexpr const char* kActions = R"({ "actionMaps": [ { "name": "UI", "actions": [
    { "name": "Point", "type": "PassThrough", "expectedControlType": "Vector2", "bindings": [ { "path": "<Mouse>/position" } ] },
    { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] } ] } ] })";

// A canvas of buttons 200 x 100 placed in screen pixels, and the event system
// of the input service: the mouse reaches the buttons through its bridge.
class HuntControls : public Testing::EngineTest {
protected:
    // The mouse is added before the asset whose bindings name it, and the asset is read before the
    // bridge is given it.
    void SetUp() override {
        EngineTest::SetUp();
        Engine::InputTestHarness::AddDevice<Engine::Mouse>();
        actions = Engine::InputActionAsset::FromJson(kActions);
        canvas = GameObject::New<Engine::RectTransform, Engine::Canvas, Engine::GraphicRaycaster>("Canvas");
        auto events = GameObject::New("Events");
        // Kept inactive while it is put together, so the bridge is first enabled by the last
        // SetActive, when its actions are already set.
        events->SetActive(false);
        events->AddComponent<Engine::EventSystem>();
        events->AddComponent<Engine::UIInputModule>();
        auto bridge = events->AddComponent<Engine::UIInputBridge>();
        bridge->actions = Ref<Engine::InputActionAsset>(actions);
        // These four have no counterpart in kActions, which defines just Point and Click.
        bridge->scrollWheelAction = bridge->moveAction = bridge->submitAction = bridge->cancelAction = "";
        events->SetActive(true);
    }

    // Both anchors sit at the canvas's lower left corner, so x and y are screen pixels from there:
    // the default button is centred on (400, 300) and spans 300 to 500 across and 250 to 350 up.
    // Buttons made with the defaults lie on top of each other, the later one in front.
    Ref<Kelmo::ToggleButton> Button(const char* name, bool active = true, float x = 400, float y = 300) {
        auto go = GameObject::New<Engine::RectTransform, Engine::Image>(name);
        // Set before the toggle button is added, so a button asked for as hidden is not enabled
        // even for a moment.
        go->SetActive(active);
        auto* rect = dynamic_cast<Engine::RectTransform*>(go->transform());
        rect->SetParent(canvas->transform(), false);
        rect->anchorMin({0, 0});
        rect->anchorMax({0, 0});
        rect->sizeDelta({200, 100});
        rect->anchoredPosition({x, y});
        auto button = go->AddComponent<Kelmo::ToggleButton>();
        button->behavior = Kelmo::ToggleButton::Behavior::Button;
        // The lambda keeps the pointer, not a copy of the text, so the name must outlive the
        // button; the string literals passed here do.
        button->onClicked += Engine::Delegate<void()>::Bind(this, [this, name] { clicked.push_back(name); });
        return button;
    }

    std::shared_ptr<Engine::InputActionAsset> actions;
    Ref<GameObject> canvas;
    // One entry for each click that arrived, in order, so a refused press shows as a missing
    // entry.
    std::vector<std::string> clicked;
};

TEST_F(HuntControls, AButtonTakesAPressOnlyWhileShownInteractableAndPastItsEnablingFrame) {
    Ref<Kelmo::ToggleButton> depart = Button("DepartButton");
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton")) << "enabled in this frame";
    Step();
    EXPECT_TRUE(Runner::Hunt::IsInteractable("DepartButton"));
    EXPECT_EQ(Runner::Hunt::ScreenPoint(Ref<Engine::Selectable>(depart)), Engine::Vector2(400, 300));
    Runner::Hunt::Press("DepartButton");
    EXPECT_TRUE(clicked.empty()) << "the mouse's click is seen by the next frame";
    // The refused press must leave nothing behind: after the step the list holds exactly one
    // entry.
    EXPECT_THROW(Runner::Hunt::Press("DepartButton"), std::runtime_error) << "two clicks before it would be one";
    Step();
    EXPECT_EQ(clicked, std::vector<std::string>{"DepartButton"});
    EXPECT_EQ(Engine::Mouse::current()->position().ReadValue(), Engine::Vector2(400, 300));

    depart->interactable(false);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton"));
    EXPECT_THROW(Runner::Hunt::Press("DepartButton"), std::runtime_error);
    // Restored before the button is hidden, so that the next refusal can come from hiding alone.
    depart->interactable(true);

    depart->gameObject()->SetActive(false);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton"));
    try {
        Runner::Hunt::Press("DepartButton");
        ADD_FAILURE() << "a hidden control took a press";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DepartButton"), std::string::npos) << e.what();
    }
    depart->gameObject()->SetActive(true);
    EXPECT_FALSE(Runner::Hunt::IsInteractable("DepartButton")) << "enabled again in this frame";
    Step();
    Runner::Hunt::Press("DepartButton");
    Step();
    // One click from the first press and one from the last; the three refused presses in between
    // added none.
    EXPECT_EQ(clicked.size(), 2u);
}

TEST_F(HuntControls, AControlUnderAnotherIsNotPressedButNamedWithWhatCoversIt) {
    Ref<Kelmo::ToggleButton> back = Button("BackButton");
    // Banner spans 350 to 550 across, so it contains (400, 300), the point where BackButton would
    // be pressed.
    Button("Banner", true, 450, 300);  // a later sibling draws over half of it
    Step();
    try {
        Runner::Hunt::Press("BackButton");
        ADD_FAILURE() << "a covered control took a press";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("BackButton is covered by Banner at (400, 300)"), std::string::npos)
            << e.what();
    }
    // A click shows up a frame after its press, so without this step the empty list would prove
    // nothing.
    Step();
    EXPECT_TRUE(clicked.empty());
    back->GetComponent<Engine::Image>()->raycastTarget(false);
    EXPECT_THROW(Runner::Hunt::Press("BackButton"), std::runtime_error);
}

TEST_F(HuntControls, OfTwoControlsWithOneNameTheOneThatTakesAPressIsFound) {
    Ref<Kelmo::ToggleButton> locked = Button("Option");
    locked->interactable(false);
    Ref<Kelmo::ToggleButton> hidden = Button("Option", false);
    Ref<Kelmo::ToggleButton> open = Button("Option");
    // Without a frame in between, the third button would still be in its enabling frame and no
    // more pressable than the locked one.
    Step();
    EXPECT_EQ(Runner::Hunt::FindControl("Option"), Ref<Engine::Selectable>(open));
    open->gameObject()->SetActive(false);
    EXPECT_EQ(Runner::Hunt::FindControl("Option"), Ref<Engine::Selectable>(locked)) << "shown, if not pressable";
    // An unknown name gives an empty reference here, whereas Press throws for a control it cannot
    // press.
    EXPECT_FALSE(Runner::Hunt::FindControl("Nothing"));
}

TEST_F(HuntControls, NoMapNoResultsNoOfferOutsideTheirScenes) {
    // No game scene is loaded in this fixture. Questions answer with false, an empty list or 0,
    // which is free to mean "none" because expeditions are numbered from 1.
    EXPECT_FALSE(Runner::Hunt::MapReady());
    EXPECT_FALSE(Runner::Hunt::RegionChoiceOpen());
    EXPECT_FALSE(Runner::Hunt::BeastCell());
    EXPECT_FALSE(Runner::Hunt::RevealRunning());
    EXPECT_TRUE(Runner::Hunt::OfferedPanels().empty());
    EXPECT_EQ(Runner::Hunt::FirstFreeExpedition(), 0);
    // Requests that need a panel, an option or a map to act on throw instead, so a script cannot
    // carry on as if they had worked.
    EXPECT_THROW(Runner::Hunt::ChooseExpedition(1), std::runtime_error);
    EXPECT_THROW(Runner::Hunt::ChooseOption(1), std::runtime_error);
    EXPECT_THROW(Runner::Hunt::CellScreenPoint({0, 0, 0}), std::runtime_error);
    EXPECT_FALSE(Runner::Hunt::MenuShown("ExpeditionMenu"));
}

} // namespace
