// PlayerInput: picking a control scheme, switching it when another device is
// used, the default action map, and the binding mask it sets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "input_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks how a player component chooses a control scheme from the devices present, and what the
// choice sets: the player's devices, the asset's binding mask and the scheme-change callback. The
// fixture parses this JSON into an asset for each test, and MakePlayer hands it to a new
// component. Scheme order matters, because KeyboardMouse is listed first and wins when the devices
// satisfy both. Input on a device of the other scheme then switches the player during Step, unless
// automatic switching is off or the component is disabled.
const char* const kActions = R"({
  "actionMaps": [
    { "name": "Player", "actions": [
        { "name": "Cancel", "type": "Button", "bindings": [
            { "path": "<Keyboard>/escape", "groups": "KeyboardMouse" },
            { "path": "<Gamepad>/buttonEast", "groups": "Gamepad" } ] } ] },
    { "name": "Menu", "actions": [
        { "name": "Open", "type": "Button", "bindings": [ { "path": "<Keyboard>/tab", "groups": "KeyboardMouse" } ] } ] }
  ],
  "controlSchemes": [
    { "name": "KeyboardMouse", "deviceRequirements": [ { "controlPath": "<Keyboard>" }, { "controlPath": "<Mouse>" } ] },
    { "name": "Gamepad", "deviceRequirements": [ { "controlPath": "<Gamepad>" } ] }
  ]
})";

class PlayerInputs : public Testing::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // Players write their binding mask and enabled maps into the asset, so each test parses
        // its own rather than inheriting that state.
        asset = InputActionAsset::FromJson(kActions);
    }

    // The defaults and the listener are set before the asset is assigned, so they are in place
    // when a scheme is first picked. This order is what lets a test claim that the first pick
    // raises no change: a listener added afterwards could simply have missed it.
    Ref<PlayerInput> MakePlayer(const char* defaultScheme = "", const char* defaultMap = "Player") {
        auto go = GameObject::New("player");
        auto player = go->AddComponent<PlayerInput>();
        player->defaultControlScheme(defaultScheme);
        player->defaultActionMap(defaultMap);
        player->onControlsChanged += Delegate<void(Ref<PlayerInput>)>::Bind(
            this, [this](Ref<PlayerInput> p) { changes.push_back(p->currentControlScheme().str()); });
        player->actions(Ref<InputActionAsset>(asset));
        return player;
    }

    std::shared_ptr<InputActionAsset> asset;
    // Scheme names as read inside the callback, in order. Nothing clears the list during a test,
    // so later checks repeat the earlier entries.
    std::vector<std::string> changes;
};

TEST_F(PlayerInputs, PicksTheFirstSchemeTheDevicesMeet) {
    // The pad is added first so that the result can come only from the order of schemes in the
    // JSON, not from the order of devices.
    auto pad = Harness::AddDevice<Gamepad>();
    auto keyboard = Harness::AddDevice<Keyboard>();
    auto mouse = Harness::AddDevice<Mouse>();
    auto player = MakePlayer();
    EXPECT_EQ(player->actions(), Ref<InputActionAsset>(asset));
    EXPECT_EQ(player->currentControlScheme(), "KeyboardMouse");
    EXPECT_EQ(player->devices(), (std::vector<std::shared_ptr<InputDevice>>{keyboard, mouse}));
    ASSERT_TRUE(asset->bindingMask().has_value());
    // The mask holds the scheme's group, which leaves out bindings of other groups, such as Cancel
    // on the gamepad's east button.
    EXPECT_EQ(asset->bindingMask()->groups(), "KeyboardMouse");
    EXPECT_TRUE(player->inputIsActive());
    EXPECT_TRUE(asset->FindActionMap("Player")->enabled());
    EXPECT_FALSE(asset->FindActionMap("Menu")->enabled());
    EXPECT_THAT(changes, IsEmpty()) << "the first choice is not a change";
}

TEST_F(PlayerInputs, DefaultSchemeWhenItsDevicesArePresent) {
    Harness::AddDevice<Keyboard>();
    Harness::AddDevice<Mouse>();
    EXPECT_EQ(MakePlayer("Gamepad")->currentControlScheme(), "KeyboardMouse") << "no gamepad: falls back";
    auto pad = Harness::AddDevice<Gamepad>();
    // Both schemes are now satisfied, so only the default can make Gamepad win over the first one
    // listed. The lower-case spelling shows that scheme names ignore case.
    auto player = MakePlayer("gamepad");
    EXPECT_EQ(player->currentControlScheme(), "Gamepad");
    EXPECT_THAT(player->devices(), ElementsAre(pad));
}

