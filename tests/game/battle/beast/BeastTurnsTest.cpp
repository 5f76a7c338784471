// The beast's turn phases driven by scripted clips: each phase waits for the
// clip's event, the freeze holds the pose, the receivers act only for the
// animation they belong to, and Slow and Stun gate planning, setup and the
// first resolve.
#include <stdexcept>
#include <string>
#include <vector>

#include "BeastTurnsFixture.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/TypeInfo.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/BeastTileTransitioner.h"
#include "game/battle/beast/TileData.h"
#include "game/core/AsyncCallback.h"

namespace BeastTurnTests {
namespace {

using DM::AsyncCallback;
using DM::Resource;
using DM::Battle::Beast;
using DM::Battle::BeastAnimation;
using DM::Battle::BeastTurnState;
using Testing::BeastTurnsBuilder;

// The position in layer 0's clip as a fraction of its length: 0.25 is a quarter of the way
// through. Two equal readings some frames apart mean that the clip is held.
float ClipTime(const Testing::BeastTurnsBuilder& b) {
    return b.animator->GetCurrentAnimatorStateInfo(0).normalizedTime();
}

// A beast with one vital core and one attack, set up and ready to plan. Tests that need another
// builder or other tiles start from BeastTurnsTest instead.
class TurnTest : public BeastTurnsTest {
protected:
    void SetUp() override {
        BeastTurnsTest::SetUp();
        BeastTurnsBuilder& built = NewBeast();
        // The builder is owned by the fixture's list through a unique_ptr, so this pointer stays
        // good if the list grows and ends when TearDown clears it.
        b = &built;
        Ref<DM::BeastCore> heart = b->AddTile<DM::BeastCore>(b->Bone("Spine"), "Heart");
        // A beast without vitals never counts as alive, so the heart is made one before Setup.
        b->beast->vitals = {heart->GetComponent<DM::TileData>()};
        claw = b->AddAttack(BeastTurnsBuilder::kAttack);
        b->Setup();
        beast = b->beast;
    }

    // Plans and sets up one turn, to the frozen pose.
    void SetUpTurn() {
        // Planning needs no frames here, so the task must be complete as soon as the call returns.
        // A failed ASSERT leaves only this helper and the calling test runs on.
        Engine::Task<> plan = beast->PlanTurn();
        ASSERT_TRUE(plan.IsCompleted());
        Engine::Task<> setup = beast->PlaySetupAnimation();
        Finish(setup);
        ASSERT_TRUE(setup.IsCompleted());
    }

    BeastTurnsBuilder* b = nullptr;
    Ref<Beast> beast;
    Ref<Testing::AttackDouble> claw;
};

// Follows one turn from plan to resolve. The setup hides the attack, plays to its event, freezes
// the clip and shows the attack again; the resolve lets the same clip run on from the held pose to
// its own event.
TEST_F(TurnTest, TheSetupFreezesOnItsEventAndTheResolvePlaysOnToItsOwn) {
    Testing::LogCapture log;
    Engine::Task<> plan = beast->PlanTurn();
    EXPECT_TRUE(plan.IsCompleted());
    EXPECT_EQ(b->brain->plan(), Engine::String(BeastTurnsBuilder::kPlan));

    // Shown by hand first, so that the check below proves the setup hides it.
    claw->Show();
    Engine::Task<> setup = beast->PlaySetupAnimation();
    EXPECT_EQ(beast->state(), BeastTurnState::SettingUp);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Setup);
    EXPECT_FALSE(claw->isShown());
    Finish(setup);
    ASSERT_TRUE(setup.IsCompleted());
    EXPECT_EQ(beast->state(), BeastTurnState::Ready);
    EXPECT_TRUE(claw->isShown());
    // This beast has no speed float, so the freeze sets the animator's own speed to 0 and keeps
    // the old 1 for the resolve to restore.
    EXPECT_EQ(b->animator->speed(), 0.0f);
    EXPECT_EQ(beast->pausedAnimationSpeed, 1.0f);
    const float held = ClipTime(*b);
    EXPECT_NEAR(held, 0.2501f, 0.02f);

