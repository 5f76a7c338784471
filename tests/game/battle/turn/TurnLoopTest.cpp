// The player's turn driven by input between frames: choosing by hotkey,
// aiming with the stick, firing with the use button, cancelling, ending the
// turn by hand, and a hotkey pressed while the choice event is running.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/SwordViewController.h"
#include "TurnFixture.h"

namespace TurnTests {
namespace {

using DM::SwordViewController;
using Choice = DM::WeaponViewController::ChoiceEvent;

// Each test starts ResolveTurn without waiting for it, then alternates queued input with Step, so
// the turn advances frame by frame between the checks. Build must come first: it equips a sword
// with Slash on button 1 and Guard on button 2 and starts counting choice events. CountingSword
// counts the calls to EndTurn, which can come from the player and from the turn loop. The avatar
// starts a turn with two actions, so a test that fires only once usually has to end the turn
// itself before the task can complete.
class TurnLoopTest : public TurnTest {
protected:
    // A sword controller with two abilities (Slash and Guard) whose costs
    // are given, counting its choice events and its turn ends.
    void Build(int32_t slashCost = 0, int32_t guardCost = 0,
               AbilityMovementType guardMovement = AbilityMovementType::Player) {
        controller = Controller<CountingSword>([](CountingSword& sword, const Ref<GameObject>& hud) {
            sword.actionsDisplay = ViewOn<ResourceViewDouble>("Actions", hud);
        });
        // The order fixes the indices: Slash is Ability(0) on hotkey 1 and Guard is Ability(1) on
        // hotkey 2. Buttons 3 and 4 stay without an ability.
        Equip(controller, {AbilityAsset<DM::SwordShieldAbility>({"Slash", slashCost}),
                           AbilityAsset<DM::SwordShieldAbility>({"Guard", guardCost, guardMovement})});
        // Added after equipping and before any turn starts, so the first choice event is counted
        // too.
        controller->onBeginChoosingAction->Add(Choice::SyncHandler::Bind(this, [this] { ++choices; }));
    }

    Ref<PlayerAbility> Ability(int32_t index) const { return controller->playerAbilities()[index]; }
    int32_t Shots() const { return OwnProjectile(avatar)->shots; }

    class CountingSword : public SwordViewController {
    public:
        int32_t endTurns = 0;
        Task<> EndTurn() override {
            // Counts on entry, before the base class runs, so a test can read the call at once
            // even though the base's task takes frames to finish.
            ++endTurns;
            return SwordViewController::EndTurn();
        }
    };

