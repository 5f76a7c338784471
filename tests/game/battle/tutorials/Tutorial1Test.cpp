// The first tutorial fight driven through a real fight: each phase's entry
// and exit on scripted events (ability ready, unready and ended, turn start
// and end, regrowth, core death, tooltips shown and hidden, conversations
// ending, clicks on the pointing prompts), the handler order at the fight's
// start, the rampage counter given back, the avatar's revival and the tile
// highlight data.
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/async/Task.h"
#include "game/battle/beast/BeastScale.h"
#include "support/LogCapture.h"

namespace TutorialTests {
namespace {

class Tutorial1Test : public TutorialTest {
protected:
    void Begin() {
        Testing::LogCapture log;
        Step();
        tutorial = StartTutorial(Tutorial1Prefab());
        ASSERT_TRUE(tutorial) << Dump(log);
        ASSERT_TRUE(started.IsCompleted());
        started.Result();
    }

    // Phase 1 to 3: through the opening and the reveal.
    void DriveToPhase3() {
        Begin();
        ASSERT_TRUE(StepToPhase(tutorial, 3)) << "in phase " << PhaseOf(tutorial);
    }
    // Phase 3 to 5: one fired ability and both pointing prompts.
    void DriveToPhase5() {
        DriveToPhase3();
        Raise(fight->avatar()->onAbilityEnd);
        ASSERT_EQ(PhaseOf(tutorial), 4);
        for (const auto& prompt : {tutorial->phase4->firstPointPrompt, tutorial->phase4->secondPointPrompt}) {
            StepUntil([&] { return prompt->input->UI().enabled(); }, 200);
            Harness::PressAndRelease("<Mouse>/leftButton");
            Step(2);
        }
        ASSERT_EQ(PhaseOf(tutorial), 5);
    }
    // Phase 5 to 7: a spent turn ended by hand, a regrowth of a popped scale
    // and the defense tooltip read.
    void DriveToPhase7() {
        DriveToPhase5();
        SpendTheTurn();
        PopScale();
        EndTurn();
        ASSERT_TRUE(StepToPhase(tutorial, 6));
        StepUntil([&] { return Shown(screen->beastView->defenseView.get()); }, 2000);
        Seconds(0.6f);
        ReadTooltip(screen->beastView->defenseView, 1.1f);
        ASSERT_EQ(PhaseOf(tutorial), 7);
    }

    // An ability ended and no actions left: phase 5 shows the end-turn button.
    void SpendTheTurn() {
        Raise(fight->avatar()->onAbilityEnd);
        Engine::FireAndForget(fight->avatar()->actions()->SetAmount(0));
        Step(2);
    }

    void PopScale() {
        Task<> dying = Kill(Scale());
        StepUntil([&] { return dying.IsCompleted(); }, 600);
        ASSERT_TRUE(dying.IsCompleted());
        ASSERT_GT(fight->beast()->poppedScales().Count(), 0);
    }

    Ref<DM::BattleTutorial1Controller> tutorial;
};

// The tutorial's NextPhase is added after the scene's handlers, so the first
// phase has hidden the HUD before the screen's own handler runs.
TEST_F(Tutorial1Test, TheOpeningHidesTheHudBeforeTheScreenBindsAndStagesTheEntry) {
    Testing::LogCapture log;
    std::vector<bool> panelShownWhenSceneHandlerRan;
    fight->onFightStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(&panelShownWhenSceneHandlerRan, [&] {
        panelShownWhenSceneHandlerRan.push_back(Shown(screen->beastView.get()));
    }));
    Begin();
    EXPECT_EQ(panelShownWhenSceneHandlerRan, std::vector<bool>{false});
    EXPECT_EQ(PhaseOf(tutorial), 1);
    EXPECT_EQ(tutorial->canvas->worldCamera(), mainCamera);

    ExpectShown({{"beast panel", screen->beastView.get(), false},
                 {"rampage counter", screen->fleeView.get(), false},
                 {"conditions", screen->beastConditionViewParent.get(), false},
                 {"tile modifiers", screen->beastTileModifiersView.get(), false},
                 {"companions", screen->companionsView.get(), false},
                 {"statuses", screen->statusEffectListView.get(), false},
                 {"armour", screen->armorInfoListView.get(), false},
                 {"block", screen->blockDisplay.get(), false},
                 {"charge", screen->chargeDisplay.get(), false},
                 {"health", screen->healthDisplay.get(), true},
                 {"health delay", screen->healthDelayDisplay.get(), true},
                 {"end turn", sword->endTurnButton.get(), false},
                 {"ability row", sword->abilityViews[0]->transform()->parent(), false},
                 {"consumables", sword->consumablesView.get(), false}});
    EXPECT_FALSE(sword->input->Battle().AbilityHotkey1()->enabled());
    EXPECT_FALSE(sword->input->Battle().EndTurn()->enabled());