    // Held: the event does not fire again and the clip does not move.
    Step(60);
    // Compared exactly, without a tolerance: even one frame of movement in the 60 must fail.
    EXPECT_EQ(ClipTime(*b), held);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);

    Engine::Task<> resolve = beast->PlayResolveAnimation();
    EXPECT_EQ(beast->state(), BeastTurnState::Resolving);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Resolve);
    Finish(resolve);
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(claw->strikes, 1);
    // A finished resolve does not change the state. It stays Resolving until EndTurn.
    EXPECT_EQ(beast->state(), BeastTurnState::Resolving);
    EXPECT_NEAR(ClipTime(*b), 0.75f, 0.03f);
    // The list has grown since PlanTurn, so it checks the order across both phases: the Pre and
    // Post calls enclose the brain's own setup and resolve.
    EXPECT_EQ(b->brain->calls, (std::vector<std::string>{"PlanTurn", "OnPreSetup", "SetupTurn", "OnPostSetup",
                                                         "OnPreResolve", "ResolveTurn", "OnPostResolve"}));
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Counts frames from the one in which the freeze shows. After one more frame the animation is
// still Setup, after two it is None, and after three the task is complete. Code that reads
// currentAnimation or awaits the phase depends on these gaps.
TEST_F(TurnTest, APhaseSeesTheFreezeAfterItsTwoFrameWait) {
    Engine::Task<> plan = beast->PlanTurn();
    Engine::Task<> setup = beast->PlaySetupAnimation();
    // The event fires in the animator step of some frame; the pause shows it.
    StepUntil([&] { return b->animator->speed() == 0.0f; }, 120);
    // StepUntil can also stop at its limit of 120 frames, so the freeze is checked before the
    // frames are counted from it.
    ASSERT_EQ(b->animator->speed(), 0.0f);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Setup);
    Step(1);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Setup);
    EXPECT_FALSE(setup.IsCompleted());
    Step(1);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::None);
    EXPECT_FALSE(setup.IsCompleted());
    Step(1);
    EXPECT_TRUE(setup.IsCompleted());
}

// With the opening plan the setup uses the plan's name as the animator trigger and leaves out
// SetupTurn and the tile movement. The Pre and Post calls still run.
TEST_F(TurnTest, AnOpeningPlanIsSetAsATriggerWithoutTheBrainOrTheTransitioner) {
    Ref<DM::BeastTileTransitioner> transitioner = b->root->AddComponent<DM::BeastTileTransitioner>();
    beast->tileTransitioner = transitioner;
    b->brain->plans.clear();
    // The plan is written straight to the brain, which is why PlanTurn is missing from the calls
    // below.
    b->brain->plan(DM::FightManager::kAdvantageOpeningPlan);

    Engine::Task<> setup = beast->PlaySetupAnimation();
    Finish(setup);
    ASSERT_TRUE(setup.IsCompleted());
    EXPECT_TRUE(b->animator->GetCurrentAnimatorStateInfo(0).IsName(DM::FightManager::kAdvantageOpeningPlan));
    EXPECT_EQ(transitioner->state, DM::TransitionState::Idle);
    EXPECT_EQ(b->brain->calls, (std::vector<std::string>{"OnPreSetup", "OnPostSetup"}));

    // Any other plan goes through the brain and moves the tiles.
    b->brain->plan(BeastTurnsBuilder::kPlan);
    Engine::Task<> second = beast->PlaySetupAnimation();
    // Checked before any frame runs: the transitioner has to start within the PlaySetupAnimation
    // call itself.
    EXPECT_EQ(transitioner->state, DM::TransitionState::Setup);
    Finish(second);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(transitioner->isDone());
    EXPECT_TRUE(b->animator->GetCurrentAnimatorStateInfo(0).IsName(BeastTurnsBuilder::kPlan));
}

