/*
 * Builds a fresh input service for each test and gives the tests control over its devices and its
 * clock. SetUp connects a keyboard and a gamepad, parses one actions asset and creates a service
 * with an axis scheme and a button scheme. It runs no frame itself, so a test can still change the
 * schemes before its first call to At starts the service. Tests set controls through the harness,
 * call At to run a frame at a chosen time, and then query the service or read a watcher's state.
 */
#pragma once
// The input service on a player object with a small actions asset, a
// keyboard and a gamepad, and frames stepped at chosen real times.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "kelmo/input/KelmoInput.h"
#include "support/EngineTest.h"

namespace Testing {

// Confirm has two bindings, so either Enter or the south button drives it. Fire and Aim appear in
// neither scheme built below, which lets tests use them as actions without a watcher.
inline const char* const kInputActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [
            { "path": "<Keyboard>/enter" }, { "path": "<Gamepad>/buttonSouth" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Navigate", "type": "Value", "expectedControlType": "Vector2",
          "bindings": [ { "path": "<Gamepad>/leftStick" } ] },
        { "name": "Left", "type": "Button", "bindings": [ { "path": "<Keyboard>/leftArrow" } ] },
        { "name": "Right", "type": "Button", "bindings": [ { "path": "<Keyboard>/rightArrow" } ] },
        { "name": "Up", "type": "Button", "bindings": [ { "path": "<Keyboard>/upArrow" } ] },
        { "name": "Down", "type": "Button", "bindings": [ { "path": "<Keyboard>/downArrow" } ] },
        { "name": "Fire", "type": "Button", "bindings": [ { "path": "<Keyboard>/space" } ] },
        { "name": "Aim", "type": "Button", "bindings": [ { "path": "<Keyboard>/a" } ] },
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] }
  ]
})";

class KelmoInputTest : public EngineTest {
protected:
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        // A binary fraction keeps real times below 2 s exact when pinned.
        Engine::Time::frameTime(1.0 / 64.0);
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        gamepad = Harness::AddDevice<Engine::Gamepad>();
        // Every service made by MakeService shares this asset, so Action finds the same action
        // objects that the service works on.
        asset = Engine::InputActionAsset::FromJson(kInputActions);
        input = MakeService("input");
        input->navigationSchemes = {Scheme("Default", Kelmo::NavigationType::Axis),
                                    Scheme("Buttons", Kelmo::NavigationType::Buttons)};
        input->navigationSchemes[1].cancelAction = "";
    }

    // The player component receives its map and asset before the service is added beside it, so
    // they are in place from the service's first moment.
    Engine::Ref<Kelmo::KelmoInput> MakeService(const char* name) {
        auto go = Engine::GameObject::New(name);
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Engine::Ref<Engine::InputActionAsset>(asset));
        return go->AddComponent<Kelmo::KelmoInput>();
    }

    // Axis and button names are both filled in whatever the type is, so the type alone decides
    // which of them a scheme uses.
    static Kelmo::NavigationScheme Scheme(const char* name, Kelmo::NavigationType type) {
        Kelmo::NavigationScheme s;
        s.name = name;
        s.confirmAction = "Confirm";
        s.cancelAction = "Cancel";
        s.navigationType = type;
        s.navigateAxis = "Navigate";
        s.navigateLeft = "Left";
        s.navigateRight = "Right";
        s.navigateUp = "Up";
        s.navigateDown = "Down";
        return s;
    }

    // Runs one frame whose real time is `t` (seconds, in [1, 2) for exact values).
    static void At(double t) {
        // The step adds one frame time, so the clock is set that much early: At(1.0) sets 0.984375
        // and the frame of 0.015625 lands on 1.0.
        Engine::Time::SetRealtime(t - Engine::Time::frameTime());
        Step();
    }

    std::shared_ptr<Engine::InputAction> Action(const char* name) const { return asset->FindAction(name); }
    // The watcher of a watched action, read without enabling anything.
    const Kelmo::ActionWatcher& Watcher(const char* name) const {
        // The result is dereferenced unchecked, so the action must already have a watcher, either
        // from the first frame or from StartProcessingAction.
        return *input->actionWatchers->Get(Action(name));
    }
    Kelmo::ActionState State(const char* name) const { return Watcher(name).actionState(); }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Gamepad> gamepad;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Engine::Ref<Kelmo::KelmoInput> input;
};

inline const char* StateName(Kelmo::ActionState s) {
    switch (s) {
    case Kelmo::ActionState::None: return "None";
    case Kelmo::ActionState::Down: return "Down";
    case Kelmo::ActionState::On: return "On";
    case Kelmo::ActionState::Repeating: return "Repeating";
    case Kelmo::ActionState::Up: return "Up";
    }
    // Reached for a value outside the enumerators. The switch has no default, so compilers can
    // warn when a new state lacks a case.
    return "?";
}

} // namespace Testing
