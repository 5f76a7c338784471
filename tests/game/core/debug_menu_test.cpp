// The debug menu: one button per tool, plain tools that run once, toggle
// tools that hold exactly one input-disable request while active, the value
// and choice popups with their promises, the press order of a tool button,
// and where popups and the cursor are placed by input device.
#include "debug_menu_fixture.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "kelmo/ui/KelmoCanvas.h"
#include "support/LogCapture.h"

namespace DebugMenuTests {
namespace {

using namespace Engine;
using Promise = Engine::Promise<int32_t>;

// What a promise came to: a value, a rejection, or nothing yet.
struct Outcome {
    // Optional, so that an answer of 0 is told apart from no answer.
    std::optional<int32_t> value;
    bool rejected = false;
    std::string error;
};

// The outcome is held by a shared pointer that both callbacks copy, so it stays valid however long
// the promise keeps them. Before the promise settles the result reads as no value and not
// rejected, which lets a test look at it at any point.
std::shared_ptr<Outcome> Watch(const std::shared_ptr<Promise>& promise) {
    auto outcome = std::make_shared<Outcome>();
    promise->Done([outcome](const int32_t& v) { outcome->value = v; },
                  [outcome](std::exception_ptr ex) {
                      // Set before the exception is opened, so the rejection is recorded apart
                      // from its message.
                      outcome->rejected = true;
                      try {
                          // An exception_ptr can't be read directly; throwing it again and
                          // catching it is the way to reach its text.
                          std::rethrow_exception(ex);
                      } catch (const std::exception& e) {
                          outcome->error = e.what();
                      }
                  });
    return outcome;
}

// True when this very group waits for focus at the given priority. It is false both when nothing
// waits there and when another group does, and the lookup comes first so that found is compared
// just when it was filled.
bool PendingAt(const Ref<Kelmo::ToggleButtonGroup>& group, int32_t priority) {
    Ref<Kelmo::ToggleButtonGroup> found;
    return Kelmo::ToggleButtonGroup::GetPendingFocusDictionary(Kelmo::ToggleButtonGroup::DefaultContext)
               .TryGetValue(priority, found) &&
           found == group;
}

// -- Menu and tools --------------------------------------------------------------

TEST_F(DebugMenuTest, OneButtonPerToolInOrderWithItsNameAndMode) {
    EXPECT_FALSE(controller->buttonPrefab->gameObject()->activeSelf()) << "the template hides on wake";
    EXPECT_FALSE(value->gameObject()->activeSelf());
    EXPECT_FALSE(choice->gameObject()->activeSelf());
    EXPECT_FALSE(CursorShows());
    EXPECT_TRUE(controller->canvas);

    auto tools = Open({{"Heal", false}, {"Move avatar", true}, {"Kill tile", true}});
    ASSERT_EQ(controller->toolViews.Count(), 3);
    // In the order of the tools above: the plain tool gets a push button, the two toggle tools get
    // buttons that stay on.
    const Button::Behavior modes[] = {Button::Behavior::Button, Button::Behavior::Toggle, Button::Behavior::Toggle};
    for (int i = 0; i < 3; ++i) {
        const Ref<DM::DebugToolView>& view = controller->toolViews[i];
        EXPECT_EQ(view->tool(), tools[i]);
        EXPECT_EQ(view->nameLabel->text(), tools[i]->name());
        EXPECT_EQ(view->toggleButton->behavior, modes[i]) << i;
        EXPECT_TRUE(view->gameObject()->activeInHierarchy());
        // The new buttons are siblings of the hidden template.
        EXPECT_EQ(view->transform()->parent(), controller->buttonParent.get());
    }
    EXPECT_TRUE(PendingAt(buttonGroup, DM::DebugToolViewController::FocusPriority));
    EXPECT_TRUE(journal->empty()) << "nothing runs before a press";
}

TEST_F(DebugMenuTest, APlainToolRunsOncePerPressAndItsButtonSpringsBack) {
    auto tools = Open({{"Heal", false}});
    PressTool(0);
    EXPECT_EQ(tools[0]->executed, 1);
    // Read without a step in between, so the button has gone off again within the press itself.
    // That is why the second press below switches it on once more and runs the tool again, where a
    // button left on would have been switched off.
    EXPECT_FALSE(ToolIsOn(0));
    EXPECT_FALSE(CursorShows());
    EXPECT_EQ(input->disableRequestCount, 0);
    EXPECT_EQ(controller->activeTool, nullptr);
    Step(3);
    EXPECT_EQ(tools[0]->updates, 0) << "a plain tool is never updated";
    PressTool(0);
    EXPECT_EQ(tools[0]->executed, 2);
}

TEST_F(DebugMenuTest, AToggleToolHoldsOneRequestAndUpdatesEveryFrameUntilCancelled) {
    auto tools = Open({{"Move avatar", true}});
    PressTool(0);
    EXPECT_EQ(tools[0]->executed, 1);
    EXPECT_TRUE(ToolIsOn(0));
    EXPECT_TRUE(CursorShows());
    EXPECT_EQ(input->disableRequestCount, 1);
    EXPECT_EQ(controller->activeTool, tools[0]);
    // Three frames give exactly three updates, so the press itself adds none.
    Step(3);
    EXPECT_EQ(tools[0]->updates, 3);

    // The tap steps two frames, and the count below still stands at 3: the tool gets no update in
    // the frame of the cancel nor in the one of the release.
    Tap(keyboard->escapeKey());
    EXPECT_FALSE(CursorShows());
    EXPECT_EQ(input->disableRequestCount, 0);
    EXPECT_EQ(controller->activeTool, nullptr);
    EXPECT_FALSE(ToolIsOn(0)) << "the button goes off with its tool";
    EXPECT_EQ(tools[0]->updates, 3) << "the cancelling frame no longer updates it";
    Step(3);
    EXPECT_EQ(tools[0]->updates, 3);

    PressTool(0);  // the next press starts it again
    EXPECT_EQ(tools[0]->executed, 2);
    EXPECT_EQ(input->disableRequestCount, 1);
}

TEST_F(DebugMenuTest, CancelDoesNothingWhileNoToolIsActive) {
    // Puts the count at 1 from outside the menu. A cancel that removed a request without checking
    // for an active tool would bring it to 0.
    input->AddDisableRequest();
    auto tools = Open({{"Move avatar", true}});
    Tap(keyboard->escapeKey());
    EXPECT_EQ(input->disableRequestCount, 1) << "only the menu's own request is ever removed";
    EXPECT_FALSE(CursorShows());
}

TEST_F(DebugMenuTest, PressingAnotherToggleToolEndsTheFirstAndActivatesTheSecond) {
    auto tools = Open({{"Move avatar", true}, {"Kill tile", true}});
    PressTool(0);
    // Gives the first tool a frame of its own as the active one before the second takes over.
    Step();
    PressTool(1);
    EXPECT_FALSE(ToolIsOn(0));
    EXPECT_TRUE(ToolIsOn(1));
    EXPECT_EQ(controller->activeTool, tools[1]);
    // There is no step after the press, so the old request is given up and the new one taken
    // within one call, and the count is 1 again when it returns.
    EXPECT_EQ(input->disableRequestCount, 1) << "one request, handed over";
    EXPECT_TRUE(CursorShows());
    EXPECT_EQ(*journal, (std::vector<std::string>{"Move avatar executes", "Kill tile executes"}));

    // Taken as a base, since the first tool was already updated before the switch; what matters is
    // that the number stops growing.
    const int firstUpdates = tools[0]->updates;
    Step(2);
    EXPECT_EQ(tools[0]->updates, firstUpdates);
    EXPECT_EQ(tools[1]->updates, 2);

    Tap(keyboard->escapeKey());
    EXPECT_EQ(input->disableRequestCount, 0) << "back to where it was before the first press";
    EXPECT_FALSE(CursorShows());
}

TEST_F(DebugMenuTest, APlainToolPressEndsTheActiveToggleTool) {
    auto tools = Open({{"Move avatar", true}, {"Heal", false}});
    PressTool(0);
    ASSERT_EQ(input->disableRequestCount, 1);
    // A plain tool doesn't become the active one. Its press ends the toggle tool and hands back
    // the request, which leaves no active tool at all, and then no later update reaches either
    // tool.
    PressTool(1);
    EXPECT_EQ(tools[1]->executed, 1);
    EXPECT_FALSE(ToolIsOn(0));
    EXPECT_FALSE(CursorShows());
    EXPECT_EQ(input->disableRequestCount, 0);
    EXPECT_EQ(controller->activeTool, nullptr);
    EXPECT_EQ(*journal, (std::vector<std::string>{"Move avatar executes", "Heal executes"}));
}

TEST_F(DebugMenuTest, ReactivatingTheActiveToolNeverTakesASecondRequest) {
    auto tools = Open({{"Move avatar", true}});
    // Three presses switch the button on, off and on. The tool runs at the first and the third,
    // hence 2 executions, while the request taken at the first is kept throughout, so one cancel
    // is enough to return to 0.
    PressTool(0);
    PressTool(0);  // switched off by a click: the tool stays active
    EXPECT_EQ(controller->activeTool, tools[0]);
    EXPECT_EQ(input->disableRequestCount, 1);
    PressTool(0);  // on again: it runs again, still with one request
    EXPECT_EQ(tools[0]->executed, 2);
    EXPECT_EQ(input->disableRequestCount, 1);
    Tap(keyboard->escapeKey());
    EXPECT_EQ(input->disableRequestCount, 0);
}

TEST_F(DebugMenuTest, ClosingTheMenuHandsBackItsRequestAndFocus) {
    struct Case {
        const char* what;
        bool activate;
    };
    // The case with an active tool goes first and ends by destroying the menu, so the second case
    // has to build its own.
    for (const Case c : {Case{"with a toggle tool active", true}, Case{"with no tool active", false}}) {
        SCOPED_TRACE(c.what);
        // A reference to a destroyed object tests as empty, which is how the second pass knows it
        // needs a new menu. The step after the building lets the new menu run a frame, as in
        // SetUp.
        if (!root) {
            BuildMenu();
            Step();
        }
        // The first pass leaves the outside request in the count, so it is set back before the
        // next one is added.
        input->disableRequestCount = 0;
        input->AddDisableRequest();  // someone else's request
        Open({{"Move avatar", true}});
        if (c.activate) PressTool(0);
        // The outside request makes 1, and the active tool adds the menu's own to make 2. After
        // the closing both cases must come to 1: the menu gives back what it took and nothing
        // more.
        EXPECT_EQ(input->disableRequestCount, c.activate ? 2 : 1);

        Object::Destroy(root);
        // The destruction is complete after this frame, so the checks come after it.
        Step();
        EXPECT_FALSE(root);
        EXPECT_EQ(input->disableRequestCount, 1);
        EXPECT_FALSE(PendingAt(buttonGroup, DM::DebugToolViewController::FocusPriority));
    }
}

TEST_F(DebugMenuTest, AButtonPressRaisesOnToggledThenOnClicked) {
    auto tools = Open({{"Heal", false}, {"Move avatar", true}});
    std::vector<std::string> events;
    for (int i = 0; i < 2; ++i) {
        Ref<DM::DebugToolView> view = controller->toolViews[i];
        // The view is captured by value, so the handler of each button compares against its own
        // view and not against the last one of the loop.
        view->onToggled += Action<Ref<DM::DebugToolView>, bool>::Handler::Bind(
            &events, [&events, view](Ref<DM::DebugToolView> v, bool on) {
                events.push_back(std::string(v->tool()->name().str()) + (on ? " toggled on" : " toggled off"));
                EXPECT_EQ(v, view);
            });
        view->onClicked += Action<Ref<DM::DebugToolView>>::Handler::Bind(
            &events, [&events](Ref<DM::DebugToolView> v) {
                events.push_back(std::string(v->tool()->name().str()) + " clicked");
            });
    }
    PressTool(0);
    // The plain button also springs back off during this press, yet no "toggled off" appears in
    // the list.
    EXPECT_EQ(events, (std::vector<std::string>{"Heal toggled on", "Heal clicked"}));
    events.clear();
    PressTool(1);
    EXPECT_EQ(events, (std::vector<std::string>{"Move avatar toggled on", "Move avatar clicked"}));
    events.clear();
    // The turned-on callback seen while a toggle tool's button is off: toggled only.
    controller->toolViews[1]->SetIsOn(false);
    // Called directly, with the button already off, so this is no press: had it been taken for
    // one, "Move avatar clicked" would follow in the list. Switching the button off through the
    // view ends the tool, unlike the second press in the test before this one.
    controller->toolViews[1]->OnClicked();
    EXPECT_EQ(events, (std::vector<std::string>{"Move avatar toggled off"}));
    EXPECT_EQ(controller->activeTool, nullptr) << "toggled off, the active tool ends";
    EXPECT_EQ(input->disableRequestCount, 0);
}

TEST_F(DebugMenuTest, AToolSeesTheMenusClickAction) {
    auto tools = Open({{"Kill tile", true}});
    // The tool must be active first, because the probe counts clicks in Update and a tool that
    // isn't active gets none.
    PressTool(0);
    // The button is held down over the next three frames, which shows that holding doesn't count
    // as clicking again. It takes the release further down to make a second press possible.
    Harness::Press(mouse->leftButton());
    Step();
    EXPECT_EQ(tools[0]->clicks, 1);
    Step(2);
    EXPECT_EQ(tools[0]->clicks, 1) << "triggered only in the frame of the press";
    Harness::Release(mouse->leftButton());
    Step();
    Harness::Press(mouse->leftButton());
    Step();
    EXPECT_EQ(tools[0]->clicks, 2);
}

TEST_F(DebugMenuTest, TheCursorPositionIsTheMouseInTheWorldOrTheGamepadCursor) {
    auto camera = GameObject::New("Main Camera", {&TypeOf<Camera>()});
    camera->tag("MainCamera");
    camera->GetComponent<Camera>()->orthographic(true);
    // An orthographic size is half the height of the view, so 5 shows 10 units from bottom to top.
    camera->GetComponent<Camera>()->orthographicSize(5.0f);
    // Off the origin on purpose: the mouse is one unit right of and above the centre, so the
    // result has to be (2 + 1, 3 + 1) = (3, 4). Leaving out the camera's position would give (1,
    // 1).
    camera->transform()->position(Vector3(2.0f, 3.0f, -10.0f));
    // Far from the mouse's place in the world, so the two sources can't be mixed up.
    cursorObject->transform()->position(Vector3(7.0f, -2.0f, 0.0f));
    auto tools = Open({{"Move avatar", true}});

    // 1080 pixels show 10 units: 108 pixels a unit, from the screen centre.
    Harness::Move(*mouse, Vector2(960.0f + 108.0f, 540.0f + 108.0f));
    Step();
    Primary(Kind::Mouse);
    const Vector2 atMouse = tools[0]->cursorPosition();
    EXPECT_NEAR(atMouse.x, 3.0f, 1e-4f);
    EXPECT_NEAR(atMouse.y, 4.0f, 1e-4f);

    // The mouse hasn't moved; the change of device alone switches the source, with no frame in
    // between.
    Primary(Kind::Gamepad);
    EXPECT_EQ(tools[0]->cursorPosition(), Vector2(7.0f, -2.0f));
}

TEST_F(DebugMenuTest, ThePointerIsOverTheUIOnlyWithTheMouseOnABlockingCanvas) {
    auto tools = Open({{"Kill tile", true}});
    auto canvas = GameObject::New("Overlay", {&TypeOf<RectTransform>()});
    canvas->AddComponent<Kelmo::KelmoCanvas>();
    auto panel = GameObject::New("Panel", {&TypeOf<RectTransform>(), &TypeOf<Image>()});
    auto* rect = dynamic_cast<RectTransform*>(panel->transform());
    rect->SetParent(canvas->transform(), false);
    // With anchors and pivot all at the lower left corner, the panel covers 0 to 500 on both axes.
    // The point (100, 100) lies on it and (1000, 800) lies outside.
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({0.0f, 0.0f});
    rect->pivot({0.0f, 0.0f});
    rect->sizeDelta({500.0f, 500.0f});
    rect->anchoredPosition({0.0f, 0.0f});

    Harness::Move(*mouse, Vector2(100.0f, 100.0f));
    Step();
    // The mouse is already over the panel here, so the answer is no because of the device and not
    // because of the place.
    EXPECT_FALSE(tools[0]->IsMouseOverUI()) << "not with the gamepad";
    Primary(Kind::Mouse);
    EXPECT_TRUE(tools[0]->IsMouseOverUI());
    Harness::Move(*mouse, Vector2(1000.0f, 800.0f));
    Step();
    EXPECT_FALSE(tools[0]->IsMouseOverUI());
}

// -- Value popup -----------------------------------------------------------------

TEST_F(DebugMenuTest, TheValueKeysStepTheNumber) {
    struct Case {
        const char* text;
        const char* key;
        const char* result;
    };
    // Text that isn't a whole number in the 32-bit range counts as 0: "abc" goes to 1, "1.5" goes
    // down to -1, and 99999999999 is too large and goes to 1. Spaces around a number are accepted.
    // A step past either end of the range wraps round to the other end.
    const Case cases[] = {{"41", "equals", "42"},
                          {"abc", "equals", "1"},
                          {"", "minus", "-1"},
                          {"-1", "minus", "-2"},
                          {"1.5", "minus", "-1"},
                          {" 7 ", "equals", "8"},
                          {"2147483647", "equals", "-2147483648"},
                          {"-2147483648", "minus", "2147483647"},
                          {"99999999999", "equals", "1"}};
    // No tools are needed, because the popups are reached through the controller.
    Open({});
    controller->ShowValuePopup();
    Step();
    for (const Case& c : cases) {
        // Replaces what the case before left in the field, so the cases don't build on each other.
        value->input->text(c.text);
        Tap(*keyboard->FindKey(c.key));
        EXPECT_EQ(value->input->text(), c.result) << "'" << c.text << "' and " << c.key;
    }
}

TEST_F(DebugMenuTest, TheValueKeysOnlyWorkWhileThePopupShows) {
    Open({});
    // The popup hasn't been shown, so the key must leave this text as it is; a step would have
    // made it 6.
    value->input->text("5");
    Tap(*keyboard->FindKey("equals"));
    EXPECT_EQ(value->input->text(), "5");
}

TEST_F(DebugMenuTest, ConfirmingAValueResolvesOnlyAWholeNumber) {
    struct Case {
        const char* text;
        std::optional<int32_t> resolved;
        int errors;
    };
    // Confirming is stricter than stepping: "1.5" and "twelve" are refused with an error instead
    // of counting as 0. An empty field is refused too, but without an error.
    const Case cases[] = {{"12", 12, 0}, {"-3", -3, 0}, {"1.5", std::nullopt, 1}, {"twelve", std::nullopt, 1},
                          {"", std::nullopt, 0}};
    Open({});
    // The sum over the cases, one each for "1.5" and "twelve". The fixture's log runs through the
    // whole test, while caseLog below sees one case at a time.
    expectedErrors = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Testing::LogCapture caseLog;
        // Kept in a variable because the popup drops its own pointer to the promise when it
        // resolves.
        std::shared_ptr<Promise> promise = controller->ShowValuePopup();
        auto outcome = Watch(promise);
        Step();  // the confirm button answers from the frame after it was enabled
        value->input->text(c.text);
        Press(value->toggleButton);
        EXPECT_EQ(outcome->value, c.resolved);
        EXPECT_FALSE(outcome->rejected);
        EXPECT_EQ(caseLog.ErrorCount(), c.errors);
        if (c.errors) {
            // The message has to quote the refused text, so that the log shows what was typed.
            EXPECT_EQ(caseLog.CountContaining(LogType::Error, "'" + std::string(c.text) + "'"), 1);
        }
        if (c.resolved) {
            EXPECT_FALSE(value->gameObject()->activeSelf());
            EXPECT_EQ(value->promise, nullptr);
        } else {
            EXPECT_TRUE(value->gameObject()->activeSelf()) << "kept open";
            EXPECT_EQ(promise->CurState(), PromiseState::Pending);
            // Closes the popup for the next case. It comes after the checks because hiding rejects
            // the pending promise, which would spoil the test that nothing was rejected.
            value->Hide();
        }
    }
}

TEST_F(DebugMenuTest, EndingTheEditConfirmsTheTypedNumber) {
    Open({});
    auto outcome = Watch(controller->ShowValuePopup());
    Step();
    value->input->ActivateInputField();
    // The newline ends the edit, and that alone confirms the 7; the confirm button isn't pressed.
    value->input->InsertText("7\n");
    EXPECT_EQ(outcome->value, std::optional<int32_t>(7));
    EXPECT_FALSE(value->gameObject()->activeSelf());
}

TEST_F(DebugMenuTest, HidingTheValuePopupRejectsItsPromiseOnce) {
    Open({});
    std::shared_ptr<Promise> promise = controller->ShowValuePopup();
    auto outcome = Watch(promise);
    Step();
    // Hides the popup in the middle of an edit whose text isn't a number. If the end of the edit
    // were taken as a confirmation, it would log an error and fail the test, as expectedErrors is
    // 0 here.
    value->input->ActivateInputField();
    value->input->InsertText("abc");
    value->Hide();
    EXPECT_TRUE(outcome->rejected);
    EXPECT_FALSE(outcome->error.empty());
    EXPECT_FALSE(value->gameObject()->activeSelf());
    // Unlike a resolved promise, which is cleared to null, a rejected one is still there. Code
    // that wants to know whether a question is open must look at the state, not just for null.
    EXPECT_EQ(value->promise, promise) << "the rejected promise stays stored";
    EXPECT_NO_THROW(value->Hide()) << "a settled promise is not rejected twice";
    // The fixture's check of logged errors: the edit the hiding ended answers nothing.
    EXPECT_FALSE(PendingAt(value->toggleButtonGroup, DM::DebugToolValuePopup::FocusPriority));
}

TEST_F(DebugMenuTest, ShowingTheValuePopupAgainRejectsTheEarlierPromise) {
    Open({});
    auto first = Watch(controller->ShowValuePopup());
    Step();
    auto second = Watch(controller->ShowValuePopup());
    // Rejected within the second call, before another frame runs, so one popup has at most one
    // open question.
    EXPECT_TRUE(first->rejected);
    EXPECT_TRUE(value->gameObject()->activeSelf());
    Step();
    value->input->text("4");
    Press(value->toggleButton);
    EXPECT_EQ(second->value, std::optional<int32_t>(4));
    // The answer 4 went to the second promise alone.
    EXPECT_FALSE(first->value.has_value());
}

TEST_F(DebugMenuTest, AToolMayAskAgainFromItsAnswer) {
    Open({});
    std::vector<int32_t> answers;
    // The second question is asked while the first one is still being answered, inside the popup's
    // own confirm. The popup must therefore be done with closing and clearing the first before it
    // resolves it; doing so afterwards would hide the second question and lose its promise.
    controller->ShowValuePopup()->Then([&](int32_t first) {
        answers.push_back(first);
        controller->ShowValuePopup()->Then([&](int32_t second) { answers.push_back(second); });
    });
    Step();
    value->input->text("3");
    Press(value->toggleButton);
    EXPECT_TRUE(value->gameObject()->activeSelf()) << "the second question stays open";
    ASSERT_NE(value->promise, nullptr);
    EXPECT_EQ(value->promise->CurState(), PromiseState::Pending);
    // The confirm button was enabled anew by the second question, so it needs a frame before it
    // answers a press again.
    Step();
    value->input->text("4");
    Press(value->toggleButton);
    EXPECT_EQ(answers, (std::vector<int32_t>{3, 4}));
    EXPECT_FALSE(value->gameObject()->activeSelf());
}

TEST_F(DebugMenuTest, TheMouseSchemeSendsTypingToTheFieldAtOnce) {
    Open({});
    Ref<Kelmo::ToggleButtonGroup> group = value->toggleButtonGroup;
    controller->ShowValuePopup();
    // With the gamepad the group is entered as waiting for focus, and the text field isn't
    // selected.
    EXPECT_TRUE(PendingAt(group, DM::DebugToolValuePopup::FocusPriority));
    EXPECT_NE(EventSystem::current()->currentSelectedGameObject(), value->input->gameObject());
    EXPECT_TRUE(group->focusOnEnable) << "the gamepad scheme leaves the group's own focus alone";
    value->Hide();

    // Changes the player's control scheme but not the platform flags, which still name the
    // gamepad; the focus must follow the scheme.
    ASSERT_TRUE(player->SwitchCurrentControlScheme("Keyboard&Mouse"));
    controller->ShowValuePopup();
    // Checked with no step in between, so the field takes typing from the moment the popup is
    // shown.
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), value->input->gameObject());
    EXPECT_TRUE(value->input->isFocused());
    EXPECT_FALSE(group->focusOnEnable);
}

