// The alert menu: prompts answered by option buttons, the cancel button and
// the countdown; labels, focus hand-back, the active flag and queued prompts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/menus/AlertMenuView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;
using Harness = InputTestHarness;

// Plays whole prompts against the alert menu, frame by frame. A prompt returns a task; the answer
// comes from a button's click event, the escape key or the countdown, and the task completes after
// the view has closed. The tests send the animation-complete signal themselves, through
// FinishAnimation, Settle or SecondsUntil, and opening and closing wait for it. The action names
// in this text must match those in the navigation scheme that SetUp builds, or the key presses
// reach nothing.
constexpr const char* kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Confirm", "type": "Button", "bindings": [ { "path": "<Keyboard>/enter" } ] },
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Left", "type": "Button", "bindings": [ { "path": "<Keyboard>/leftArrow" } ] },
        { "name": "Right", "type": "Button", "bindings": [ { "path": "<Keyboard>/rightArrow" } ] },
        { "name": "Up", "type": "Button", "bindings": [ { "path": "<Keyboard>/upArrow" } ] },
        { "name": "Down", "type": "Button", "bindings": [ { "path": "<Keyboard>/downArrow" } ] },
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] }
  ]
})";

// Frames of 1/64 s; the input service first, then the alert menu: a
// controller beside its view, an option pool whose template is a toggle
// button with a label child, and the three texts.
class AlertMenu : public ::Testing::EngineTest {
protected:
    // 1/64 is exact in binary, so adding up frame times brings no rounding error, and one second
    // is exactly 64 frames.
    static constexpr int kFramesPerSecond = 64;

    void SetUp() override {
        EngineTest::SetUp();
        Time::frameTime(1.0 / kFramesPerSecond);
        // The focus lists are static. Groups left in them by an earlier test could otherwise
        // decide who gets the focus here.
        ToggleButtonGroup::focusedGroup().Clear();
        ToggleButtonGroup::pendingFocusGroups().Clear();
        ToggleButtonGroup::minimumFocusPriority().Clear();
        keyboard = Harness::AddDevice<Keyboard>();
        actions = InputActionAsset::FromJson(kActions);
        auto inputObject = GameObject::New("input");
        auto player = inputObject->AddComponent<PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<InputActionAsset>(actions));
        input = inputObject->AddComponent<KelmoInput>();
        NavigationScheme scheme;
        scheme.name = ToggleButtonGroup::DefaultContext;
        scheme.confirmAction = "Confirm";
        scheme.cancelAction = "Cancel";
        scheme.navigationType = NavigationType::Buttons;
        scheme.navigateLeft = "Left";
        scheme.navigateRight = "Right";
        scheme.navigateUp = "Up";
        scheme.navigateDown = "Down";
        input->navigationSchemes = {scheme};
        input->logDebug = false;
        GameObject::New("events")->AddComponent<EventSystem>();