    // The beast waits off screen, frozen; the avatar walks in from the left.
    Ref<DM::Battle::Beast> beast = fight->beast();
    EXPECT_EQ(beast->transform()->position(), Vector3(2000.0f, 0.0f, 0.0f));
    EXPECT_EQ(beast->animator()->speed(), 0.0f);
    EXPECT_LT(Position().x, -200.0f);
    EXPECT_GE(Position().x, -700.0f);
    EXPECT_FLOAT_EQ(Position().y, 50.0f);

    // No round before the entry and the pause are over.
    Seconds(1.3f);
    EXPECT_EQ(Turns(), 0);
    EXPECT_EQ(beast->transform()->position().x, 2000.0f);
    ASSERT_TRUE(StepToPhase(tutorial, 2, 600)) << Dump(log);
    EXPECT_EQ(Position(), Vector2(-200.0f, 50.0f));
    EXPECT_EQ(beast->transform()->position(), Vector3::zero());
    EXPECT_EQ(beast->animator()->speed(), 1.0f);
    EXPECT_EQ(sword->turns, 0) << "phase 2 begins as the first player turn starts";
    Step();
    EXPECT_EQ(sword->turns, 1);
}

TEST_F(Tutorial1Test, TheRevealShowsTheNameAndOneButtonThenTheFirstShotMovesOn) {
    Begin();
    ASSERT_TRUE(StepToPhase(tutorial, 2));
    Ref<DM::BeastStatsView> panel = screen->beastView;
    EXPECT_TRUE(Shown(panel.get()));
    EXPECT_TRUE(Shown(panel->nameField.get()));
    EXPECT_TRUE(Shown(panel->elementView.get()));
    for (const auto& row : {panel->levelView, panel->aggroView, panel->strengthView, panel->defenseView})
        EXPECT_FALSE(Shown(row.get())) << row->name();
    Ref<Engine::CanvasGroup> nameFade = panel->nameField->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(nameFade) << "the fade's group is added when the reveal runs";
    Step(10);
    EXPECT_GT(nameFade->alpha(), 0.0f);
    EXPECT_LT(nameFade->alpha(), 1.0f);

    // After the fade and the hold, the first button slides in from 400 left.
    Ref<Engine::RectTransform> face = sword->abilityViews[0]->transform()->GetChild(0)->GetComponent<Engine::RectTransform>();
    StepUntil([&] { return Shown(sword->abilityViews[0]->transform()->parent()); }, 120);
    EXPECT_NEAR(face->anchoredPosition().x, -400.0f, 20.0f);
    EXPECT_FALSE(Shown(sword->abilityViews[1].get()));
    EXPECT_EQ(PhaseOf(tutorial), 2);
    ASSERT_TRUE(StepToPhase(tutorial, 3, 60));
    EXPECT_EQ(face->anchoredPosition().x, 0.0f);
    EXPECT_EQ(nameFade->alpha(), 1.0f);

    // Phase 3: the prompts follow readying and putting away; an ended ability moves on.
    Ref<DM::TutorialPrompt> select = tutorial->phase3->selectAbilityPrompt;
    Ref<DM::TutorialPrompt> fire = tutorial->phase3->fireAbilityPrompt;
    Seconds(0.3f);
    EXPECT_EQ(Alpha(select), 1.0f);
    EXPECT_EQ(Alpha(fire), 0.0f);
    Raise(fight->avatar()->onAbilityReady);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(select), 0.0f);
    EXPECT_EQ(Alpha(fire), 1.0f);
    Raise(fight->avatar()->onAbilityUnready);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(select), 1.0f);
    EXPECT_EQ(Alpha(fire), 0.0f);
    EXPECT_EQ(PhaseOf(tutorial), 3);
    Raise(fight->avatar()->onAbilityEnd);
    EXPECT_EQ(PhaseOf(tutorial), 4);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(select), 0.0f);
    // Its handlers are gone: readying again changes nothing.
    Raise(fight->avatar()->onAbilityReady);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(fire), 0.0f);
}