// -- Choice popup ----------------------------------------------------------------

TEST_F(DebugMenuTest, AChoiceResolvesWithItsIndexAndLeavesOnlyTheTemplate) {
    Open({});
    auto outcome = Watch(controller->ShowChoicePopup({"Anger", "Scar", "Slow"}));
    Transform* parent = choice->buttonParent.get();
    // Three choices and the hidden template.
    ASSERT_EQ(parent->childCount(), 4);
    EXPECT_FALSE(choice->buttonPrefab->gameObject()->activeSelf());
    std::vector<Ref<Button>> buttons;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        // Picks out the template by identity, so the test doesn't depend on where it stands among
        // the children.
        if (child == choice->buttonPrefab->gameObject()) continue;
        EXPECT_TRUE(child->activeSelf());
        buttons.push_back(child->GetComponent<Button>());
    }
    ASSERT_EQ(buttons.size(), 3u);
    const char* labels[] = {"Anger", "Scar", "Slow"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->GetComponentInChildren<Text>()->text(), labels[i]);
    EXPECT_TRUE(PendingAt(choice->toggleButtonGroup, DM::DebugToolChoicePopup::FocusPriority));

    Step();
    Press(buttons[1]);
    // Indexes count from 0 in the order of the labels, so 1 stands for "Scar".
    EXPECT_EQ(outcome->value, std::optional<int32_t>(1));
    EXPECT_FALSE(choice->gameObject()->activeSelf());
    EXPECT_EQ(choice->promise, nullptr);
    EXPECT_FALSE(PendingAt(choice->toggleButtonGroup, DM::DebugToolChoicePopup::FocusPriority));
    // The buttons made for the choices are gone after this frame, so the children are counted
    // after it.
    Step();
    ASSERT_EQ(parent->childCount(), 1);
    EXPECT_EQ(parent->GetChild(0)->gameObject(), choice->buttonPrefab->gameObject());
    EXPECT_FALSE(choice->buttonPrefab->gameObject()->activeSelf());
}

