#pragma once
// Focus-group scenes: the input service on a keyboard with the default
// navigation scheme, an event system, and groups of toggle buttons placed at
// chosen screen positions. Frames run at 1/64 s; the input service is made
// first, so it updates before the groups in every frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace Testing {

inline const char* const kUiActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Left", "type": "Button", "bindings": [ { "path": "<Keyboard>/leftArrow" } ] },
        { "name": "Right", "type": "Button", "bindings": [ { "path": "<Keyboard>/rightArrow" } ] },
        { "name": "Up", "type": "Button", "bindings": [ { "path": "<Keyboard>/upArrow" } ] },
        { "name": "Down", "type": "Button", "bindings": [ { "path": "<Keyboard>/downArrow" } ] } ] }
  ]
})";

class UiTest : public EngineTest {
protected:
    using Group = Kelmo::ToggleButtonGroup;
    using Button = Kelmo::ToggleButton;
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        Engine::Time::frameTime(1.0 / 64.0);
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        asset = Engine::InputActionAsset::FromJson(kUiActions);
        auto go = Engine::GameObject::New("input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Engine::Ref<Engine::InputActionAsset>(asset));
        input = go->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        scheme.name = Group::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Cancel";
        scheme.navigationType = Kelmo::NavigationType::Buttons;
        scheme.navigateLeft = "Left";
        scheme.navigateRight = "Right";
        scheme.navigateUp = "Up";
        scheme.navigateDown = "Down";
        input->navigationSchemes = {scheme};
        input->logDebug = false;
        Engine::GameObject::New("events")->AddComponent<Engine::EventSystem>();
        Step();  // the service starts watching its actions
    }

    Engine::Ref<Group> MakeGroup(const char* name, Group::Axis axis = Group::Axis::Horizontal) {
        auto group = Engine::GameObject::New(name)->AddComponent<Group>();
        group->axis = axis;
        return group;
    }

    // A toggle button of `group` centred at (x, y).
    Engine::Ref<Button> AddButton(const Engine::Ref<Group>& group, const char* name, float x, float y) {
        auto go = Engine::GameObject::New(name, {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<Button>()});
        go->transform()->position(Engine::Vector3(x, y, 0.0f));
        auto button = go->GetComponent<Button>();
        button->group(Engine::Ref<Engine::ToggleGroup>(group));
        return button;
    }

    // A row of `count` buttons, 100 apart, left to right.
    std::vector<Engine::Ref<Button>> Row(const Engine::Ref<Group>& group, int count, float y = 0.0f) {
        std::vector<Engine::Ref<Button>> out;
        static const char* names[] = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7"};
        for (int i = 0; i < count; ++i) out.push_back(AddButton(group, names[i], 100.0f * static_cast<float>(i), y));
        return out;
    }

    // Presses a key for one frame (the press is read in that frame), then releases it.
    void Tap(Engine::ButtonControl& key) {
        Harness::Press(key);
        Step();
        Harness::Release(key);
        Step();
    }
    // Presses and holds for `frames` frames.
    void Hold(Engine::ButtonControl& key, int frames) {
        Harness::Press(key);
        Step(frames);
        Harness::Release(key);
        Step();
    }

    Engine::Ref<Engine::Toggle> Selected(const Engine::Ref<Group>& group) const { return group->selectedToggle(); }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Engine::Ref<Kelmo::KelmoInput> input;
};

// Errors logged by the focus groups and buttons (other modules' lines are not counted).


// Counts a plain callback's raises.
struct Counter {
    int count = 0;
    void Hit() { ++count; }
};

inline int OurErrors(const LogCapture& log) {
    return log.CountContaining(Engine::LogType::Error, "ToggleButton");
}

} // namespace Testing