// The highlight blocks the fight's input; the pointing prompts still hear the
// player, and ending the phase undoes everything.
TEST_F(Tutorial1Test, TheHighlightHoldsTheInputUntilBothPromptsAreConfirmed) {
    DriveToPhase3();
    Raise(fight->avatar()->onAbilityEnd);
    ASSERT_EQ(PhaseOf(tutorial), 4);
    Ref<DM::TutorialBeastTileHighlightData> highlight = fight->beast()->GetComponent<DM::TutorialBeastTileHighlightData>();
    Ref<Engine::Camera> camera = tutorial->phase4->highlightCamera;
    Step(10);
    EXPECT_FALSE(input->isDisabled()) << "not before the start delay";
    EXPECT_FALSE(camera->gameObject()->activeSelf());

    Ref<DM::TutorialPointPrompt> first = tutorial->phase4->firstPointPrompt;
    StepUntil([&] { return first->input->UI().enabled(); }, 200);
    ASSERT_TRUE(first->input->UI().enabled());
    EXPECT_TRUE(input->isDisabled());
    EXPECT_TRUE(camera->gameObject()->activeSelf());
    EXPECT_EQ(camera->orthographicSize(), mainCamera->orthographicSize());
    EXPECT_EQ(camera->cullingMask(), 1 << 8);
    EXPECT_TRUE(tutorial->phase4->highlightOverlay->enabled());
    ASSERT_FALSE(highlight->tiles.empty());
    for (const auto& tile : highlight->tiles) EXPECT_FALSE(tile->innerTile->gameObject()->activeSelf()) << tile->name();

    Harness::PressAndRelease("<Mouse>/leftButton");
    Step(2);
    EXPECT_EQ(camera->cullingMask(), 1 << 9);
    EXPECT_EQ(PhaseOf(tutorial), 4);
    Ref<DM::TutorialPointPrompt> second = tutorial->phase4->secondPointPrompt;
    StepUntil([&] { return second->input->UI().enabled(); }, 200);
    EXPECT_TRUE(input->isDisabled());
    Harness::PressAndRelease("<Mouse>/leftButton");
    Step(2);

    EXPECT_EQ(PhaseOf(tutorial), 5);
    EXPECT_FALSE(input->isDisabled());
    EXPECT_FALSE(camera->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->phase4->highlightOverlay->enabled());
    for (const auto& tile : highlight->tiles) EXPECT_TRUE(tile->innerTile->gameObject()->activeSelf()) << tile->name();
}