TEST_F(PlayerInputs, SwitchesSchemeWhenAnotherDeviceIsUsed) {
    auto keyboard = Harness::AddDevice<Keyboard>();
    auto mouse = Harness::AddDevice<Mouse>();
    auto pad = Harness::AddDevice<Gamepad>();
    auto player = MakePlayer();
    auto cancel = asset->FindAction("Player/Cancel");
    Testing::PhaseLog log;
    log.Watch(cancel);

    Harness::Set(pad->leftStick(), Vector2(0.3f, 0.0f));
    Step();
    EXPECT_EQ(player->currentControlScheme(), "KeyboardMouse") << "a slight stick movement is not use";

    Harness::Press(pad->buttonEast());
    Step();
    EXPECT_EQ(player->currentControlScheme(), "Gamepad");
    EXPECT_THAT(player->devices(), ElementsAre(pad));
    // Until this event the mask excluded the gamepad binding of Cancel. The switch has to happen
    // before actions see the event, or the press would be lost.
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "performed 1")) << "the switching press already counts";

    // The release is queued ahead of the mouse move in the same update. It belongs to the scheme
    // already active, so only the move adds a change.
    Harness::Release(pad->buttonEast());
    Harness::Move(*mouse, Vector2(300.0f, 200.0f));
    Step();
    EXPECT_EQ(player->currentControlScheme(), "KeyboardMouse") << "moving the mouse is use";
    EXPECT_THAT(changes, ElementsAre("Gamepad", "KeyboardMouse"));

    player->neverAutoSwitchControlSchemes(true);
    Harness::Press(pad->buttonSouth());
    Step();
    EXPECT_EQ(player->currentControlScheme(), "KeyboardMouse");

    // Turning off automatic switching does not block an explicit one. An unknown scheme returns
    // false, keeps the current scheme and adds no entry to `changes`.
    EXPECT_TRUE(player->SwitchCurrentControlScheme("Gamepad"));
    EXPECT_FALSE(player->SwitchCurrentControlScheme("Touch"));
    EXPECT_EQ(player->currentControlScheme(), "Gamepad");
    EXPECT_THAT(changes, ElementsAre("Gamepad", "KeyboardMouse", "Gamepad"));
}

TEST_F(PlayerInputs, WithoutAMatchingSchemeWaitsForDevices) {
    auto player = MakePlayer();
    EXPECT_TRUE(player->currentControlScheme().IsNull());
    EXPECT_FALSE(asset->bindingMask().has_value());
    // Adding the device is enough here, without a Step or any input. Going from no scheme to one
    // is reported as a change, unlike a pick made when the asset is assigned.
    auto pad = Harness::AddDevice<Gamepad>();
    EXPECT_EQ(player->currentControlScheme(), "Gamepad");
    EXPECT_THAT(changes, ElementsAre("Gamepad"));
}

TEST_F(PlayerInputs, DisablingDeactivatesTheMapAndStopsListening) {
    auto keyboard = Harness::AddDevice<Keyboard>();
    Harness::AddDevice<Mouse>();
    auto pad = Harness::AddDevice<Gamepad>();
    auto player = MakePlayer();
    EXPECT_THAT(PlayerInput::all(), ElementsAre(player));
    player->enabled(false);
    EXPECT_FALSE(asset->FindActionMap("Player")->enabled());
    EXPECT_THAT(PlayerInput::all(), IsEmpty());
    // The same press switches an enabled player to Gamepad in the test above; here the scheme must
    // stay.
    Harness::Press(pad->buttonEast());
    Step();
    EXPECT_EQ(player->currentControlScheme(), "KeyboardMouse");

    // Choosing a map explicitly enables it even though the component is still disabled.
    player->SwitchCurrentActionMap("Menu");
    EXPECT_TRUE(asset->FindActionMap("Menu")->enabled());
    Testing::LogCapture logs;
    player->SwitchCurrentActionMap("Nowhere");
    EXPECT_EQ(logs.Count(LogType::Error), 1);
    EXPECT_TRUE(asset->FindActionMap("Menu")->enabled()) << "a missing map changes nothing";
}

} // namespace