        auto menu = GameObject::New("AlertMenu");
        // The menu stays inactive while it is put together, so that it comes to life at
        // SetActive(true) with its view, texts and pool already in place.
        menu->SetActive(false);
        view = MakeChild(menu, "View")->AddComponent<AlertMenuView>();
        view->optionGroup = MakeChild(view->gameObject(), "Options")->AddComponent<ToggleButtonGroup>();
        view->headerText = MakeChild(view->gameObject(), "Header")->AddComponent<TextMeshProUGUI>();
        view->bodyText = MakeChild(view->gameObject(), "Body")->AddComponent<TextMeshProUGUI>();
        view->timerText = MakeChild(view->gameObject(), "Timer")->AddComponent<TextMeshProUGUI>();
        auto pool = MakeChild(view->gameObject(), "Pool")->AddComponent<PrefabPool>();
        pool->prefabInScene = false;
        optionTemplate = GameObject::NewAsset("Option", {&TypeOf<RectTransform>(), &TypeOf<ToggleButton>()});
        auto labelObject = GameObject::NewAsset("Label", {&TypeOf<TextMeshProUGUI>()});
        // The label sits below the button in the template, so each option made from it has a text
        // that Label() can find among its children.
        labelObject->transform()->SetParent(optionTemplate->transform(), false);
        pool->prefab = optionTemplate->GetComponent<ToggleButton>();
        view->optionPool = pool;
        controller = menu->AddComponent<AlertMenuController>();
        controller->view = view;
        menu->SetActive(true);
        Step();
    }

    static Ref<GameObject> MakeChild(GameObject* parent, const char* name) {
        auto child = GameObject::New(name, {&TypeOf<RectTransform>()});
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    static Ref<GameObject> MakeChild(const Ref<GameObject>& parent, const char* name) {
        return MakeChild(parent.get(), name);
    }

    // Lets the opening (or closing) animation play through after `frames`.
    void FinishAnimation(int frames = 2) {
        // The view first gets time to be in its animation when the signal arrives. The two frames
        // afterwards let the waiting prompt code go on.
        Step(frames);
        view->Signal_OnAnimationComplete();
        Step(2);
    }
    // The option buttons shown now, in order.
    std::vector<Ref<ToggleButton>> Buttons() const {
        std::vector<Ref<ToggleButton>> out;
        const List<Ref<ToggleButton>> all = view->optionPool->GetAll<ToggleButton>();
        for (const auto& b : all.items()) out.push_back(b);
        return out;
    }
    std::string Label(const Ref<ToggleButton>& button) const {
        return button->GetComponentInChildren<TMP_Text>(true)->text().str();
    }
    // Raises the click event directly, without pointer or focus. The check keeps a missing button
    // from being read out of bounds; it leaves only this helper, so the test itself runs on.
    void Click(int index) {
        std::vector<Ref<ToggleButton>> buttons = Buttons();
        ASSERT_LT(index, static_cast<int>(buttons.size()));
        buttons[static_cast<size_t>(index)]->onClicked.Invoke();
    }
    // Press and release each get a frame of their own, so both are seen as changes and the key is
    // up again for the next press.
    void PressCancel() {
        Harness::Press(keyboard->escapeKey());
        Step();
        Harness::Release(keyboard->escapeKey());
        Step();
    }
    // Closes the view after a choice and lets the prompt end.
    template <class T>
    void Settle(const Task<T>& task) {
        // Each round is one frame, the signal and two more frames. Eight rounds bound the wait, so
        // a prompt that hangs shows up in the caller's check and not as an endless loop. It stops
        // once this task is done, which leaves a queued prompt unanswered.
        for (int i = 0; i < 8 && !task.IsCompleted(); ++i) FinishAnimation(1);
    }

    // The shared pointers keep the device, the action asset and the option template alive for as
    // long as the fixture.
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<InputActionAsset> actions;
    std::shared_ptr<GameObject> optionTemplate;
    Ref<KelmoInput> input;
    Ref<AlertMenuView> view;
    Ref<AlertMenuController> controller;
};

// The cancel option is button 0 and the confirm option button 1. The three cases run on the same
// controller, so each also shows that the menu can be used again after the previous answer.
TEST_F(AlertMenu, ConfirmIsTrueOnlyForTheConfirmOption) {
    enum class Answer { ConfirmButton, CancelButton, CancelKey };
    struct Case {
        const char* name;
        Answer answer;
        bool expected;
    };
    for (Case c : {Case{"confirm button", Answer::ConfirmButton, true}, Case{"cancel option", Answer::CancelButton, false},
                   Case{"cancel key", Answer::CancelKey, false}}) {
        SCOPED_TRACE(c.name);
        Task<bool> asked = controller->PromptConfirm("Leave?", "Unsaved changes are lost.");
        FinishAnimation();
        ASSERT_FALSE(asked.IsCompleted());
        if (c.answer == Answer::ConfirmButton) Click(1);
        if (c.answer == Answer::CancelButton) Click(0);
        if (c.answer == Answer::CancelKey) PressCancel();
        Settle(asked);
        ASSERT_TRUE(asked.IsCompletedSuccessfully());
        EXPECT_EQ(asked.Result(), c.expected);
    }
}

TEST_F(AlertMenu, ShowsTheTextsAndDefaultLabelsInPlaceOfNullOnes) {
    // The confirm label is passed before the cancel label, the reverse of the button order. The
    // null one is replaced by the default, the empty one is taken as it is.
    Task<bool> asked = controller->PromptConfirm("Header", "Body", String(), "");
    FinishAnimation();
    EXPECT_EQ(view->headerText->text(), "Header");
    EXPECT_EQ(view->bodyText->text(), "Body");
    std::vector<Ref<ToggleButton>> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(Label(buttons[0]), "") << "an empty cancel label stays empty";
    EXPECT_EQ(Label(buttons[1]), AlertMenuController::DefaultConfirmText);
    EXPECT_FALSE(buttons[0]->isOn());
    // A prompt without a countdown keeps the timer text hidden.
    EXPECT_FALSE(view->timerText->gameObject()->activeSelf());
    Click(0);
    Settle(asked);
    EXPECT_TRUE(Buttons().empty()) << "the dialog is emptied";
}

