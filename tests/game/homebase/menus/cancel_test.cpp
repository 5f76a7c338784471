// The cancel input of the expedition menu (read only while no group of the
// navigation context is focused) and of the companion select (always).
#include <gtest/gtest.h>

#include <memory>

#include "MenusFixture.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "game/homebase/CompanionSelectMenuView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "kelmo/input/KelmoInput.h"

namespace HomeBaseMenusTesting {
namespace {

using Engine::Ref;
using Harness = Engine::InputTestHarness;

// The map name and the action names are looked up as plain text in SetUp, so a name changed here
// must be changed there as well.
const char* const kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] } ] }
  ]
})";

class CancelTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A fixed frame time makes the steps repeatable, and 1/64 is exact in binary, so adding it
        // up brings no rounding error.
        Engine::Time::frameTime(1.0 / 64.0);
        // The keyboard is added before the player gets its actions, so the bindings have a device
        // to resolve to.
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        asset = Engine::InputActionAsset::FromJson(kActions);
        auto go = Engine::GameObject::New("Input");
        auto player = go->AddComponent<Engine::PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<Engine::InputActionAsset>(asset));
        input = go->AddComponent<Kelmo::KelmoInput>();
        Kelmo::NavigationScheme scheme;
        scheme.name = Group::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Cancel";
        input->navigationSchemes = {scheme};
        // One step lets the input components start before the first key is pressed.
        Step();
    }

    // Presses and releases escape; the number of frames in which it was down.
    void TapCancel() {
        // The key is held for one step and then released for two, so the release is processed and
        // a second tap counts as a new press.
        Harness::Press(keyboard->escapeKey());
        Step();
        Harness::Release(keyboard->escapeKey());
        Step(2);
    }

    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> asset;
    Ref<Kelmo::KelmoInput> input;
};

TEST_F(CancelTest, TheExpeditionMenuLeadsBackOnCancelOnlyWhileNothingIsFocused) {
    auto menu = Rect("ExpeditionMenu")->AddComponent<DM::ExpeditionMenuView>();
    int backs = 0;
    menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [&] { ++backs; });
    // SetUp has cleared the focus, so this tap is the case in which the menu must answer.
    TapCancel();
    EXPECT_EQ(backs, 1);

    auto groupObject = Rect<Group>("Focused");
    Group::SetFocusedGroup(groupObject->GetComponent<Group>());
    // If the group did not count in the menu's own context, the second tap would test nothing, so
    // the test stops here.
    ASSERT_TRUE(Group::IsAnythingFocused(DM::ExpeditionMenuView::NavigationContext));
    TapCancel();
    // The count is still that of the first tap.
    EXPECT_EQ(backs, 1) << "a focused group answers the cancel itself";
}

TEST_F(CancelTest, TheCompanionSelectLeadsBackOnCancelWhateverIsFocused) {
    auto menu = Rect("CompanionSelect")->AddComponent<DM::CompanionSelectMenuView>();
    int backs = 0;
    menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [&] { ++backs; });
    auto groupObject = Rect<Group>("Focused");
    // The focus is set before the only tap, the very situation in which the expedition menu stays
    // silent.
    Group::SetFocusedGroup(groupObject->GetComponent<Group>());
    TapCancel();
    // Exactly one, although the tap spans several steps: a single press leads back once.
    EXPECT_EQ(backs, 1);
}

} // namespace
} // namespace HomeBaseMenusTesting