// Barrier tiles under the listed parts stay; every other active tile there is collected.
TEST_F(Tutorial1Test, TheHighlightDataLeavesBarriersOut) {
    Begin();
    Ref<DM::TutorialBeastTileHighlightData> highlight = fight->beast()->GetComponent<DM::TutorialBeastTileHighlightData>();
    ASSERT_TRUE(highlight);
    std::vector<std::string> names;
    for (const auto& tile : highlight->tiles) names.push_back(tile->name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Heart", "Scale", "Spare"}));
}

// The end-turn button comes only after an ability ended and the actions ran
// out; the turn then waits for the player, whose end of turn moves on.
TEST_F(Tutorial1Test, EndingTheTurnByHand) {
    DriveToPhase5();
    EXPECT_TRUE(sword->requireManualEndTurn());
    Ref<DM::TutorialPrompt> prompt = tutorial->phase5->endTurnPrompt;
    Engine::FireAndForget(fight->avatar()->actions()->SetAmount(0));
    Seconds(0.3f);
    EXPECT_FALSE(Shown(sword->endTurnButton.get())) << "no ability has ended in the phase";
    Engine::FireAndForget(fight->avatar()->actions()->SetAmount(1));
    Raise(fight->avatar()->onAbilityEnd);
    Seconds(0.3f);
    EXPECT_FALSE(Shown(sword->endTurnButton.get())) << "actions are left";
    Engine::FireAndForget(fight->avatar()->actions()->SetAmount(0));
    Step(3);
    ASSERT_TRUE(Shown(sword->endTurnButton.get()));
    Ref<Engine::RectTransform> button = sword->endTurnButton->GetComponent<Engine::RectTransform>();
    EXPECT_LT(button->anchoredPosition().x, -300.0f);
    Seconds(0.6f);
    EXPECT_EQ(button->anchoredPosition().x, 0.0f);
    EXPECT_EQ(Alpha(prompt), 1.0f);
    EXPECT_EQ(PhaseOf(tutorial), 5);

    EndTurn();
    ASSERT_TRUE(StepToPhase(tutorial, 6, 120));
    EXPECT_FALSE(sword->requireManualEndTurn());
    Seconds(0.3f);
    EXPECT_EQ(Alpha(prompt), 0.0f);
}

// Phase 6 holds a regrowth of popped scales until the defense tooltip has
// been open a second; phase 7 waits for an ability that ends after a core died.
TEST_F(Tutorial1Test, TheDefenseTooltipAndABrokenCore) {
    DriveToPhase5();
    SpendTheTurn();
    EndTurn();
    ASSERT_TRUE(StepToPhase(tutorial, 6));
    // A regrowth with nothing popped lets the round go on.
    const int turnsBefore = sword->turns;
    ASSERT_GT(StepUntil([&] { return sword->turns > turnsBefore; }, 3000), 0);
    EXPECT_EQ(PhaseOf(tutorial), 6);
    EXPECT_FALSE(Shown(screen->beastView->defenseView.get()));

    PopScale();
    const int turnsAtPop = sword->turns;
    EndTurn();
    Ref<DM::ResourceView> defense = screen->beastView->defenseView;
    StepUntil([&] { return Shown(defense.get()); }, 3000);
    ASSERT_TRUE(Shown(defense.get()));
    EXPECT_FALSE(sword->abilityViews[0]->toggle->interactable());
    EXPECT_FALSE(sword->endTurnButton->interactable());
    StepUntil([&] { return defense->GetComponent<Engine::CanvasGroup>()->alpha() == 1.0f; }, 120);
    EXPECT_EQ(defense->GetComponent<Engine::CanvasGroup>()->alpha(), 1.0f);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(tutorial->phase6->tooltipPrompt), 1.0f);

    ReadTooltip(defense, 0.9f);
    Seconds(0.5f);
    EXPECT_EQ(PhaseOf(tutorial), 6) << "0.9 s is not enough";
    EXPECT_EQ(sword->turns, turnsAtPop) << "the regrowth, and the round, wait";
    ReadTooltip(defense, 1.05f);
    EXPECT_EQ(PhaseOf(tutorial), 7);
    EXPECT_TRUE(sword->abilityViews[0]->toggle->interactable());
    EXPECT_TRUE(sword->endTurnButton->interactable());
    EXPECT_TRUE(sword->requireManualEndTurn());

    // Phase 7: the aim prompt at each turn start, gone at a readied ability.
    ASSERT_GT(StepUntil([&] { return sword->turns > turnsAtPop; }, 3000), 0);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(tutorial->phase7->aimPrompt), 1.0f);
    Raise(fight->avatar()->onAbilityReady);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(tutorial->phase7->aimPrompt), 0.0f);
    Raise(fight->avatar()->onAbilityEnd);
    EXPECT_EQ(PhaseOf(tutorial), 7) << "no core has died";
    Task<> dying = Kill(SpareCore());
    StepUntil([&] { return dying.IsCompleted(); }, 600);
    EXPECT_TRUE(tutorial->phase7->hasCoreDied);
    EXPECT_EQ(PhaseOf(tutorial), 7);
    Raise(fight->avatar()->onAbilityEnd);
    EXPECT_EQ(PhaseOf(tutorial), 8);
}