    Ref<CountingSword> controller;
    int32_t choices = 0;
};

TEST_F(TurnLoopTest, AScriptedTurnSelectsAimsAndFiresUntilNothingIsAffordable) {
    Build();
    std::vector<std::string> trace;
    avatar->onAbilityStart->Add(Avatar::AbilityEvent::SyncHandler::Bind(&trace, [&](Ref<PlayerAbility>) {
        trace.push_back("start, actions " + std::to_string(avatar->actions()->amount()));
    }));
    // Replaces the double's shot with one that records the moment and finishes at once, so the
    // trace shows whether the action was paid before or after the shot.
    OwnProjectile(avatar)->shootBehaviour = [&](Testing::ProjectileDouble&) {
        trace.push_back("shoot, actions " + std::to_string(avatar->actions()->amount()));
        return Engine::CompletedTask();
    };
    avatar->onAbilityEnd->Add(
        Avatar::AbilityEvent::SyncHandler::Bind(&choices, [&](Ref<PlayerAbility>) { trace.push_back("end"); }));

    Task<> turn = controller->ResolveTurn();
    Step();
    EXPECT_EQ(choices, 1) << "the choice event comes before the first choice";
    EXPECT_TRUE(controller->canvasGroup->interactable());

    // Tap only queues the key; the following Step is the frame that sees it.
    Tap("<Keyboard>/1");
    Step();
    ASSERT_EQ(controller->selectedAbility, Ability(0));
    EXPECT_TRUE(controller->abilityViews[0]->toggle->isOn());
    Stick(Vector2(0.0f, 1.0f));
    // Several frames pass so that the held stick can turn the aim and preview it.
    Step(3);
    EXPECT_FALSE(OwnProjectile(avatar)->aims.empty());
    EXPECT_GT(controller->aimAngle, 0.0f) << "the stick steers towards +y";
    EXPECT_EQ(Shots(), 0) << "aiming alone fires nothing";

    Fire();
    // The actions drop from 2 to 1 between the start event and the shot, so start handlers still
    // see the unpaid amount.
    EXPECT_EQ(trace, (std::vector<std::string>{"start, actions 2", "shoot, actions 1", "end"}))
        << "started, paid, shot, ended";
    EXPECT_EQ(choices, 2) << "a fired ability brings the next choice event";
    EXPECT_FALSE(controller->isAbilitySelected());

    Tap("<Keyboard>/2");
    Step();
    // The second shot takes the actions from 1 to 0, which is what ends the turn without any
    // end-turn input.
    Fire();
    EXPECT_EQ(Shots(), 2);
    EXPECT_EQ(avatar->actions()->amount(), 0);
    EXPECT_EQ(choices, 2) << "nothing is affordable: no third choice";
    // The flag falls before the task completes, so isInTurn alone doesn't tell that ResolveTurn
    // has finished.
    EXPECT_FALSE(controller->isInTurn);
    EXPECT_FALSE(turn.IsCompleted()) << "the turn ends with a pause";
    Step(15);
    EXPECT_TRUE(turn.IsCompleted());
    turn.Result();
}

TEST_F(TurnLoopTest, TheSelectingPressNeverFiresAndACancelledAimBringsNoChoiceEvent) {
    Build();
    Task<> turn = controller->ResolveTurn();
    Step();

    // Selected and "fired" in one frame: only the selection counts.
    Tap("<Keyboard>/1");
    // Queued together with the hotkey, so both presses arrive in the same frame. The extra frames
    // show that the use press isn't kept for later either.
    Tap("<Gamepad>/buttonSouth");
    Step(3);
    EXPECT_EQ(controller->selectedAbility, Ability(0));
    EXPECT_EQ(Shots(), 0);

    Tap("<Keyboard>/escape");
    Step(2);
    EXPECT_FALSE(controller->isAbilitySelected());
    EXPECT_GT(OwnProjectile(avatar)->stopAimingCalls, 0) << "the cancelled aim withdraws the preview";
    EXPECT_EQ(choices, 1) << "no choice event after a cancelled aim";
    EXPECT_TRUE(controller->isInTurn);

    Tap("<Keyboard>/1");
    Step();
    Fire();
    EXPECT_EQ(Shots(), 1);
    // The count rises only after the shot: the first event covered both the cancelled aim and the
    // selection that followed it.
    EXPECT_EQ(choices, 2);
    // One action is left after a single shot, so the turn would otherwise wait for another choice.
    Tap("<Keyboard>/enter");
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, EndingTheTurnWhileAimingStopsTheAimAndEndsTwice) {
    Build();
    Task<> turn = controller->ResolveTurn();
    Step();
    Tap("<Keyboard>/2");
    Step(2);
    ASSERT_EQ(controller->selectedAbility, Ability(1));

    controller->endTurnButton->isOn(true);
    // No frame has passed since the click, so the button calls EndTurn directly. The aim is still
    // open and closes on the next frame.
    EXPECT_EQ(controller->endTurns, 1);
    EXPECT_FALSE(controller->isInTurn);
    Step();
    EXPECT_FALSE(controller->isAbilitySelected()) << "the aim noticed the cancellation and deselected";
    EXPECT_EQ(controller->endTurns, 2) << "the loop's own end runs after the manual one";
    EXPECT_EQ(Shots(), 0);
    EXPECT_EQ(avatar->actions()->amount(), 0) << "the sword's turn end takes the actions";
    Step(15);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, WithNothingAffordableTheTurnEndsWithoutAChoice) {
    // A cost of 5 is more charge than the avatar has, so neither ability can be chosen although
    // its actions are unspent.
    Build(5, 5);
    Task<> turn = controller->ResolveTurn();
    // Queued before any frame is stepped, so the hotkey arrives while the turn is already on its
    // way out.
    Tap("<Keyboard>/1");
    Step(16);
    EXPECT_EQ(choices, 0);
    EXPECT_FALSE(controller->isAbilitySelected()) << "an unaffordable ability is never selected";
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, AManualEndIsAwaitedWhenRequired) {
    Build(5, 5);
    controller->requireManualEndTurn(true);
    Task<> turn = controller->ResolveTurn();
    // The same setup without the manual flag is over after 16 frames, so 30 frames show that the
    // turn really waits.
    Step(30);
    EXPECT_FALSE(turn.IsCompleted());
    EXPECT_EQ(controller->endTurns, 0);
    Tap("<Keyboard>/enter");
    Step(16);
    EXPECT_TRUE(turn.IsCompleted());
    // One call comes from the key and one from the loop's own end, as when a turn is ended during
    // an aim.
    EXPECT_EQ(controller->endTurns, 2);
}

TEST_F(TurnLoopTest, AHotkeyDuringTheChoiceEventIsCarriedIntoTheChoice) {
    Build();
    Engine::TaskCompletionSource<> gate;
    // The event waits for the task this handler returns, so the turn is held inside the choice
    // event until the gate is opened.
    controller->onBeginChoosingAction->Add(
        Choice::AsyncHandler::Bind(&gate, [&gate]() -> Task<> { return gate.GetTask(); }));
    Task<> turn = controller->ResolveTurn();
    Step();
    Tap("<Keyboard>/2");
    Step();
    EXPECT_EQ(controller->selectedAbility, Ability(1)) << "hotkeys work while the choice event runs";

    // Opening the gate lets the turn go on within this call; the selection is checked again before
    // another frame is stepped.
    gate.SetResult();
    EXPECT_EQ(controller->selectedAbility, Ability(1)) << "deselected and selected again by the choice";
    Step();
    Fire();
    EXPECT_EQ(Shots(), 1);
    // Only one action is gone, from 2 to 1, so selecting the ability twice didn't charge it twice.
    EXPECT_EQ(avatar->actions()->amount(), 1);
    controller->endTurnButton->isOn(true);
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, HotkeysOfEmptyButtonsChangeNothingAndTheSelectedOnesHotkeyDeselects) {
    Build();
    Task<> turn = controller->ResolveTurn();
    Step();
    Tap("<Keyboard>/1");
    Step();
    Tap("<Keyboard>/3");
    Step();
    EXPECT_EQ(controller->selectedAbility, Ability(0)) << "button 3 shows no ability";
    EXPECT_FALSE(controller->abilityViews[2]->gameObject()->activeSelf());
    // The selected ability's own hotkey acts as a cancel: it deselects and, like escape, brings no
    // new choice event.
    Tap("<Keyboard>/1");
    Step(2);
    EXPECT_FALSE(controller->isAbilitySelected());
    EXPECT_EQ(choices, 1);
    Tap("<Keyboard>/enter");
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, AnAbilityThatMovesNothingFiresOnSelection) {
    // Only Guard gets the None movement, so it has nothing to aim, while Slash still needs a use
    // press.
    Build(0, 0, AbilityMovementType::None);
    Task<> turn = controller->ResolveTurn();
    Step();
    Tap("<Keyboard>/2");
    Step(2);
    EXPECT_EQ(avatar->actions()->amount(), 1) << "fired without a use press";
    EXPECT_FALSE(controller->isAbilitySelected());
    // Firing on selection counts as a normal shot, so the second choice event follows it.
    EXPECT_EQ(choices, 2);
    Tap("<Keyboard>/enter");
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, AButtonTurnedOnRightAfterItsDeselectionDoesNotReselect) {
    Build();
    Task<> turn = controller->ResolveTurn();
    Step();
    Ref<DM::PlayerAbilityView> slash = controller->abilityViews[0];
    slash->toggle->isOn(true);
    Step();
    ASSERT_EQ(controller->selectedAbility, Ability(0));

    Tap("<Keyboard>/escape");
    Step();
    ASSERT_FALSE(controller->isAbilitySelected());
    // One frame after the deselection, well inside the four-frame window in which the button
    // refuses to select.
    slash->toggle->isOn(true);
    Step();
    EXPECT_FALSE(controller->isAbilitySelected()) << "within four frames of its own deselection";
    EXPECT_FALSE(slash->toggle->isOn()) << "the button is switched back off";

    // Five more frames carry the button past that window, so the same click is accepted again.
    Step(5);
    slash->toggle->isOn(true);
    Step();
    EXPECT_EQ(controller->selectedAbility, Ability(0)) << "later it selects again";
    controller->endTurnButton->isOn(true);
    Step(20);
    EXPECT_TRUE(turn.IsCompleted());
}

TEST_F(TurnLoopTest, TheBeastsDeathEndsTheTurnWithoutAnotherChoice) {
    Build();
    // The death is started but not awaited, so the shot finishes at once and the turn meets a dead
    // beast right after it.
    OwnProjectile(avatar)->shootBehaviour = [this](Testing::ProjectileDouble&) -> Task<> {
        // The beast's own death sequence runs on; the shot itself is over.
        Engine::Discard(core->GetComponent<DM::Entity>()->Die(nullptr, true, false, false, nullptr));
        return Engine::CompletedTask();
    };
    Task<> turn = controller->ResolveTurn();
    Step();
    Tap("<Keyboard>/1");
    Step();
    Fire();
    EXPECT_FALSE(fight->beast()->isAlive());
    // One action is still left after the shot, so it is the beast's death and not the cost that
    // stops a second choice.
    EXPECT_EQ(choices, 1);
    Step(15);
    EXPECT_TRUE(turn.IsCompleted());
    // The remaining action is taken by the sword's turn end, not by another shot.
    EXPECT_EQ(avatar->actions()->amount(), 0);
}

} // namespace
} // namespace TurnTests