TEST_F(DebugMenuTest, HidingOrReshowingTheChoicePopupRejectsTheEarlierPromise) {
    Open({});
    std::shared_ptr<Promise> hidden = controller->ShowChoicePopup({"A", "B"});
    auto hiddenOutcome = Watch(hidden);
    // Hidden with no step after the showing: a promise can be rejected in the same frame it was
    // made.
    choice->Hide();
    EXPECT_TRUE(hiddenOutcome->rejected);
    EXPECT_EQ(choice->promise, hidden) << "the rejected promise stays stored";
    EXPECT_NO_THROW(choice->Hide());

    auto first = Watch(controller->ShowChoicePopup({"A", "B"}));
    auto second = Watch(controller->ShowChoicePopup({"X", "Y", "Z"}));
    EXPECT_TRUE(first->rejected);
    // Two shows in one frame leave the first pair of buttons to be cleared away. After the step
    // the count is the template and three new ones, 4; with the old pair still there it would be
    // 6.
    Step();
    Transform* parent = choice->buttonParent.get();
    ASSERT_EQ(parent->childCount(), 4) << "the earlier buttons are gone";
    // The template is child 0, so child 3 is "Z", whose index among the choices is 2.
    Press(parent->GetChild(3)->GetComponent<Button>());
    EXPECT_EQ(second->value, std::optional<int32_t>(2));
}