// The conversations, the end of the turn they leave, the strength tooltip
// held inside a turn start, the reminder, and the fight's normal end.
TEST_F(Tutorial1Test, TheLastPhasesTalkTeachStrengthAndTheFightEndsWithTheBeast) {
    Testing::LogCapture log;
    DriveToPhase7();
    Raise(fight->avatar()->onAbilityEnd);
    Task<> dying = Kill(SpareCore());
    StepUntil([&] { return dying.IsCompleted(); }, 600);
    StepUntil([&] { return sword->isInTurn; }, 3000);
    Raise(fight->avatar()->onAbilityEnd);
    ASSERT_EQ(PhaseOf(tutorial), 8);

    Step(3);
    EXPECT_EQ(Played(), std::vector<std::string>{"test/conversations/core"});
    EXPECT_EQ(Talking(), 1);
    EXPECT_TRUE(sword->requireManualEndTurn()) << "the turn cannot end by itself during the conversation";
    EXPECT_EQ(sword->endTurnCalls, 0);
    const int turnsBefore = sword->turns;
    Testing::DialogueOverlayDouble::Finish();
    Step();
    EXPECT_EQ(PhaseOf(tutorial), 9);
    EXPECT_FALSE(sword->requireManualEndTurn());
    EXPECT_EQ(sword->endTurnCalls, 1) << "the turn ends at once";

    // The next turn start waits for the strength tooltip.
    Ref<DM::ResourceView> strength = screen->beastView->strengthView;
    StepUntil([&] { return Shown(strength.get()); }, 3000);
    ASSERT_TRUE(Shown(strength.get())) << Dump(log);
    EXPECT_EQ(sword->turns, turnsBefore);
    EXPECT_FALSE(sword->endTurnButton->interactable());
    Seconds(0.6f);
    ReadTooltip(strength, 1.1f);
    EXPECT_EQ(PhaseOf(tutorial), 10);
    EXPECT_TRUE(sword->endTurnButton->interactable());
    StepUntil([&] { return sword->turns > turnsBefore; }, 600);
    EXPECT_EQ(sword->turns, turnsBefore + 1);

    // Phase 10: the last conversation, then a reminder that goes at a readied ability.
    Step(2);
    EXPECT_EQ(Played().back(), "test/conversations/last");
    Testing::DialogueOverlayDouble::Finish();
    Seconds(0.3f);
    Ref<DM::TutorialPrompt> reminder = tutorial->phase10->reminderPrompt;
    EXPECT_EQ(Alpha(reminder), 1.0f);
    Raise(fight->avatar()->onAbilityReady);
    Seconds(0.3f);
    EXPECT_EQ(Alpha(reminder), 0.0f);
    EXPECT_EQ(PhaseOf(tutorial), 10);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Testing::DialogueOverlayDouble>().size(), 0u)
        << "every overlay is removed";

    Engine::FireAndForget(Kill(CoreNamed("Heart")));
    PlayToResults();
    EXPECT_EQ(final.end, EndCondition::BeastDefeated) << Dump(log);
}

// Every loss of the rampage counter is given back at once.
TEST_F(Tutorial1Test, TheRampageCounterNeverRunsDown) {
    Begin();
    std::shared_ptr<DM::Resource> flee = fight->flee();
    const int32_t full = flee->amount();
    for (int32_t loss : {1, 2}) {
        SCOPED_TRACE(loss);
        Task<bool> losing = flee->Lose(loss);
        EXPECT_EQ(flee->amount(), full) << "given back before the loss completes";
        Step();
        EXPECT_TRUE(losing.IsCompleted());
    }
}

// The avatar's death waits while the screen goes black, the avatar returns
// with full health and actions at its start point, and the screen comes back.
TEST_F(Tutorial1Test, TheAvatarComesBackBehindABlackScreen) {
    DriveToPhase3();
    Ref<DM::Avatar> avatar = fight->avatar();
    Engine::FireAndForget(avatar->actions()->SetAmount(0));
    avatar->transform()->position(Vector3(100.0f, 100.0f, 0.0f));
    Task<> dying = avatar->entity()->Die({}, false, true, true, nullptr);
    Ref<Engine::CanvasGroup> black = tutorial->fadeToBlack;
    Seconds(0.5f);
    EXPECT_FALSE(dying.IsCompleted());
    EXPECT_GT(black->alpha(), 0.2f);
    EXPECT_LT(black->alpha(), 0.8f);
    EXPECT_EQ(Position(), Vector2(100.0f, 100.0f)) << "not before the screen is black";
    Seconds(0.6f);
    EXPECT_EQ(black->alpha(), 1.0f);
    EXPECT_EQ(Position(), Vector2(-300.0f, -100.0f));
    EXPECT_TRUE(avatar->isAlive());
    EXPECT_EQ(avatar->entity()->health()->amount(), avatar->entity()->health()->max());
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max());
    EXPECT_FALSE(dying.IsCompleted());
    Seconds(1.5f);
    EXPECT_TRUE(dying.IsCompleted());
    EXPECT_EQ(black->alpha(), 0.0f);
    EXPECT_EQ(fight->endCondition(), EndCondition::None);
}

} // namespace
} // namespace TutorialTests
