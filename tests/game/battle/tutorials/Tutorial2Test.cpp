// The second tutorial fight driven through a real fight: the opening, the
// special ability's prompts and their poll, the rampage counter held full and
// then pushed below zero, the two one-shot sequences of the last phase, a
// weapon with too few abilities, and the conversations played one at a time.
#include <algorithm>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/async/Task.h"
#include "support/LogCapture.h"

namespace TutorialTests {
namespace {

class Tutorial2Test : public TutorialTest {
protected:
    void Begin(int aggro = 3) {
        Step();
        tutorial = StartTutorial(Tutorial2Prefab(), aggro);
        ASSERT_TRUE(tutorial);
        ASSERT_TRUE(started.IsCompleted());
        started.Result();
    }
    // Through the opening to the first player turn (phase 2).
    void DriveToPhase2() {
        Begin();
        ASSERT_TRUE(StepToPhase(tutorial, 2)) << "in phase " << PhaseOf(tutorial);
        Step();
    }
    // Ends turns until one began with the special affordable, and that one.
    void DriveToPhase3() {
        DriveToPhase2();
        Engine::FireAndForget(fight->avatar()->charge()->SetAmount(kSpecialCost));
        EndTurn();
        const int turns = sword->turns;
        StepUntil([&] { return sword->turns > turns; }, 3000);
        ASSERT_TRUE(tutorial->phase2->isSpecialReady);
        EndTurn();
        ASSERT_TRUE(StepToPhase(tutorial, 3, 600));
    }
    void NextTurn() {
        const int turns = sword->turns;
        EndTurn();
        StepUntil([&] { return sword->turns > turns; }, 3000);
    }