// Takes a slowed beast through two rounds. In the first the Slow arrives after the setup, and the
// resolve is skipped. In the second, planning and setup are skipped, and the plan kept from the
// first round strikes.
TEST_F(TurnTest, ASlowedBeastKeepsItsPlanAndSkipsOnlyTheFirstResolve) {
    int planned = 0;
    beast->onPlanTurn->Add(AsyncCallback<>::SyncHandler::Bind(&planned, [&planned] { ++planned; }));
    SetUpTurn();
    ASSERT_EQ(planned, 1);

    std::shared_ptr<Resource> slow = beast->GetConditionBuildup(DM::BeastConditionType::Slow);
    // Adding the full maximum in one go fills the buildup, which is what starts the condition.
    Engine::Task<> gained = beast->AddConditionBuildup(DM::BeastConditionType::Slow, slow->max());
    ASSERT_TRUE(gained.IsCompleted());
    ASSERT_TRUE(beast->isFirstSlowTurn());

    // The turn the Slow came: no resolve, so no strike.
    Engine::Task<> skipped = beast->PlayResolveAnimation();
    // A skipped resolve completes at once, without a frame, and never reaches the claw.
    EXPECT_TRUE(skipped.IsCompleted());
    EXPECT_EQ(claw->strikes, 0);
    Engine::Task<> ended = beast->EndTurn();
    Finish(ended);

    // Next round: no planning, no setup, but the old plan resolves.
    b->brain->plans = {Engine::String("Other")};
    b->brain->calls.clear();
    Engine::Task<> start = beast->StartTurn();
    Engine::Task<> plan = beast->PlanTurn();
    Engine::Task<> setup = beast->PlaySetupAnimation();
    EXPECT_TRUE(setup.IsCompleted());
    // The skipped setup leaves the state where StartTurn put it, not at Ready.
    EXPECT_EQ(beast->state(), BeastTurnState::TurnStarted);
    EXPECT_EQ(b->brain->plan(), Engine::String(BeastTurnsBuilder::kPlan));
    EXPECT_EQ(planned, 1);
    Engine::Task<> resolve = beast->PlayResolveAnimation();
    Finish(resolve);
    ASSERT_TRUE(resolve.IsCompleted());
    EXPECT_EQ(claw->strikes, 1);
    // The calls were cleared before StartTurn, so the absence of PlanTurn and SetupTurn here
    // covers the whole second round.
    EXPECT_EQ(b->brain->calls,
              (std::vector<std::string>{"OnStartTurn", "OnPreResolve", "ResolveTurn", "OnPostResolve"}));
}

TEST_F(TurnTest, AnAttackEventActsOnlyDuringTheResolveAndAMissingAttackDoesNotPause) {
    Testing::LogCapture log;
    Engine::AnimationEvent strike = BeastTurnsBuilder::Event("Signal_TriggerAttack", 0.5f, BeastTurnsBuilder::kAttack);
    // The phase is set by hand and the receiver called directly, so the result depends on
    // currentAnimation alone and not on clip timing.
    beast->currentAnimation = BeastAnimation::Setup;
    beast->Signal_TriggerAttack(strike);
    EXPECT_EQ(claw->strikes, 0);

    beast->currentAnimation = BeastAnimation::Resolve;
    // Running at 1, so that a wrong pause for the missing attack would show as 0.
    b->animator->speed(1.0f);
    Engine::AnimationEvent missing = BeastTurnsBuilder::Event("Signal_TriggerAttack", 0.5f, "Tail");
    beast->Signal_TriggerAttack(missing);
    EXPECT_EQ(b->animator->speed(), 1.0f);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "Tail"), 1);

    // A strike pauses the clip while it runs and plays on after it.
    auto hold = std::make_shared<Engine::TaskCompletionSource<>>();
    // The strike now lasts until hold is completed, which makes the paused stretch visible between
    // the two calls.
    claw->strike = [hold] { return hold->GetTask(); };
    beast->Signal_TriggerAttack(strike);
    EXPECT_EQ(claw->strikes, 1);
    EXPECT_EQ(b->animator->speed(), 0.0f);
    hold->TrySetResult();
    // No frame is stepped after TrySetResult: the rest of the receiver, which restores the speed,
    // runs inside that call.
    EXPECT_EQ(b->animator->speed(), beast->animationSpeed());
}

// The receivers of the waits: each acts for its own animation, ignores the
// others and, arriving while nothing is awaited, warns and still pauses.
struct EndingCase {
    const char* name;
    BeastAnimation own;
    void (Beast::*receiver)();
};

