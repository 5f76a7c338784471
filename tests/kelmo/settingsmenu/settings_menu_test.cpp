// The settings screen: leaving and switching tabs with unapplied edits, the
// apply, cancel and defaults actions, and the leave action's guards.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kelmo/menus/SettingsCategoryController.h"
#include "kelmo/menus/SettingsCategoryView.h"
#include "kelmo/menus/SettingsMenuController.h"
#include "kelmo/menus/SettingsMenuView.h"
#include "kelmo/menus/SettingsOptionView.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/settings/SettingsController.h"
#include "settings_menu_fixture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Positions of the buttons in the question about unapplied edits, as passed to Answer. The
// question about defaults has its own order, 0 to refuse and 1 to confirm, so these names do not
// fit there.
enum : int { kStay = 0, kApply = 1, kDiscard = 2 };

// A settings screen with two tabs: Graphics holds one row of four display modes, and Audio has an
// empty page that serves as the place to switch to.
class SettingsMenu : public SettingsMenuTesting::AlertTest {
protected:
    void SetUp() override {
        AlertTest::SetUp();
        root = std::make_shared<BaseSettings>();
        root->ResetToDefaults();
        auto settingsObject = GameObject::New("SettingsManager");
        // The controller gets the same root object that the fixture holds, so tests can read the
        // menu's edits straight from root.
        settingsObject->AddComponent<SettingsController>()->state(root);

        auto menu = GameObject::New("SettingsMenu");
        // Stays inactive until views, buttons and categories are connected, so the controller
        // starts with a complete screen.
        menu->SetActive(false);
        view = ViewObject(menu, "View")->AddComponent<SettingsMenuView>();
        view->backButton = Button(view->gameObject(), "Back");
        view->applyChangesButton = Button(view->gameObject(), "Apply");
        view->defaultsButton = Button(view->gameObject(), "Defaults");
        view->cancelChangesButton = Button(view->gameObject(), "CancelChanges");
        view->applyOptions = Button(view->gameObject(), "ApplyOptions");
        controller = menu->AddComponent<SettingsMenuController>();
        controller->view = view;

        graphics = Category(menu, "Graphics", "graphics");
        auto row = Child(graphics->view->gameObject(), "DisplayMode");
        row->AddComponent<ToggleButton>()->group(Ref<ToggleGroup>(graphics->view->focusGroup));
        option = row->AddComponent<SettingsOptionView>();
        option->controlType = ControlType::IntToggleList;
        // The key names the field of the graphics state that this row reads and writes.
        option->optionKey = "displayMode";
        option->group = Child(row, "Choices")->AddComponent<ToggleButtonGroup>();
        for (int i = 0; i < 4; ++i) {
            auto choice = Child(option->group->gameObject(), "Choice");
            // The choices stand at x = 0, 100, 200 and 300, so their order from left to right
            // agrees with the order of creation and with their index in the vector.
            choice->transform()->position(Vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto toggle = choice->AddComponent<ToggleButton>();
            toggle->group(Ref<ToggleGroup>(option->group));
            choices.push_back(toggle);
        }
        audio = Category(menu, "Audio", "audio");
        // The order matters: tests expect Graphics at category index 0 and Audio at index 1.
        controller->categories = {graphics, audio};
        menu->SetActive(true);
        Step();
    }

    Ref<ToggleButton> Button(const Ref<GameObject>& parent, const char* name) {
        return Child(parent, name)->AddComponent<ToggleButton>();
    }
    Ref<SettingsCategoryController> Category(const Ref<GameObject>& menu, const char* name, const char* key) {
        auto category = Child(menu, name)->AddComponent<SettingsCategoryController>();
        // The key picks the child state below the settings root. A category without one has no
        // state to edit.
        category->categoryKey = key;
        category->tabToggle = Button(category->gameObject(), "Tab");
        auto page = Child(category->gameObject(), "Page");
        category->view = page->AddComponent<SettingsCategoryView>();
        category->view->focusGroup = page->AddComponent<ToggleButtonGroup>();
        return category;
    }

    // Starts the menu and plays its opening. The returned task stays pending until the menu is
    // left, so the caller has to keep it and settle it. The check is an EXPECT because ASSERT
    // needs a function that returns void.
    Task<std::shared_ptr<SettingsState>> Open() {
        Task<std::shared_ptr<SettingsState>> resolving = controller->Resolve();
        Finish(Ref<OpenCloseView>(view));
        EXPECT_TRUE(view->isOpen());
        return resolving;
    }
    // Picks the display-mode choice at `position` (stored as that value).
    void Choose(int position) {
        // Turning the choice on goes through the group to the row, which writes the value and
        // marks the state dirty. Setting the field directly would skip the marking.
        choices[static_cast<size_t>(position)]->isOn(true);
        Step();
    }
    void Settle(const Task<std::shared_ptr<SettingsState>>& resolving) {
        // Gives the menu up to six rounds of four frames, 24 in all, and then returns without a
        // verdict. Callers check completion themselves, since a refused leave is expected to stay
        // pending.
        for (int i = 0; i < 6 && !resolving.IsCompleted(); ++i) Finish(Ref<OpenCloseView>(view));
    }

    std::shared_ptr<BaseSettings> root;
    Ref<SettingsMenuView> view;
    Ref<SettingsMenuController> controller;
    Ref<SettingsCategoryController> graphics;
    Ref<SettingsCategoryController> audio;
    Ref<SettingsOptionView> option;
    std::vector<Ref<ToggleButton>> choices;
};

TEST_F(SettingsMenu, LeavingCleanClosesAtOnceAndYieldsTheSettingsRoot) {
    auto resolving = Open();
    EXPECT_TRUE(graphics->tabToggle->isOn());
    // The first category is shown on opening, and the page of the other one is switched off.
    EXPECT_FALSE(audio->view->gameObject()->activeSelf());
    view->backButton->onClicked.Invoke();
    Settle(resolving);
    ASSERT_TRUE(resolving.IsCompletedSuccessfully());
    EXPECT_EQ(resolving.Result(), root);
    // The pool has handed out no option buttons, so the alert never opened.
    EXPECT_EQ(AlertOptions(), 0) << "nothing was asked";
}

TEST_F(SettingsMenu, LeavingDirtyAsksToStayApplyOrDiscard) {
    struct Case {
        const char* name;
        int answer;
        bool closes;
        // The display mode expected afterwards, with 1 as the snapshot and 3 as the edit: staying
        // and applying keep 3, discarding goes back to 1.
        int32_t kept;
        bool dirty;
    };
    for (Case c : {Case{"stay", kStay, false, 3, true}, Case{"apply", kApply, true, 3, false},
                   Case{"discard", kDiscard, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        // Every case starts from a clean 1. The snapshot is what a discard returns to, and showing
        // the settings again moves the lit choice to 1. The apply case leaves 3 behind, so without
        // this the discard case would begin with choice 3 already on and picking it would be no
        // edit.
        root->graphics->displayMode = 1;
        root->graphics->isDirty(false);
        graphics->SaveCurrentState();
        graphics->ShowCurrentSettings();
        auto resolving = Open();
        Choose(3);
        ASSERT_TRUE(graphics->isDirty());
        view->backButton->onClicked.Invoke();
        Answer(c.answer);
        Settle(resolving);
        EXPECT_EQ(resolving.IsCompleted(), c.closes);
        EXPECT_EQ(root->graphics->displayMode, c.kept);
        EXPECT_EQ(root->graphics->isDirty(), c.dirty);
        if (!c.closes) {
            EXPECT_TRUE(view->isOpen());
            // After staying, the menu is still open and its task pending. Dropping the edit lets
            // the second press of the back button close it without a question, so the next case
            // can open it afresh.
            graphics->CancelChanges();
            view->backButton->onClicked.Invoke();
            Settle(resolving);
            ASSERT_TRUE(resolving.IsCompleted());
        }
    }
}

TEST_F(SettingsMenu, SwitchingTabWhileDirtyKeepsTheTabUntilApplyOrDiscard) {
    auto resolving = Open();
    Choose(2);
    audio->tabToggle->onClicked.Invoke();
    Step();
    EXPECT_TRUE(graphics->tabToggle->isOn()) << "the shown tab stays lit during the question";
    // Staying keeps both the tab and the edit, so the second click below meets the same unapplied
    // 2 and asks again.
    Answer(kStay);
    EXPECT_EQ(view->currentCategoryIndex, 0);
    EXPECT_TRUE(graphics->view->gameObject()->activeSelf());
    EXPECT_EQ(root->graphics->displayMode, 2);

    audio->tabToggle->onClicked.Invoke();
    Step();
    Answer(kDiscard);
    EXPECT_EQ(view->currentCategoryIndex, 1);
    EXPECT_FALSE(graphics->tabToggle->isOn());
    EXPECT_TRUE(audio->view->gameObject()->activeSelf());
    EXPECT_FALSE(graphics->view->gameObject()->activeSelf());
    // Discarding puts back the snapshot, so the 2 must be gone; which value replaces it does not
    // matter here.
    EXPECT_NE(root->graphics->displayMode, 2);
    EXPECT_FALSE(controller->isChangingCategory);
    // Ends the menu without the back button, so that the pending task can finish before the scene
    // is torn down.
    controller->isComplete = true;
    Settle(resolving);
}

TEST_F(SettingsMenu, ApplyAndCancelAreInteractableOnlyWhileDirty) {
    auto resolving = Open();
    // One more frame lets the buttons take on the state of the freshly opened menu.
    Step();
    EXPECT_FALSE(view->applyChangesButton->interactable());
    EXPECT_FALSE(view->cancelChangesButton->interactable());
    // Defaults does not depend on edits, so it stays usable while the state is clean.
    EXPECT_TRUE(view->defaultsButton->interactable());
    Choose(2);
    EXPECT_TRUE(view->applyChangesButton->interactable());
    EXPECT_TRUE(view->cancelChangesButton->interactable());
    view->applyChangesButton->onClicked.Invoke();
    Step();
    EXPECT_FALSE(view->applyChangesButton->interactable());
    EXPECT_EQ(root->graphics->displayMode, 2) << "apply keeps the edit";
    controller->isComplete = true;
    Settle(resolving);
}

TEST_F(SettingsMenu, CancelRestoresTheSnapshotIntoTheSameState) {
    // A second pointer to the child state. Cancelling must write the old values into this object;
    // putting a new one in its place would leave other holders with stale data.
    auto held = root->graphics;
    root->graphics->displayMode = 1;
    graphics->SaveCurrentState();
    auto resolving = Open();
    // Read after opening, so the test compares with what the menu really shows. The two edits that
    // follow check that cancel returns to the snapshot and not just one edit back.
    const int32_t shown = root->graphics->displayMode;
    Choose(2);
    Choose(3);
    view->cancelChangesButton->onClicked.Invoke();
    EXPECT_EQ(root->graphics->displayMode, shown);
    EXPECT_EQ(root->GetState("graphics"), held) << "holders of the child keep the object";
    EXPECT_FALSE(held->isDirty());
    EXPECT_TRUE(choices[static_cast<size_t>(shown)]->isOn()) << "the options show the restored value";
    controller->isComplete = true;
    Settle(resolving);
}

TEST_F(SettingsMenu, CancelAfterAConfirmedResetReturnsToTheSnapshot) {
    root->graphics->displayMode = 1;
    graphics->SaveCurrentState();
    graphics->ShowCurrentSettings();
    auto resolving = Open();
    Choose(2);
    const float scale = root->graphics->uiScale;
    // Written past the rows, because no row edits this field. The reset must restore it all the
    // same.
    root->graphics->uiScale = 2.5f;
    view->defaultsButton->onClicked.Invoke();
    Answer(1);  // confirm
    EXPECT_FALSE(root->graphics->isDirty());
    EXPECT_FLOAT_EQ(root->graphics->uiScale, scale);
    EXPECT_EQ(root->graphics->displayMode, 3) << "the default display mode";
    EXPECT_TRUE(choices[3]->isOn());
    // The state is clean at this point, yet cancel still has an effect: the snapshot holds 1 while
    // the reset left 3.
    view->cancelChangesButton->onClicked.Invoke();
    EXPECT_EQ(root->graphics->displayMode, 1) << "the reset took no snapshot";

    Choose(2);
    view->defaultsButton->onClicked.Invoke();
    Answer(0);  // refuse
    EXPECT_EQ(root->graphics->displayMode, 2);
    EXPECT_TRUE(root->graphics->isDirty());
    // Refusing the reset left the edit in place, so it is dropped here to let the menu close
    // clean.
    graphics->CancelChanges();
    controller->isComplete = true;
    Settle(resolving);
}

TEST_F(SettingsMenu, TheLeaveActionIsIgnoredWhileAGroupIsFocusedOrAnAlertIsUp) {
    // Pause is in the action asset but not in the navigation scheme, so the key acts on the menu
    // alone. The same key is tapped three times: with a focused group, under an alert, and with
    // neither.
    view->cancelActionName = "Pause";
    auto resolving = Open();
    graphics->view->focusGroup->Focus();
    Step();
    Tap(*keyboard->FindKey("p"));
    EXPECT_FALSE(controller->isComplete);
    // Focus is taken away first, so that the alert is the one thing left to block the second tap.
    ToggleButtonGroup::LoseFocusAll(ToggleButtonGroup::DefaultContext);
    auto asking = alert->Prompt("Note", "Body");
    Finish(Ref<OpenCloseView>(alertView));
    Tap(*keyboard->FindKey("p"));
    EXPECT_FALSE(controller->isComplete) << "an alert is up";
    alert->OnChoice(0);
    for (int i = 0; i < 6 && !asking.IsCompleted(); ++i) Finish(Ref<OpenCloseView>(alertView));
    // Focus is cleared again in case the alert left a group focused, which would block the last
    // tap as it did the first.
    ToggleButtonGroup::LoseFocusAll(ToggleButtonGroup::DefaultContext);
    Step();
    Tap(*keyboard->FindKey("p"));
    EXPECT_TRUE(controller->isComplete);
    Settle(resolving);
    EXPECT_TRUE(resolving.IsCompleted());
}

TEST_F(SettingsMenu, ACategoryWithoutAStateIsNeverDirtyAndItsActionsDoNothing) {
    auto keyless = GameObject::New("Keyless")->AddComponent<SettingsCategoryController>();
    keyless->SetupState(root);
    EXPECT_FALSE(keyless->categoryState);
    EXPECT_FALSE(keyless->isDirty());
    auto applied = keyless->ApplyChanges();
    ASSERT_TRUE(applied.IsCompletedSuccessfully());
    // With no state the task is already finished and yields false, meaning nothing was applied.
    EXPECT_FALSE(applied.Result());
    keyless->CancelChanges();
    // This path leads to a number inside the graphics state and not to a state, so binding to it
    // throws instead of leaving the category without one.
    keyless->categoryKey = "graphics.uiScale";
    EXPECT_THROW(keyless->SetupState(root), InvalidCastException);
}

} // namespace
