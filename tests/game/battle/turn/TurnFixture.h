#pragma once
// The fixture of the player-turn tests: the avatar fixture plus the input
// service (on the game's own action asset), a keyboard and a gamepad driven
// through the input harness, a fight with a living one-core beast, and a
// weapon controller of any kind with its whole HUD (four ability buttons, the
// end-turn button, the consumables row with its tooltip) built in code. Its
// abilities are prefab assets loaded through the asset database, as a fight
// loads them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetReference.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/BeastCore.h"
#include "game/core/DunmarrowInput.h"
#include "game/data/Weapon.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/WeaponHudBuilder.h"
#include "../avatar/AvatarFixture.h"

namespace TurnTests {

using namespace AvatarTests;
using DM::WeaponViewController;
using Harness = Engine::InputTestHarness;

using Testing::ResourceViewDouble;
using Testing::WeaponDouble;
using Testing::WeaponHud::AbilityButton;
using Testing::WeaponHud::ConsumablesRow;
using Testing::WeaponHud::Label;
using Testing::WeaponHud::Rect;
using Testing::WeaponHud::ViewOn;

// How a test ability is made: its component type is the template argument.
struct AbilitySpec {
    const char* name;
    int32_t chargeCost = 0;
    AbilityMovementType movement = AbilityMovementType::Player;
};

// The input service's own actions: the aiming ones, without control schemes,
// so keyboard and gamepad both count at once.
inline const char* const kServiceActions = R"({
  "actionMaps": [
    { "name": "Battle", "actions": [
        { "name": "Aim", "type": "Value", "expectedControlType": "Vector2", "bindings": [
            { "path": "<Pointer>/position" }, { "path": "<Gamepad>/leftStick" } ] },
        { "name": "NudgeLeft", "type": "Button", "bindings": [ { "path": "<Keyboard>/a" } ] },
        { "name": "NudgeRight", "type": "Button", "bindings": [ { "path": "<Keyboard>/d" } ] },
        { "name": "RotateLeft", "type": "Button", "bindings": [ { "path": "<Keyboard>/q" } ] },
        { "name": "RotateRight", "type": "Button", "bindings": [ { "path": "<Keyboard>/e" } ] } ] }
  ]
})";

class TurnTest : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        gamepad = Harness::AddDevice<Engine::Gamepad>();
        actions = Engine::InputActionAsset::FromJson(kServiceActions);
        Ref<GameObject> service = GameObject::New("InputManager");
        service->SetActive(false);
        Ref<Engine::PlayerInput> player = service->AddComponent<Engine::PlayerInput>();
        player->actions(Ref<Engine::InputActionAsset>(actions));
        input = service->AddComponent<Kelmo::KelmoInput>();
        service->SetActive(true);

        avatar = JoinedAvatar();
        beast = std::make_unique<Testing::BeastBuilder>();
        Ref<GameObject> bone = beast->Bone("Spine");
        core = beast->AddTile<DM::BeastCore>(bone, "Heart", 3);
        beast->AddVital(core);
        beast->Setup();
        fight = MakeFight(4000.0f);
        fight->beast(beast->beast);
        fight->avatar(avatar);
    }
    void TearDown() override {
        beast.reset();
        AvatarTest::TearDown();
    }

    // An ability prefab of component T under a new address, and its data.
    template <class T>
    Ref<DM::AbilityData> AbilityAsset(const AbilitySpec& spec, std::function<void(T&)> configure = {}) {
        std::shared_ptr<DM::AbilityData> data = MakeData({});
        data->name(spec.name);
        data->displayName = spec.name;
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<T>(spec.name);
        Ref<T> ability = prefab->GetComponent<T>();
        ability->abilityData = Ref<DM::AbilityData>(data);
        ability->baseChargeCost = spec.chargeCost;
        ability->movementType = spec.movement;
        if (configure) configure(*ability);
        prefabs.push_back(prefab);
        const std::string address = std::string("abilities/") + spec.name + "/" + std::to_string(++assetCount);
        data->abilityPrefab = Testing::WeaponHud::RegisterPrefab(prefab, address);
        return Ref<DM::AbilityData>(data);
    }

    Ref<DM::Weapon> Weapon(std::vector<Ref<DM::AbilityData>> abilities) {
        std::shared_ptr<WeaponDouble> weapon = Engine::ScriptableObject::CreateInstance<WeaponDouble>();
        weapon->abilities = std::move(abilities);
        assets.push_back(weapon);
        return Ref<DM::Weapon>(weapon);
    }

    // A controller of type C under a HUD carrying a toggle-button group;
    // `configure` sets the controller's own fields before it wakes.
    template <class C, class V = DM::PlayerAbilityView>
    Ref<C> Controller(std::function<void(C&, const Ref<GameObject>&)> configure = {}) {
        Ref<GameObject> hud = Rect("Weapon HUD", {});
        hud->AddComponent<Kelmo::ToggleButtonGroup>();
        Ref<GameObject> go = Rect("Controller", hud);
        go->SetActive(false);
        Ref<C> controller = go->AddComponent<C>();
        controller->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        for (int i = 1; i <= 4; ++i) controller->abilityViews.push_back(AbilityButton<V>("Button " + std::to_string(i), go));
        Ref<GameObject> endTurn = Rect("End Turn", go);
        controller->endTurnButton = endTurn->AddComponent<Kelmo::ToggleButton>();
        controller->consumablesView = ConsumablesRow(go);
        if (configure) configure(*controller, go);
        go->SetActive(true);
        return controller;
    }

    // Equips the controller with one weapon of the given abilities and waits
    // until every ability has loaded.
    template <class C>
    void Equip(const Ref<C>& controller, std::vector<Ref<DM::AbilityData>> abilities) {
        controller->SetEquipment({Weapon(std::move(abilities))});
        Task<> equipping = controller->EquipTo(avatar);
        StepUntil([&] { return equipping.IsCompleted(); }, 120);
        ASSERT_TRUE(equipping.IsCompleted());
        equipping.Result();
    }

    static Engine::String Shown(const Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }

    // Queues a press and release of a control; the next frame sees both.
    static void Tap(const char* path) { Harness::PressAndRelease(path); }
    static void Hold(const char* path) { Harness::Press(path); }
    static void Let(const char* path) { Harness::Release(path); }
    static void Stick(Vector2 value) { Harness::Set("<Gamepad>/leftStick", value); }

    // Fires whatever is aimed: a use press, then the frames the shot and the push-out take.
    void Fire() {
        Tap("<Gamepad>/buttonSouth");
        const int32_t shots = OwnProjectile(avatar)->shots;
        Step();
        StepUntil([&] { return OwnProjectile(avatar)->shots > shots && avatar->currentAbility == nullptr; }, 120);
    }

    int32_t assetCount = 0;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Gamepad> gamepad;
    std::shared_ptr<Engine::InputActionAsset> actions;
    Ref<Kelmo::KelmoInput> input;
    Ref<Avatar> avatar;
    std::unique_ptr<Testing::BeastBuilder> beast;
    Ref<DM::BeastCore> core;
    Ref<DM::FightManager> fight;
};

} // namespace TurnTests
