/*
 * Gives the pointer and orbit tests a running input service that they drive by hand. SetUp builds
 * the clock, the devices, the actions and then the service, and ends with one frame at 1.0, so a
 * test starts from a service that has already updated once. A test then queues device changes
 * through the harness and calls At with a later time, and what it reads afterwards is the state of
 * that frame. The primary device lives in static flags outside the fixture, so TearDown resets
 * them.
 */
#pragma once
// The input service on a player object whose actions read the mouse, the pen
// and a touchscreen, on the default 1920 x 1080 screen, with frames stepped
// at chosen real times and the primary device set by hand.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/PlayerInput.h"
#include "engine/input/Touchscreen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIInputModule.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/KelmoCanvas.h"
#include "support/EngineTest.h"

namespace Testing {

// Click and LeftClick share the same two bindings, so a left button or a pen tip drives both. No
// touchscreen path is bound, so touches reach the service without any action of this map.
inline const char* const kPointerActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Click", "type": "Button", "bindings": [
            { "path": "<Mouse>/leftButton" }, { "path": "<Pen>/tip" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [
            { "path": "<Mouse>/leftButton" }, { "path": "<Pen>/tip" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] },
        { "name": "Steer", "type": "Value", "expectedControlType": "Vector2",
          "bindings": [ { "path": "<Gamepad>/leftStick" } ] },
        { "name": "Boost", "type": "Button", "bindings": [ { "path": "<Keyboard>/b" } ] },
        { "name": "Stop", "type": "Button", "bindings": [ { "path": "<Keyboard>/s" } ] },
        { "name": "Pause", "type": "Button", "bindings": [ { "path": "<Keyboard>/p" } ] } ] }
  ]
})";

class PointerTest : public EngineTest {
protected:
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        Engine::Screen::Reset();
        // A binary fraction, so subtracting it from times such as 1.25 in At loses nothing and
        // durations can be compared exactly.
        Engine::Time::frameTime(1.0 / 64.0);
        Primary(Kind::Mouse);
        mouse = Harness::AddDevice<Engine::Mouse>();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        asset = Engine::InputActionAsset::FromJson(kPointerActions);
        auto go = Engine::GameObject::New("input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        // The map name and the actions are in place before the service is added to the same
        // object.
        player->actions(Engine::Ref<Engine::InputActionAsset>(asset));
        input = go->AddComponent<Kelmo::KelmoInput>();
        At(1.0);  // the first update starts the processors
    }

    void TearDown() override {
        Primary(Kind::None);
        EngineTest::TearDown();
    }

    enum class Kind { None, Mouse, Pen, Touch, Gamepad };
    // Writes all four flags on each call, so at most one is set and None clears them all.
    static void Primary(Kind kind) {
        Kelmo::PlatformState::isUsingMouse(kind == Kind::Mouse);
        Kelmo::PlatformState::isUsingPen(kind == Kind::Pen);
        Kelmo::PlatformState::isUsingTouch(kind == Kind::Touch);
        Kelmo::PlatformState::isUsingGamepad(kind == Kind::Gamepad);
    }

    // Runs one frame whose real time is `t` (binary fractions stay exact).
    static void At(double t) {
        // The clock is put one frame early because Step advances it by the frame time: At(1.25)
        // sets 1.234375 and the frame runs at 1.25.
        Engine::Time::SetRealtime(t - Engine::Time::frameTime());
        Step();
    }

    // An overlay canvas with a KelmoCanvas and an image covering the rectangle, and an event system.
    Engine::Ref<Kelmo::KelmoCanvas> BlockingPanel(float x, float y, float w, float h) {
        // A second panel in the same test reuses the event system of the first.
        if (!Engine::EventSystem::current())
            Engine::GameObject::New<Engine::EventSystem, Engine::UIInputModule>("EventSystem");
        auto canvas = Engine::GameObject::New<Engine::RectTransform>("Canvas");
        auto kelmoCanvas = canvas->AddComponent<Kelmo::KelmoCanvas>();
        auto image = Engine::GameObject::New<Engine::RectTransform, Engine::Image>("Panel");
        auto* rt = dynamic_cast<Engine::RectTransform*>(image->transform());
        rt->SetParent(canvas->transform(), false);
        // With anchors and pivot in the lower left corner, x and y are that corner in pixels:
        // (600, 400, 100, 100) covers 600 to 700 across and 400 to 500 up.
        rt->anchorMin({0.0f, 0.0f});
        rt->anchorMax({0.0f, 0.0f});
        rt->pivot({0.0f, 0.0f});
        rt->sizeDelta({w, h});
        rt->anchoredPosition({x, y});
        return kelmoCanvas;
    }

    std::shared_ptr<Engine::Mouse> mouse;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Engine::Ref<Kelmo::KelmoInput> input;
};

} // namespace Testing
