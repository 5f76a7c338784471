// Action phases across frames: buttons, values, pass-through, composites,
// several controls, disabling mid-press, `triggered` in exactly one frame,
// and handlers that throw or change the action.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "input_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Testing::PhaseLog;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Records, from Update (loop step 4), the frames in which the action triggered.
class TriggerProbe : public MonoBehaviour {
public:
    // Empty until the test assigns it after adding the component, which is why Update checks it
    // first.
    std::shared_ptr<InputAction> action;
    std::vector<int> frames;

protected:
    void Update() override {
        if (action && action->triggered()) frames.push_back(Time::frameCount());
    }
};

class InputActionPhases : public Testing::InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        pad = Harness::AddDevice<Gamepad>();
        keyboard = Harness::AddDevice<Keyboard>();
    }

    // The log is attached before the action is handed out, still disabled, so no phase can be
    // missed. All actions made here write to the same log, in the order their phases occur.
    std::shared_ptr<InputAction> Make(InputActionType type, const char* path) {
        auto action = std::make_shared<InputAction>("act", type, path);
        log.Watch(action);
        return action;
    }

    std::shared_ptr<Gamepad> pad;
    std::shared_ptr<Keyboard> keyboard;
    PhaseLog log;
};

TEST_F(InputActionPhases, ButtonPressAndReleaseAcrossFrames) {
    auto fire = Make(InputActionType::Button, "<Gamepad>/buttonSouth");
    fire->Enable();
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);

    // Press only queues an event, so the phase does not move until Step runs an input update.
    Harness::Press(pad->buttonSouth());
    EXPECT_THAT(log.Take(), IsEmpty()) << "events wait for the next input update";
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "performed 1"));
    EXPECT_EQ(fire->phase(), InputActionPhase::Performed);
    EXPECT_EQ(fire->activeControl(), &pad->buttonSouth());

    Step(3);
    EXPECT_THAT(log.Take(), IsEmpty()) << "a held button performs once";

    Harness::Release(pad->buttonSouth());
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("canceled 0"));
    EXPECT_EQ(fire->phase(), InputActionPhase::Waiting);
    // Once the press is over the action lets go of its control, so activeControl is meaningful
    // only while something drives it.
    EXPECT_EQ(fire->activeControl(), nullptr);
}

TEST_F(InputActionPhases, TriggeredInExactlyTheFrameOfThePress) {
    auto fire = Make(InputActionType::Button, "<Keyboard>/space");
    fire->Enable();
    auto go = GameObject::New("probe");
    auto probe = go->AddComponent<TriggerProbe>();
    probe->action = fire;

    // Frames without input come first, so a probe that recorded idle frames would fail the check
    // below.
    Step(2);
    Harness::Press(keyboard->spaceKey());
    // Read before Step, the counter already gives the number that Update will see while the press
    // is handled. Reading it after Step(4) would give a later frame.
    int pressFrame = Time::frameCount();
    Step(4);
    Harness::Release(keyboard->spaceKey());
    Step(2);
    // The key is held for four frames and then released, yet only the first of them is recorded.
    EXPECT_THAT(probe->frames, ElementsAre(pressFrame));

    // A press and a release between two frames: both phases in one frame, triggered in it.
    probe->frames.clear();
    log.Take();
    Harness::PressAndRelease(keyboard->spaceKey());
    int tapFrame = Time::frameCount();
    // Both events are handled in the first of these two steps. The button is up again by the time
    // Update runs, but triggered still reports the press.
    Step(2);
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "performed 1", "canceled 0"));
    EXPECT_THAT(probe->frames, ElementsAre(tapFrame));
}

