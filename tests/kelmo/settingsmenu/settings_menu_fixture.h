/*
 * Builds a live scene in layers, then lets tests drive it frame by frame. The base fixture clears
 * the focus state that toggle groups share across tests, then creates the keyboard, action asset
 * and input service; the derived one calls it first and adds a toolbox with a working alert menu.
 * Nothing moves between calls: a test must step frames itself, and a view's transition ends when
 * the helper signals that its animation is complete. Key presses travel from the keyboard through
 * the action names to the navigation scheme.
 */
#pragma once
// Settings-screen scenes: the input service on a keyboard with the default
// navigation scheme and an event system; frames of 1/64 s, the input service
// made first so it updates before the screens.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/menus/AlertMenuView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/services/KelmoToolbox.h"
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

namespace SettingsMenuTesting {

// The map name and the action names are looked up as strings, so they must match those given to
// the player and the scheme in SetUp. Pause is bound here but left out of the scheme, which leaves
// the P key free for a test that needs an action outside navigation.
inline const char* const kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Pause", "type": "Button", "bindings": [ { "path": "<Keyboard>/p" } ] },
        { "name": "Left", "type": "Button", "bindings": [ { "path": "<Keyboard>/leftArrow" } ] },
        { "name": "Right", "type": "Button", "bindings": [ { "path": "<Keyboard>/rightArrow" } ] },
        { "name": "Up", "type": "Button", "bindings": [ { "path": "<Keyboard>/upArrow" } ] },
        { "name": "Down", "type": "Button", "bindings": [ { "path": "<Keyboard>/downArrow" } ] } ] }
  ]
})";

class MenuTest : public ::Testing::EngineTest {
protected:
    using Group = Kelmo::ToggleButtonGroup;
    using Harness = Engine::InputTestHarness;

    void SetUp() override {
        EngineTest::SetUp();
        // 1/64 is a power of two, so adding up frame times stays exact in binary floating point.
        Engine::Time::frameTime(1.0 / 64.0);
        // These three containers are static and outlive a test. Left filled, they would carry
        // focus from a finished scene into the next one.
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        asset = Engine::InputActionAsset::FromJson(kActions);
        auto go = Engine::GameObject::New("input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        // The fixture keeps its own shared pointer to the asset, so the asset lives as long as the
        // test does.
        player->actions(Engine::Ref<Engine::InputActionAsset>(asset));
        input = go->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        // Using the groups' own default context as the scheme name ties these actions to groups
        // that were given no other context.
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
        Step();
    }

    // A null parent is allowed and leaves the new object without one.
    static Engine::Ref<Engine::GameObject> Child(const Engine::Ref<Engine::GameObject>& parent, const char* name) {
        auto child = Engine::GameObject::New(name, {&Engine::TypeOf<Engine::RectTransform>()});
        if (parent) child->transform()->SetParent(parent->transform(), false);
        return child;
    }

    // Presses a key for one frame, then releases it.
    void Tap(Engine::ButtonControl& key) {
        Harness::Press(key);
        Step();
        Harness::Release(key);
        // The second frame lets the release be processed, so a following tap of the same key
        // counts as a new press. One tap therefore costs two frames.
        Step();
    }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Engine::Ref<Kelmo::KelmoInput> input;
};

// Adds the services root (without managers: their missing prefabs are only
// logged) holding a ready alert menu, so menus that ask questions find it.
class AlertTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        toolbox = Engine::GameObject::New("Toolbox")->AddComponent<Kelmo::KelmoToolbox>();
        auto menu = Engine::GameObject::New("AlertMenu");
        // The menu is filled in while inactive and switched on once the controller has its view,
        // so nothing in it wakes up with fields still empty.
        menu->SetActive(false);
        alertView = ViewObject(menu, "AlertView")->AddComponent<Kelmo::AlertMenuView>();
        alertView->optionGroup = Child(alertView->gameObject(), "Options")->AddComponent<Group>();
        alertView->headerText = Child(alertView->gameObject(), "Header")->AddComponent<Engine::TextMeshProUGUI>();
        alertView->bodyText = Child(alertView->gameObject(), "Body")->AddComponent<Engine::TextMeshProUGUI>();
        auto pool = Child(alertView->gameObject(), "Pool")->AddComponent<Kelmo::PrefabPool>();
        // The option template is made as an asset, not as an object in the scene, and the pool has
        // to be told so.
        pool->prefabInScene = false;
        // Kept in a member because the pool's prefab refers to a component of this object, which
        // must still exist when the alert asks for buttons long after SetUp.
        optionTemplate = Engine::GameObject::NewAsset(
            "Option", {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<Kelmo::ToggleButton>()});
        auto label = Engine::GameObject::NewAsset("Label", {&Engine::TypeOf<Engine::TextMeshProUGUI>()});
        label->transform()->SetParent(optionTemplate->transform(), false);
        pool->prefab = optionTemplate->GetComponent<Kelmo::ToggleButton>();
        alertView->optionPool = pool;
        alert = menu->AddComponent<Kelmo::AlertMenuController>();
        alert->view = alertView;
        menu->SetActive(true);
        toolbox->alertMenu = alert;
        Step();
    }

    // A child carrying an animator, ready for an OpenCloseView.
    static Engine::Ref<Engine::GameObject> ViewObject(const Engine::Ref<Engine::GameObject>& parent, const char* name) {
        auto go = Child(parent, name);
        go->AddComponent<Engine::Animator>();
        return go;
    }

    // Lets a view's running transition play through.
    void Finish(const Engine::Ref<Kelmo::OpenCloseView>& view) {
        // Two frames let the transition begin, the signal stands in for the end of the animation,
        // and two more let the code waiting on it continue. One call is four frames.
        Step(2);
        view->Signal_OnAnimationComplete();
        Step(2);
    }
    // The alert's option buttons shown now.
    int AlertOptions() const { return alertView->optionPool->GetAll<Kelmo::ToggleButton>().Count(); }
    // Waits for the alert to open, then picks option `index` and lets it close.
    void Answer(int index) {
        // An ASSERT that fails here leaves this helper but not the calling test, which runs on
        // with the alert unanswered.
        Finish(Engine::Ref<Kelmo::OpenCloseView>(alertView));
        ASSERT_TRUE(Kelmo::AlertMenuController::isActive());
        auto buttons = alertView->optionPool->GetAll<Kelmo::ToggleButton>();
        ASSERT_LT(index, buttons.Count());
        buttons[index]->onClicked.Invoke();
        // Closing may need more than one transition, so this repeats until the alert is gone.
        // Eight rounds of four frames make 32 frames, half a second of test time, after which the
        // check below fails instead of the loop hanging.
        for (int i = 0; i < 8 && Kelmo::AlertMenuController::isActive(); ++i)
            Finish(Engine::Ref<Kelmo::OpenCloseView>(alertView));
        ASSERT_FALSE(Kelmo::AlertMenuController::isActive());
    }

    Engine::Ref<Kelmo::KelmoToolbox> toolbox;
    Engine::Ref<Kelmo::AlertMenuView> alertView;
    Engine::Ref<Kelmo::AlertMenuController> alert;
    std::shared_ptr<Engine::GameObject> optionTemplate;
};

} // namespace SettingsMenuTesting