// -- Placement -------------------------------------------------------------------

TEST_F(DebugMenuTest, PopupsOpenAtTheirPlaceWithAGamepadAndAtTheMouseOtherwise) {
    struct Case {
        const char* what;
        Kind primary;
        Vector2 valueAt;
        Vector2 choiceAt;
    };
    // The popups stand at (30, 40) and (-30, 40) on an 800 x 600 canvas; the
    // mouse is a quarter of the screen right of and above the centre.
    const Case cases[] = {{"gamepad", Kind::Gamepad, {30.0f, 40.0f}, {-30.0f, 40.0f}},
                          {"mouse", Kind::Mouse, {230.0f, 190.0f}, {170.0f, 190.0f}}};
    Open({});
    // On a screen of 1920 by 1080 this is 480 right of and 270 above the centre at (960, 540). The
    // mouse stays here for both cases, so the gamepad case also shows that its position is
    // ignored.
    Harness::Move(*mouse, Vector2(1440.0f, 810.0f));
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Primary(c.primary);
        controller->ShowValuePopup();
        controller->ShowChoicePopup({"only"});
        // Read right after the showing, so the window is placed during the call and not a frame
        // later.
        EXPECT_EQ(value->window->anchoredPosition(), c.valueAt);
        EXPECT_EQ(choice->window->anchoredPosition(), c.choiceAt);
        // Both are closed so that the next case opens them anew. Its numbers also show that the
        // place from one opening isn't added to the next.
        value->Hide();
        choice->Hide();
    }
}

} // namespace
} // namespace DebugMenuTests