TEST_F(InputActionPhases, DisablingMidPressCancelsAndSilencesTheAction) {
    auto fire = Make(InputActionType::Button, "<Gamepad>/buttonEast");
    fire->Enable();
    Harness::Press(pad->buttonEast());
    Step();
    log.Take();

    // There is no Step before the next check, so the cancel has to be delivered before Disable
    // returns.
    fire->Disable();
    EXPECT_THAT(log.Take(), ElementsAre("canceled 0")) << "canceled is raised inside Disable";
    EXPECT_EQ(fire->phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(fire->enabled());
    // The button is physically still down; a disabled action reads as the default value whatever
    // its controls do.
    EXPECT_EQ(fire->ReadValue<float>(), 0.0f);

    // These events are handled while the action is off, and they leave the button held, which sets
    // up the next part.
    Harness::Release(pad->buttonEast());
    Harness::Press(pad->buttonEast());
    Step();
    EXPECT_THAT(log.Take(), IsEmpty()) << "a disabled action delivers nothing";
    EXPECT_FALSE(fire->triggered());

    // Enabled again while the button is held: a button action waits for the next press.
    fire->Enable();
    Step(2);
    EXPECT_THAT(log.Take(), IsEmpty());
    // Nothing had started since the action was enabled again, so the release has nothing to
    // cancel. It only makes the next press count as a new one.
    Harness::Release(pad->buttonEast());
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
    Harness::Press(pad->buttonEast());
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "performed 1"));

    // Disabling an idle action raises nothing.
    Harness::Release(pad->buttonEast());
    Step();
    log.Take();
    fire->Disable();
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(InputActionPhases, AnalogButtonStartsBeforeThePressPointAndRestartsBelowTheReleasePoint) {
    auto brake = Make(InputActionType::Button, "<Gamepad>/leftTrigger");
    brake->Enable();
    struct Case {
        float value;
        std::vector<std::string> expected;
    };
    // The order matters, because each case continues from the state the one before it left. The
    // value 0.3 appears twice: first it starts the action from rest, later it takes it from
    // performed back to started. From there 0.9 performs a second time without the trigger ever
    // having been at rest.
    const Case cases[] = {
        {0.3f, {"started 0.3"}},
        {0.6f, {"performed 0.6"}},
        {0.4f, {}},                // above the release point (0.375): stays performed
        {0.3f, {"started 0.3"}},   // below it: back to started
        {0.9f, {"performed 0.9"}},
        {0.0f, {"canceled 0"}},
    };
    for (const Case& c : cases) {
        Harness::Set(pad->leftTrigger(), c.value);
        Step();
        // An empty list is an expectation too: 0.4 must add no entry at all.
        EXPECT_EQ(log.Take(), c.expected) << "trigger at " << c.value;
    }
}

TEST_F(InputActionPhases, ValueActionPerformsOnEveryChangeAndCancelsAtRest) {
    auto aim = Make(InputActionType::Value, "<Gamepad>/leftStick");
    aim->Enable();

    Harness::Set(pad->leftStick(), Vector2(0.5f, 0.0f));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started (0.5,0)", "performed (0.5,0)"));
    EXPECT_EQ(aim->ReadValue<Vector2>(), Vector2(0.5f, 0.0f));
    // Reading with the wrong type throws; a Vector2 is not converted to a float.
    EXPECT_THROW(aim->ReadValue<float>(), InvalidOperationException);

    Step(3);
    // An event that repeats the current value does not count as a change.
    Harness::Set(pad->leftStick(), Vector2(0.5f, 0.0f));
    Step();
    EXPECT_THAT(log.Take(), IsEmpty()) << "held without change: nothing more";

    // Both events are queued before one Step. They are handled one after the other and not merged,
    // so the intermediate (1,0) is delivered too.
    Harness::Set(pad->leftStick(), Vector2(1.0f, 0.0f));
    Harness::Set(pad->leftStick(), Vector2(0.0f, 1.0f));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("performed (1,0)", "performed (0,1)")) << "one performed per change";
    EXPECT_TRUE(aim->triggered());
    // A frame without a change clears triggered, although the stick is still held.
    Step();
    EXPECT_FALSE(aim->triggered());

    Harness::Set(pad->leftStick(), Vector2(0.0f, 0.0f));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("canceled (0,0)"));
    EXPECT_EQ(aim->ReadValue<Vector2>(), Vector2(0.0f, 0.0f));
}

TEST_F(InputActionPhases, ValueActionEnabledWhileActuatedStartsAtTheNextUpdate) {
    // The stick moves before the action exists, so no new event follows Enable. The next update
    // has to pick up the value that is already there, unlike a button action, which waits for a
    // new press.
    Harness::Set(pad->rightStick(), Vector2(0.0f, -0.8f));
    Step();
    auto look = Make(InputActionType::Value, "<Gamepad>/rightStick");
    look->Enable();
    EXPECT_THAT(log.Take(), IsEmpty());
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started (0,-0.8)", "performed (0,-0.8)"));
}