TEST_F(AlertMenu, OptionsIgnoreTheCancelKeyAndAnswerWithTheButtonsIndex) {
    Task<int32_t> asked = controller->PromptOptions("Changes", "Apply them?", "Apply", "Discard", "Back");
    FinishAnimation();
    std::vector<Ref<ToggleButton>> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(Label(buttons[2]), "Back");
    PressCancel();
    // The extra frames give a wrongly accepted key press time to complete the task before the
    // check.
    Step(4);
    EXPECT_FALSE(asked.IsCompleted());
    Click(2);
    Settle(asked);
    ASSERT_TRUE(asked.IsCompletedSuccessfully());
    EXPECT_EQ(asked.Result(), 2);
}

// With a single button there is no result to compare, so both ways out must simply complete the
// task without a fault.
TEST_F(AlertMenu, APromptEndsThroughItsButtonOrTheCancelKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "cancel key" : "button");
        Task<> asked = controller->Prompt("Note", "Saved.");
        FinishAnimation();
        ASSERT_EQ(Buttons().size(), 1u);
        EXPECT_EQ(Label(Buttons()[0]), AlertMenuController::DefaultOkText);
        if (byKey)
            PressCancel();
        else
            Click(0);
        Settle(asked);
        EXPECT_TRUE(asked.IsCompletedSuccessfully());
    }
}

TEST_F(AlertMenu, ACancelPressWhileOpeningDoesNotAnswer) {
    Task<bool> asked = controller->PromptConfirm("Leave?", "Really?");
    PressCancel();  // still opening
    FinishAnimation();
    // The early press has to be dropped, not saved up: if it were kept until the view is open, it
    // would answer the prompt during these frames.
    Step(4);
    EXPECT_FALSE(asked.IsCompleted());
    Click(1);
    Settle(asked);
    EXPECT_TRUE(asked.Result());
}

TEST_F(AlertMenu, TheActiveFlagCoversOpeningAndClosing) {
    EXPECT_FALSE(AlertMenuController::isActive());
    Task<bool> asked = controller->PromptConfirm("A", "B");
    EXPECT_TRUE(AlertMenuController::isActive()) << "set before the view opens";
    FinishAnimation();
    Click(1);
    // Two frames let the prompt take the choice and begin closing. The signal is held back, so the
    // view stays in that state for the checks.
    Step(2);
    ASSERT_TRUE(view->isClosing());
    EXPECT_TRUE(AlertMenuController::isActive()) << "still set while closing";
    Settle(asked);
    EXPECT_FALSE(AlertMenuController::isActive());
}

// The dialog is filled within the call itself, so the task is already faulted before a frame has
// run. The flag must be cleared on this path too, or the menu would count as active with no prompt
// open.
TEST_F(AlertMenu, AFailureFillingTheDialogFaultsThePromptAndClearsTheFlag) {
    view->headerText = Ref<TMP_Text>();
    Task<bool> asked = controller->PromptConfirm("A", "B");
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_TRUE(asked.IsFaulted());
    EXPECT_FALSE(AlertMenuController::isActive());
}

TEST_F(AlertMenu, TheFocusReturnsToTheGroupThatHadItBefore) {
    auto group = GameObject::New("Screen")->AddComponent<ToggleButtonGroup>();
    auto button = GameObject::New("Play", {&TypeOf<RectTransform>(), &TypeOf<ToggleButton>()})->GetComponent<ToggleButton>();
    button->group(Ref<ToggleGroup>(group));
    // Gives the button and its group time to register before the focus is asked for.
    Step(2);
    group->Focus();
    ASSERT_TRUE(group->isFocused());

    Task<bool> asked = controller->PromptConfirm("A", "B");
    // No frame has run since the call, so the focus is handed over inside it. The view remembers
    // the former group, which is what lets it give the focus back after closing.
    EXPECT_FALSE(group->isFocused());
    EXPECT_EQ(view->previousFocus, group);
    EXPECT_TRUE(ToggleButtonGroup::IsRegisteredPendingFocus(view->optionGroup));
    FinishAnimation();
    Click(0);
    Settle(asked);
    EXPECT_TRUE(group->isFocused());
    EXPECT_FALSE(ToggleButtonGroup::IsRegisteredPendingFocus(view->optionGroup));
}