TEST_F(TurnTest, EndingReceiversActForTheirOwnAnimationOnly) {
    const EndingCase cases[] = {
        {"Signal_TurnResolved", BeastAnimation::Resolve, &Beast::Signal_TurnResolved},
        {"Signal_RampageFinished", BeastAnimation::Rampage, &Beast::Signal_RampageFinished},
    };
    // Each receiver is called three times: during a foreign animation, which changes nothing;
    // during its own, which clears currentAnimation and pauses; and with None left by that second
    // call, which warns and pauses.
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so the warning counts start from zero.
        Testing::LogCapture log;
        b->animator->speed(1.0f);
        beast->currentAnimation = BeastAnimation::Setup;
        ((*beast).*c.receiver)();
        EXPECT_EQ(beast->currentAnimation, BeastAnimation::Setup);
        EXPECT_EQ(b->animator->speed(), 1.0f);

        beast->currentAnimation = c.own;
        ((*beast).*c.receiver)();
        EXPECT_EQ(beast->currentAnimation, BeastAnimation::None);
        EXPECT_EQ(b->animator->speed(), 0.0f);
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);

        // Set back to 1, since the second call left it at 0 and another pause could not be seen.
        b->animator->speed(1.0f);
        ((*beast).*c.receiver)();
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
        EXPECT_EQ(b->animator->speed(), 0.0f);
    }
}

TEST_F(TurnTest, ASetupEventNobodyWaitsForWarnsAndStillFreezes) {
    Testing::LogCapture log;
    // The trigger goes straight to the animator, so the clip plays with no phase waiting and its
    // event arrives while currentAnimation is None.
    b->animator->SetTrigger(BeastTurnsBuilder::kPlan);
    StepUntil([&] { return b->animator->speed() == 0.0f; }, 120);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    Step(1);  // the re-seat shows at the next advance
    const float held = ClipTime(*b);
    EXPECT_NEAR(held, 0.2501f, 0.02f);
    Step(10);
    EXPECT_EQ(ClipTime(*b), held);

    // A stunned event during a setup animation is ignored: the clip plays on.
    beast->currentAnimation = BeastAnimation::Setup;
    b->animator->speed(1.0f);
    Engine::AnimationEvent stunned = BeastTurnsBuilder::Event("Signal_StunnedSetup", 0.25f);
    beast->Signal_StunnedSetup(stunned);
    EXPECT_EQ(b->animator->speed(), 1.0f);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Setup);
}

TEST_F(TurnTest, TheRampageEndsOnItsFinishWhenNoCompanionCanInterrupt) {
    // Set beforehand, so that the last check proves the rampage clears it.
    b->animator->SetBool(Beast::kSideParameter, true);
    Engine::Task<> rampage = beast->PlayRampageAnimation();
    EXPECT_EQ(beast->state(), BeastTurnState::Rampaging);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Rampage);
    // The interrupt at a quarter is ignored (no avatar, so no usable companion).
    StepUntil([&] { return ClipTime(*b) > 0.3f && b->animator->GetCurrentAnimatorStateInfo(0).IsName(Beast::kRampageTrigger); }, 120);
    EXPECT_EQ(beast->currentAnimation, BeastAnimation::Rampage);
    Finish(rampage);
    ASSERT_TRUE(rampage.IsCompleted());
    EXPECT_EQ(beast->state(), BeastTurnState::Ready);
    EXPECT_NEAR(ClipTime(*b), 0.5f, 0.03f);
    EXPECT_FALSE(b->animator->GetBool(Beast::kSideParameter));
}