TEST_F(InputActionPhases, MostActuatedControlDrivesTheAction) {
    auto second = Harness::AddDevice<Gamepad>();
    // The path matches the x axis of both gamepads, so two controls compete for one action.
    auto aim = Make(InputActionType::Value, "<Gamepad>/leftStick/x");
    aim->Enable();

    Harness::Set(pad->leftStick(), Vector2(0.4f, 0.0f));
    Harness::Set(second->leftStick(), Vector2(-0.9f, 0.0f));
    Step();
    // The events are handled in order: 0.4 starts the action, then -0.9 takes over because its
    // magnitude is larger. A change of driver is one more performed, not a new start.
    EXPECT_THAT(log.Take(), ElementsAre("started 0.4", "performed 0.4", "performed -0.9"));
    EXPECT_EQ(aim->activeControl(), &second->leftStick().x());

    // The weaker control changing does not change the value.
    Harness::Set(pad->leftStick(), Vector2(0.5f, 0.0f));
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());

    // Releasing the driver hands the action to the other control instead of canceling.
    Harness::Set(second->leftStick(), Vector2(0.0f, 0.0f));
    Step();
    // The first stick moved to 0.5 while it was overruled, so the value handed over is its current
    // one and not the 0.4 that was last reported.
    EXPECT_THAT(log.Take(), ElementsAre("performed 0.5"));
    EXPECT_EQ(aim->activeControl(), &pad->leftStick().x());
}

TEST_F(InputActionPhases, PassThroughPerformsOnEveryChangeIncludingRest) {
    // Pass-through skips started and canceled altogether. Each of the three queued values is
    // performed, including the return to 0 that would cancel a value action.
    auto any = Make(InputActionType::PassThrough, "<Gamepad>/rightTrigger");
    any->Enable();
    Harness::Set(pad->rightTrigger(), 0.2f);
    Harness::Set(pad->rightTrigger(), 0.7f);
    Harness::Set(pad->rightTrigger(), 0.0f);
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("performed 0.2", "performed 0.7", "performed 0"));
    EXPECT_EQ(any->phase(), InputActionPhase::Waiting);
    any->Disable();
    EXPECT_THAT(log.Take(), IsEmpty()) << "at rest a pass-through action has nothing to cancel";
}

TEST_F(InputActionPhases, TwoDimensionalCompositeFromKeys) {
    auto move = std::make_shared<InputAction>("move", InputActionType::Value);
    move->AddCompositeBinding("2DVector")
        .With("up", "<Keyboard>/w")
        .With("down", "<Keyboard>/s")
        .With("left", "<Keyboard>/a")
        .With("right", "<Keyboard>/d");
    log.Watch(move);
    move->Enable();

    Harness::Press(*keyboard->FindKey("w"));
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started (0,1)", "performed (0,1)"));
    Harness::Press(*keyboard->FindKey("d"));
    Step();
    Vector2 diagonal = move->ReadValue<Vector2>();
    // Up and right together would be (1,1) with a length of about 1.41. The composite scales it to
    // length 1, so each part becomes 1 / sqrt(2), about 0.7071.
    EXPECT_NEAR(diagonal.x, 0.70710677f, 1e-6f);
    EXPECT_NEAR(diagonal.y, 0.70710677f, 1e-6f);
    // D is still held, so pressing A puts left against right: x is 1 - 1 = 0, and without W y is 0
    // as well. The composite rests although two keys are down.
    Harness::Release(*keyboard->FindKey("w"));
    Harness::Press(*keyboard->FindKey("a"));
    Step();
    EXPECT_EQ(move->ReadValue<Vector2>(), Vector2(0.0f, 0.0f)) << "left and right cancel out";
    EXPECT_EQ(move->phase(), InputActionPhase::Waiting);
    // Only the last entry is checked, since the release of W and the press of A are separate
    // events and the first may add an entry of its own.
    EXPECT_EQ(log.Take().back(), "canceled (0,0)");

    EXPECT_THROW(move->AddCompositeBinding("Circle"), ArgumentException);
    // The composite type is known here but the part is not: a 1DAxis has no "up", and With refuses
    // it.
    EXPECT_THROW(move->AddCompositeBinding("1DAxis").With("up", "<Keyboard>/q"), ArgumentException);
}