// Seconds of real time from now until `task` completes (frames of 1/64 s).
template <class T>
double SecondsUntil(const Task<T>& task, const Ref<AlertMenuView>& view, int limitSeconds,
                    std::vector<std::string>* shown = nullptr) {
    const double start = Time::realtimeSinceStartupAsDouble();
    // The limit turns a prompt that never ends into a failed check instead of a hang.
    for (int frame = 0; frame < limitSeconds * 64 && !task.IsCompleted(); ++frame) {
        // The closing animation is ended at once, so it adds only a few frames to the measured
        // time.
        if (view->isClosing()) view->Signal_OnAnimationComplete();
        PlayerLoop::RunFrame();
        // A text is noted only when it differs from the last one, so a value shown for 64 frames
        // appears once.
        if (shown && (shown->empty() || shown->back() != view->timerText->text().str()))
            shown->push_back(view->timerText->text().str());
    }
    return Time::realtimeSinceStartupAsDouble() - start;
}

// Ten seconds take eleven because the 0 is shown for a full second as well: eleven values, 10 down
// to 0. The tolerance of 0.1 s is about six frames, room for the steps around opening and closing.
TEST_F(AlertMenu, ACountdownShowsEverySecondDownToZeroThenAnswersCancel) {
    Task<bool> asked = controller->PromptConfirmTimer("Keep?", "Reverting soon.", 10);
    FinishAnimation(0);
    // The list starts with the text already showing, as the first value may be up before the loop
    // begins.
    std::vector<std::string> shown{view->timerText->text().str()};
    const double took = SecondsUntil(asked, view, 20, &shown);
    ASSERT_TRUE(asked.IsCompletedSuccessfully());
    EXPECT_FALSE(asked.Result());
    EXPECT_NEAR(took, 11.0, 0.1);
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
}

TEST_F(AlertMenu, ACountdownOfZeroExpiresAfterOneSecondEvenWhenOpeningIsSlow) {
    Task<bool> asked = controller->PromptConfirmTimer("Keep?", "", 0);
    // That is 192 frames. A countdown started by the call itself would have run out long before
    // the signal.
    FinishAnimation(3 * kFramesPerSecond);  // opening takes three seconds
    ASSERT_FALSE(asked.IsCompleted()) << "the countdown starts once the view is open";
    EXPECT_EQ(view->timerText->text(), "0");
    const double took = SecondsUntil(asked, view, 5);
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_FALSE(asked.Result());
    EXPECT_NEAR(took, 1.0, 0.1);
}

TEST_F(AlertMenu, TheCountdownRunsWhileTheGameIsPaused) {
    // Game time stands still at scale 0, so the three seconds for 2, 1 and 0 can only come from
    // real time.
    Time::timeScale(0.0f);
    Task<bool> asked = controller->PromptConfirmTimer("Keep?", "", 2);
    FinishAnimation(0);
    const double took = SecondsUntil(asked, view, 6);
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_NEAR(took, 3.0, 0.1);
}

TEST_F(AlertMenu, AnAnswerStopsTheCountdownWithoutChangingIt) {
    Task<bool> asked = controller->PromptConfirmTimer("Keep?", "", 5);
    FinishAnimation(0);
    // The answer comes about two seconds into a countdown of five. The six seconds waited later
    // exceed what was left, so a countdown still running would change the text or replace the
    // choice.
    Step(2 * kFramesPerSecond);
    Click(1);
    Settle(asked);
    ASSERT_TRUE(asked.IsCompleted());
    EXPECT_TRUE(asked.Result());
    EXPECT_FALSE(view->timerRunning);
    const std::string last = view->timerText->text().str();
    Step(6 * kFramesPerSecond);
    EXPECT_EQ(view->timerText->text().str(), last) << "the countdown stopped";
    EXPECT_EQ(controller->choice, 1);
}

// Both prompts are asked before a frame runs. The second must leave the dialog alone until the
// first has its answer and has closed.
TEST_F(AlertMenu, APromptAskedWhileAnotherRunsWaitsForItsAnswer) {
    Task<bool> first = controller->PromptConfirm("First", "");
    Task<int32_t> second = controller->PromptOptions("Second", "", "x", "y", "z");
    FinishAnimation();
    EXPECT_EQ(view->headerText->text(), "First") << "the second prompt has not filled the dialog";
    Click(1);
    Settle(first);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.Result());
    EXPECT_FALSE(second.IsCompleted());
    // The flag stays set between the two prompts, as the second has already filled the dialog when
    // the first task is seen to be complete.
    EXPECT_TRUE(AlertMenuController::isActive());
    EXPECT_EQ(view->headerText->text(), "Second");
    // The second prompt opens the view anew and needs its own signal before a click counts.
    FinishAnimation();
    Click(2);
    Settle(second);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_EQ(second.Result(), 2);
    EXPECT_FALSE(AlertMenuController::isActive());
}

} // namespace