TEST_F(TurnTest, CustomEventsReachTheBrainAndOnlyRuntimeFaultsAreCaught) {
    Testing::LogCapture log;
    beast->Signal_CustomEvent("Roar");
    EXPECT_EQ(b->brain->calls, std::vector<std::string>{"OnCustomEvent:Roar"});

    // The unreachable co_return makes each function a coroutine, so the exception ends up in the
    // returned task instead of leaving the call directly.
    struct Thrower {
        static Engine::Task<> Runtime(Engine::String) {
            throw Engine::InvalidOperationException("runtime fault");
            co_return;
        }
        static Engine::Task<> Other(Engine::String) {
            throw std::logic_error("other fault");
            co_return;
        }
    };
    using Handler = AsyncCallback<Engine::String>::AsyncHandler;
    beast->onCustomEvent->Add(Handler(&Thrower::Runtime));
    beast->Signal_CustomEvent("Snarl");
    // The engine's exception is caught by the receiver and logged as an error. The
    // std::logic_error below is not, and reaches the log as an exception.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "runtime fault"), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);

    // A newly made handler for the same function is enough to remove the first one, because the
    // two compare equal.
    beast->onCustomEvent->Remove(Handler(&Thrower::Runtime));
    beast->onCustomEvent->Add(Handler(&Thrower::Other));
    beast->Signal_CustomEvent("Snarl");
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("other fault"));
}

TEST_F(TurnTest, SoundsMatchTheirNameIgnoringCaseFirstInListOrder) {
    Testing::LogCapture log;
    auto entry = [](const char* name, const char* id) {
        auto e = std::make_shared<DM::SoundEvent>();
        e->name = name;
        e->eventId = id;
        return e;
    };
    // Both names match "rOaR" when case is ignored, so only the list order decides that roar-a
    // plays.
    beast->soundEvents = {entry("Roar", "event:/roar-a"), entry("ROAR", "event:/roar-b")};
    beast->Signal_PlaySound("rOaR");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"event:/roar-a"});

    beast->PlaySoundEvent("Hiss");
    // Sounds covers the whole test, so 1 is still the roar: the unknown name logged an error and
    // played nothing.
    EXPECT_EQ(Sounds().size(), 1u);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "Hiss"), 1);
    // No shake of this name is set up, which gives an error in the log just as for a sound.
    beast->Signal_PlayShake("Stomp");
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "Stomp"), 1);
}

TEST_F(TurnTest, ThePrimarySpeedIsTheAnimatorsWithoutTheFloatAndAPauseSavesOnce) {
    EXPECT_FALSE(beast->hasSpeedParameter);
    beast->SetPrimaryAnimationSpeed(1.5f);
    EXPECT_EQ(b->animator->speed(), 1.5f);
    beast->PausePrimaryAnimation();
    // The second pause finds the speed already at 0 and must not save it. Otherwise the resume
    // would bring back 0 instead of 1.5 and the clip would stay frozen.
    beast->PausePrimaryAnimation();
    EXPECT_EQ(beast->GetPrimaryAnimationSpeed(), 0.0f);
    EXPECT_EQ(beast->pausedAnimationSpeed, 1.5f);
    beast->ResumePrimaryAnimation();
    EXPECT_EQ(beast->GetPrimaryAnimationSpeed(), 1.5f);
    beast->SetPrimaryAnimationSpeed(2.0f);
    beast->ResumePrimaryAnimation();  // not paused: nothing
    EXPECT_EQ(beast->GetPrimaryAnimationSpeed(), 2.0f);
}

// Built on the plain fixture, because the builder must be told about the speed parameter when it
// is made. The animator's own speed stays at 1 throughout and only the float changes.
TEST_F(BeastTurnsTest, WithTheSpeedFloatThePrimarySpeedIsThatFloat) {
    BeastTurnsBuilder& b = NewBeast(/*speedParameter*/ true);
    b.AddTile<DM::BeastCore>(b.Bone("Spine"), "Heart");
    b.Setup();
    Ref<Beast> beast = b.beast;
    ASSERT_TRUE(beast->hasSpeedParameter);
    beast->SetPrimaryAnimationSpeed(0.5f);
    EXPECT_EQ(b.animator->GetFloat(Beast::kSpeedParameter), 0.5f);
    EXPECT_EQ(b.animator->speed(), 1.0f);

    // The freeze stops the float, and the clip with it.
    Engine::Task<> plan = beast->PlanTurn();
    Engine::Task<> setup = beast->PlaySetupAnimation();
    Finish(setup);
    ASSERT_TRUE(setup.IsCompleted());
    // Here the freeze is read from the float. A test of animator speed 0 would miss it.
    EXPECT_EQ(b.animator->GetFloat(Beast::kSpeedParameter), 0.0f);
    EXPECT_EQ(b.animator->speed(), 1.0f);
    const float held = ClipTime(b);
    Step(10);
    EXPECT_EQ(ClipTime(b), held);
}