    Ref<DM::BattleTutorial2Controller> tutorial;
};

TEST_F(Tutorial2Test, TheOpeningHidesLessAndOnlyVitalCoresDropMotes) {
    Begin();
    EXPECT_EQ(PhaseOf(tutorial), 1);
    Ref<DM::BeastStatsView> panel = screen->beastView;
    ExpectShown({{"beast panel", panel.get(), true},
                 {"level", panel->levelView.get(), false},
                 {"aggro", panel->aggroView.get(), false},
                 {"strength", panel->strengthView.get(), true},
                 {"defense", panel->defenseView.get(), true},
                 {"name", panel->nameField.get(), true},
                 {"rampage counter", screen->fleeView.get(), false},
                 {"conditions", screen->beastConditionViewParent.get(), false},
                 {"statuses", screen->statusEffectListView.get(), false},
                 {"block", screen->blockDisplay.get(), true},
                 {"charge", screen->chargeDisplay.get(), true},
                 {"ability row", sword->abilityViews[0]->transform()->parent(), true},
                 {"end turn", sword->endTurnButton.get(), true},
                 {"consumables", sword->consumablesView.get(), false}});
    EXPECT_FALSE(sword->input->Battle().AbilityHotkey2()->enabled());
    EXPECT_FALSE(SpareCore()->GetComponent<DM::MoteDropper>()->canDropMotes());
    EXPECT_TRUE(CoreNamed("Heart")->GetComponent<DM::MoteDropper>()->canDropMotes());
    EXPECT_EQ(fight->beast()->transform()->position().x, 2000.0f);
    ASSERT_TRUE(StepToPhase(tutorial, 2));
    EXPECT_EQ(fight->beast()->transform()->position(), Vector3::zero());
}

// Phase 2 begins inside the turn start, so it covers that turn itself; the
// prompt steps aside while an ability is selected or a group has the focus.
TEST_F(Tutorial2Test, TheSpecialPromptsFollowTheChargeAndStepAside) {
    DriveToPhase2();
    Ref<DM::TutorialPrompt> charge = tutorial->phase2->chargePrompt;
    Ref<DM::TutorialPrompt> special = tutorial->phase2->specialPrompt;
    EXPECT_EQ(tutorial->phase2->currentPrompt, charge) << "chosen in the turn the phase began in";
    Seconds(0.3f);
    EXPECT_EQ(Alpha(charge), 1.0f);

    sword->selectedAbility = sword->playerAbilities()[0];
    Seconds(0.3f);
    EXPECT_TRUE(tutorial->phase2->isPromptHidden);
    EXPECT_EQ(Alpha(charge), 0.0f);
    sword->selectedAbility = nullptr;
    Seconds(0.3f);
    EXPECT_FALSE(tutorial->phase2->isPromptHidden);
    EXPECT_EQ(Alpha(charge), 1.0f);

    Raise(fight->avatar()->onAbilityStart);
    Seconds(0.3f);
    EXPECT_FALSE(tutorial->phase2->currentPrompt);
    EXPECT_EQ(Alpha(charge), 0.0f);
    sword->selectedAbility = sword->playerAbilities()[0];
    Seconds(0.3f);
    EXPECT_EQ(Alpha(charge), 0.0f) << "no prompt until the next turn";
    sword->selectedAbility = nullptr;

    // A turn that began short of the cost does not move on.
    NextTurn();
    EXPECT_EQ(PhaseOf(tutorial), 2);
    // Exactly the cost is enough.
    Engine::FireAndForget(fight->avatar()->charge()->SetAmount(kSpecialCost));
    NextTurn();
    EXPECT_EQ(tutorial->phase2->currentPrompt, special);
    EXPECT_TRUE(tutorial->phase2->isSpecialReady);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(special), 1.0f);
    EXPECT_EQ(PhaseOf(tutorial), 2);
    EndTurn();
    ASSERT_TRUE(StepToPhase(tutorial, 3, 600));
    EXPECT_FALSE(tutorial->phase2->isPolling);
}

// Held at the beast's aggro in phases 1 and 2, running down in phase 3; a
// push below zero refills it behind a black screen, talking the first time.
TEST_F(Tutorial2Test, TheRampageCounterIsHeldThenRunsDownAndRefillsBelowZero) {
    DriveToPhase2();
    std::shared_ptr<DM::Resource> flee = fight->flee();
    Engine::FireAndForget(flee->Lose(2));
    Step();
    EXPECT_EQ(flee->amount(), 3) << "phase 2 holds the counter";

    Engine::FireAndForget(fight->avatar()->charge()->SetAmount(kSpecialCost));
    NextTurn();
    EndTurn();
    ASSERT_TRUE(StepToPhase(tutorial, 3, 600));
    // The next turn start holds the round in the counter's conversation.
    StepUntil([&] { return Talking() > 0; }, 3000);
    ASSERT_EQ(Played(), std::vector<std::string>{"test/conversations/counter"});
    const int32_t before = flee->amount();
    Engine::FireAndForget(flee->Lose(1));
    Step();
    EXPECT_EQ(flee->amount(), before - 1) << "phase 3 lets it run down";

    Engine::FireAndForget(flee->SetAmount(0));
    Step();
    Ref<Engine::CanvasGroup> black = tutorial->fadeToBlack;
    for (int push = 0; push < 2; ++push) {
        SCOPED_TRACE(push);
        const std::size_t talks = Played().size();
        Task<bool> pushing = flee->Lose(1);
        Seconds(0.5f);
        EXPECT_GT(black->alpha(), 0.0f);
        EXPECT_FALSE(pushing.IsCompleted());
        Seconds(0.6f);
        EXPECT_EQ(flee->amount(), 3) << "refilled to the beast's aggro";
        Seconds(1.5f);
        EXPECT_EQ(black->alpha(), 0.0f);
        if (push == 0) {
            EXPECT_EQ(Played().size(), talks) << "waits for the running conversation";
            Testing::DialogueOverlayDouble::Finish();
            Step(3);
            ASSERT_EQ(Played().size(), talks + 1);
            EXPECT_EQ(Played().back(), "test/conversations/rampage");
            EXPECT_FALSE(pushing.IsCompleted()) << "the rampage step waits for the conversation";
            Testing::DialogueOverlayDouble::Finish();
        }
        Step(3);
        EXPECT_EQ(Played().size(), talks + (push == 0 ? 1u : 0u)) << "the conversation plays only the first time";
        EXPECT_TRUE(pushing.IsCompleted());
        EXPECT_TRUE(tutorial->hasPlayedRampageDialogue);
        Engine::FireAndForget(flee->SetAmount(0));
        Step();
    }
    EXPECT_EQ(fight->endCondition(), EndCondition::None);
}

// The turn-start and core-death sequences of phase 3 run once each, do not
// wait for each other, and lock the buttons while they run.
TEST_F(Tutorial2Test, TheLastPhaseTeachesTheCounterAndAggro) {
    DriveToPhase3();
    // The next turn start: the counter's conversation.
    StepUntil([&] { return Talking() > 0; }, 3000);
    ASSERT_EQ(Played(), std::vector<std::string>{"test/conversations/counter"});
    for (const auto& view : sword->abilityViews) EXPECT_FALSE(view->toggle->interactable());
    EXPECT_FALSE(sword->endTurnButton->interactable());

    // A core dies meanwhile: its conversation waits for the running one.
    Task<> dying = Kill(SpareCore());
    Seconds(3.0f);
    EXPECT_EQ(Played().size(), 1u) << "one conversation at a time";
    EXPECT_FALSE(Shown(screen->fleeView.get()));
    Testing::DialogueOverlayDouble::Finish();
    Step(2);

    // The counter slides in from the right while fading in.
    Ref<DM::ResourceView> counter = screen->fleeView;
    EXPECT_TRUE(Shown(counter.get()));
    Ref<Engine::RectTransform> rect = counter->GetComponent<Engine::RectTransform>();
    EXPECT_GT(rect->anchoredPosition().x, 0.0f);
    StepUntil([&] { return Played().size() == 2u; }, 10);
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_EQ(Played().back(), "test/conversations/core");
    Seconds(1.1f);
    EXPECT_EQ(rect->anchoredPosition().x, 0.0f);
    EXPECT_EQ(counter->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(Alpha(tutorial->phase3->counterPrompt), 1.0f);

    // A tooltip already open when the wait began counts from 0.
    counter->GetComponent<DM::ShowTooltipWhenSelected>()->onHide.Invoke();
    Step(2);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(tutorial->phase3->counterPrompt), 0.0f);

    // The core's sequence: a pause, the aggro row, its tooltip, a last conversation.
    Testing::DialogueOverlayDouble::Finish();
    Ref<DM::ResourceView> aggro = screen->beastView->aggroView;
    StepUntil([&] { return Shown(aggro.get()); }, 120);
    ASSERT_TRUE(Shown(aggro.get()));
    StepUntil([&] { return Alpha(tutorial->phase3->aggroPrompt) == 1.0f; }, 120);
    EXPECT_EQ(Alpha(tutorial->phase3->aggroPrompt), 1.0f);
    ReadTooltip(aggro, 0.5f);
    EXPECT_EQ(Played().size(), 2u) << "half a second is not enough";
    ReadTooltip(aggro, 1.1f);
    Step(2);
    ASSERT_EQ(Played().size(), 3u);
    EXPECT_EQ(Played().back(), "test/conversations/aggro");
    EXPECT_FALSE(dying.IsCompleted()) << "the core's death waits for its sequence";
    Testing::DialogueOverlayDouble::Finish();
    StepUntil([&] { return dying.IsCompleted(); }, 600);
    EXPECT_TRUE(dying.IsCompleted());
    EXPECT_TRUE(sword->endTurnButton->interactable());

    // Neither sequence runs again.
    NextTurn();
    Engine::FireAndForget(Kill(CoreNamed("Heart")));
    PlayToResults();
    const std::vector<std::string> played = Played();
    for (const char* once : {"test/conversations/counter", "test/conversations/core", "test/conversations/aggro"})
        EXPECT_EQ(std::count(played.begin(), played.end(), std::string(once)), 1) << once;
    EXPECT_EQ(final.end, EndCondition::BeastDefeated);
}

// The special is the weapon's second ability; with one the turn-start step
// fails clearly and the tutorial stays in phase 2.
TEST_F(Tutorial2Test, AWeaponWithOneAbilityFailsClearly) {
    Testing::LogCapture log;
    sword->equipment.Clear();
    std::shared_ptr<WeaponDouble> single = Engine::ScriptableObject::CreateInstance<WeaponDouble>();
    single->abilities = {AbilityAsset("Lone", 0)};
    dataAssets.push_back(single);
    sword->SetEquipment({Ref<DM::Weapon>(single)});
    Begin();
    ASSERT_TRUE(StepToPhase(tutorial, 2));
    Step(2);
    EXPECT_TRUE(log.Contains("at least two abilities")) << Dump(log);
    EXPECT_EQ(PhaseOf(tutorial), 2);
}

// A failed conversation still removes its overlay and releases the group, the
// failure reaches the caller, and the next conversation plays.
TEST_F(Tutorial2Test, ConversationsRunOneAtATimeAndAFailureCleansUp) {
    Testing::LogCapture log;
    Begin();
    Task<> first = tutorial->ShowConvo(Conversation("test/conversations/one"));
    Task<> second = tutorial->ShowConvo(Conversation("test/conversations/two"));
    Step(3);
    EXPECT_EQ(Played(), std::vector<std::string>{"test/conversations/one"});
    EXPECT_TRUE(tutorial->isShowingConvo());
    Testing::DialogueOverlayDouble::Fail();
    Step(3);
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.IsFaulted());
    EXPECT_EQ(Played().size(), 2u);
    Testing::DialogueOverlayDouble::Finish();
    Step(3);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(tutorial->isShowingConvo());
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Testing::DialogueOverlayDouble>().size(), 0u);
    EXPECT_EQ(Engine::AssetDatabase::HoldCount(kOverlay), 0);
}

} // namespace
} // namespace TutorialTests