TEST_F(InputActionPhases, RemovingTheDrivingDeviceCancels) {
    auto fire = Make(InputActionType::Button, "<Gamepad>/buttonNorth");
    fire->Enable();
    Harness::Press(pad->buttonNorth());
    Step();
    log.Take();
    // Removal cancels at once, without a Step, and takes the device's controls out of the action.
    // The Step further down makes sure that no second cancel follows.
    Harness::RemoveDevice(pad);
    EXPECT_THAT(log.Take(), ElementsAre("canceled 0"));
    EXPECT_TRUE(fire->controls().empty());
    Step();
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(InputActionPhases, ContextCarriesControlTimesAndAction) {
    auto fire = Make(InputActionType::Button, "<Gamepad>/buttonWest");
    fire->Enable();
    // A fixed clock gives the time checks below known numbers to compare with.
    Time::SetRealtime(10.0);
    Harness::Press(pad->buttonWest());
    Step();
    Harness::Release(pad->buttonWest());
    Step(3);
    // The log keeps the contexts as well as the text. One press and release gives three: started,
    // performed and canceled.
    const auto& contexts = log.contexts();
    ASSERT_EQ(contexts.size(), 3u);
    EXPECT_EQ(contexts[0].action(), fire);
    EXPECT_TRUE(contexts[0].started());
    EXPECT_TRUE(contexts[1].performed());
    EXPECT_TRUE(contexts[1].ReadValueAsButton());
    EXPECT_EQ(contexts[1].control(), &pad->buttonWest());
    EXPECT_TRUE(contexts[2].canceled());
    EXPECT_FALSE(contexts[2].ReadValueAsButton());
    // The start is stamped 10 plus one frame and the cancel 10 plus two frames, which leaves a
    // duration of one frame. The later steps of Step(3) add nothing, because the release is
    // handled in the first.
    EXPECT_NEAR(contexts[2].duration(), Time::frameTime(), 1e-9) << "released one frame after the press";
    EXPECT_NEAR(contexts[0].time(), 10.0 + Time::frameTime(), 1e-9);
    EXPECT_DOUBLE_EQ(contexts[0].startTime(), contexts[0].time());
}

TEST_F(InputActionPhases, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    auto fire = std::make_shared<InputAction>("fire", InputActionType::Button, "<Keyboard>/enter");
    int later = 0;
    // Serves only as the first argument of Bind for the throwing handler; nothing counts in it.
    int self = 0;
    fire->performed += Delegate<void(InputAction::CallbackContext)>::Bind(
        &self, [](InputAction::CallbackContext) { throw InvalidOperationException("handler failed"); });
    // Subscribed after the throwing handler, so it is reached only if the exception does not end
    // the round of calls.
    fire->performed += Delegate<void(InputAction::CallbackContext)>::Bind(&later, [&](InputAction::CallbackContext) { ++later; });
    fire->Enable();
    Testing::LogCapture logs;
    Harness::Press(keyboard->enterKey());
    Step();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(logs.Count(LogType::Exception), 1);
    EXPECT_TRUE(logs.Contains("handler failed"));
    // The exception does not disturb the action either: it ends up performed, as after any other
    // press.
    EXPECT_EQ(fire->phase(), InputActionPhase::Performed);
}

TEST_F(InputActionPhases, HandlerThatDisablesItsActionStopsThePhaseWalk) {
    auto fire = Make(InputActionType::Button, "<Gamepad>/buttonSouth");
    fire->started += Delegate<void(InputAction::CallbackContext)>::Bind(
        this, [](InputAction::CallbackContext c) { c.action()->Disable(); });
    // The log was attached in Make, before this handler, so "started 1" is written first. The
    // cancel is then raised inside Disable, while started is still being delivered.
    fire->Enable();
    Harness::Press(pad->buttonSouth());
    Step();
    EXPECT_THAT(log.Take(), ElementsAre("started 1", "canceled 0")) << "no performed after the handler disabled it";
    EXPECT_EQ(fire->phase(), InputActionPhase::Disabled);
    EXPECT_FALSE(fire->triggered());
}

TEST_F(InputActionPhases, StandaloneActionMustBeShared) {
    InputAction onStack("local", InputActionType::Button, "<Keyboard>/space");
    // Enable needs the action to be owned by a shared_ptr and throws bad_weak_ptr for one on the
    // stack. It must throw before changing any state, so the action stays disabled.
    EXPECT_THROW(onStack.Enable(), std::bad_weak_ptr);
    EXPECT_FALSE(onStack.enabled());
}

TEST_F(InputActionPhases, BadPathsAreRefused) {
    // The constructor parses the path, so a missing bracket is reported where the action is made
    // and not when it is enabled.
    EXPECT_THROW(std::make_shared<InputAction>("bad", InputActionType::Button, "<Gamepad/buttonSouth"), ArgumentException);
    auto action = std::make_shared<InputAction>("bad", InputActionType::Button);
    EXPECT_THROW(action->AddBinding("<Keyboard>//space"), ArgumentException);
    // The path with an empty segment is refused before anything is stored, so a failed AddBinding
    // leaves the action as it was.
    EXPECT_TRUE(action->bindings().empty());
}

} // namespace