// Clips find their receivers by text, so renaming a method or changing its parameter compiles but
// breaks the event. The table pins both for each name and needs no scene.
TEST(BeastReceivers, TheClipsReachTheReceiversByTheirExactNamesAndParameters) {
    using Engine::ReceiverArg;
    const struct {
        const char* name;
        ReceiverArg arg;
    } receivers[] = {
        {"Signal_TurnSetUp", ReceiverArg::AnimationEvent},  {"Signal_TurnResolved", ReceiverArg::None},
        {"Signal_StunnedSetup", ReceiverArg::AnimationEvent}, {"Signal_TriggerAttack", ReceiverArg::AnimationEvent},
        {"Signal_RampageInterrupt", ReceiverArg::None},     {"Signal_RampageFinished", ReceiverArg::None},
        {"Signal_CustomEvent", ReceiverArg::String},        {"Signal_PlaySound", ReceiverArg::String},
        {"Signal_PlayShake", ReceiverArg::String},
    };
    for (const auto& r : receivers) {
        SCOPED_TRACE(r.name);
        const Engine::ReceiverInfo* info = Beast::StaticType().FindReceiver(r.name);
        // A missing receiver ends the test here, since the next line reads through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->arg, r.arg);
    }
}

} // namespace
} // namespace BeastTurnTests

namespace BeastTurnTests {
namespace {

// One whole round in the round loop's order, on the real phases: the plan's
// clip sets up, a popped scale regrows, the resolve strikes, the turn ends.
TEST_F(BeastTurnsTest, AWholeRoundRunsThePhasesInTheRoundLoopsOrder) {
    Testing::BeastTurnsBuilder& b = NewBeast();
    Ref<GameObject> bone = b.Bone("Spine");
    Ref<DM::BeastCore> heart = b.AddTile<DM::BeastCore>(bone, "Heart");
    Ref<DM::BeastScale> plate = b.AddTile<DM::BeastScale>(bone, "Plate");
    b.Link(heart, plate);
    b.beast->vitals = {heart->GetComponent<DM::TileData>()};
    Ref<Testing::AttackDouble> claw = b.AddAttack(BeastTurnsBuilder::kAttack);
    b.Setup(5, 3, 2, 1);
    Ref<Beast> beast = b.beast;
    // The scale has to be fully popped before the round starts, or RegrowParts would have nothing
    // to bring back.
    Engine::Task<> popped = plate->entity()->Die({}, false, false, true, nullptr);
    Finish(popped);
    manager->fullTurnCount(1);

    std::vector<BeastTurnState> states;
    // Each argument starts its phase only when the line is reached, and phase runs it to the end,
    // so no two overlap. A failed ASSERT leaves only the lambda; the state is then not recorded
    // and the comparison below fails too.
    auto phase = [&](Engine::Task<> task) {
        Finish(task);
        ASSERT_TRUE(task.IsCompleted());
        ASSERT_FALSE(task.IsFaulted());
        states.push_back(beast->state());
    };
    phase(beast->StartTurn());
    phase(beast->PlanTurn());
    phase(beast->PlaySetupAnimation());
    phase(beast->RegrowParts());
    phase(beast->PlayResolveAnimation());
    phase(beast->EndTurn());
    // Two phases leave the state alone: PlanTurn keeps TurnStarted and RegrowParts keeps Ready.
    EXPECT_EQ(states, (std::vector<BeastTurnState>{BeastTurnState::TurnStarted, BeastTurnState::TurnStarted,
                                                    BeastTurnState::Ready, BeastTurnState::Ready,
                                                    BeastTurnState::Resolving, BeastTurnState::TurnEnded}));
    EXPECT_TRUE(plate->entity()->isAlive());
    EXPECT_EQ(claw->strikes, 1);
    // The setup showed the claw, and neither the resolve nor the end of the turn hides it.
    EXPECT_TRUE(claw->isShown());
}

} // namespace
} // namespace BeastTurnTests
