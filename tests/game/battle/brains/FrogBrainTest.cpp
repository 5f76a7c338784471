// The frog: health phases with strict thresholds, the no-field plan, the
// vertical-horizontal alternation, the setup's trigger mapping and flips, the
// reaction tiles re-armed every setup, and the tiles restored after resolve.
#include <string>
#include <utility>
#include <vector>

#include "BrainFixture.h"
#include "engine/core/Time.h"
#include "game/battle/avatar/StatusField.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/beast/brains/FrogBrain.h"
#include "game/core/FlipConstraint.h"

namespace BrainTests {
namespace {

// A frog brain with all its parts assigned. Each part is a separate tile with 100 health, so a
// test can kill or wound one without touching the others, and health amounts read as percentages.
class FrogTest : public BrainTest<DM::FrogBrain> {
protected:
    // The base SetUp must come first, since it creates `brain`, the builder and the bone that Part
    // attaches tiles to. Ready comes last, so that the beast's set-up finds every part, the
    // restored tiles and the flip constraint already assigned.
    void SetUp() override {
        BrainTest::SetUp();
        brain->phaseCore = Part("Heart");
        brain->triggerTileA = Part("EyeA");
        brain->triggerTileB = Part("EyeB");
        brain->primaryAttackPart = Part("Tongue");
        brain->secondaryAttackPartA = Part("ArmA");
        brain->secondaryAttackPartB = Part("ArmB");
        brain->restoredTiles.Add(Part("Wart1"));
        brain->restoredTiles.Add(Part("Wart2"));
        brain->flip = b->root->AddComponent<DM::FlipConstraint>();
        Ready();
    }

    // Sets the health of the core whose health drives the phases, leaving its maximum as it is.
    void Health(int amount) { brain->phaseCore->entity()->health()->amount(amount); }

    // `count` status fields on the arena that are not previews.
    void Fields(int count) {
        // Emptied first so that the arena holds exactly `count` fields, whatever an earlier row
        // added; a count of 0 leaves the list empty.
        manager->statusFields.Clear();
        for (int i = 0; i < count; ++i) {
            Ref<GameObject> go = GameObject::New("Field");
            manager->statusFields.Add(go->AddComponent<DM::StatusField>());
        }
    }

    bool FlipH() const { return brain->flip->data().flipHorizontally; }
    bool FlipV() const { return brain->flip->data().flipVertically; }
};

// Each row writes health, phase, fields, last plan and spot before planning, because the brain is
// shared and PlanTurn changes both its plan and its phase.
TEST_F(FrogTest, PlanTable) {
    struct Row {
        int health;  // of 100
        int phase;
        int fields;
        const char* before;
        Spot spot;
        const char* plan;
        int phaseAfter;
    };
    // At phase 0, health 60 changes nothing while 59 moves to phase 1. Health 30 keeps phase 1 and
    // 25 moves to 2; health 10 keeps phase 2 and 5 moves to 3. From phase 0, health 5 goes
    // straight to 3 with a single phase-change plan. At phase 3 the same health gives an ordinary
    // plan again. The row with health 35 and no field shows that a phase change is chosen ahead of
    // the no-field plan.
    const Row rows[] = {
        // Phase changes: strict comparisons; one change may skip phases.
        {60, 0, 1, nullptr, Spot::Top, BeastPlanNames::FrogVertical, 0},
        {59, 0, 1, nullptr, Spot::Top, BeastPlanNames::FrogPhaseChange, 1},
        {35, 0, 1, nullptr, Spot::Right, BeastPlanNames::FrogPhaseChange, 1},
        {30, 1, 1, nullptr, Spot::Right, BeastPlanNames::Sweep, 1},
        {25, 1, 1, nullptr, Spot::Right, BeastPlanNames::FrogPhaseChange, 2},
        {10, 2, 1, nullptr, Spot::Right, BeastPlanNames::Sweep, 2},
        {5, 2, 1, nullptr, Spot::Right, BeastPlanNames::FrogPhaseChange, 3},
        {5, 0, 1, nullptr, Spot::Right, BeastPlanNames::FrogPhaseChange, 3},
        {5, 3, 1, nullptr, Spot::Top, BeastPlanNames::FrogVertical, 3},
        {35, 0, 0, nullptr, Spot::Top, BeastPlanNames::FrogPhaseChange, 1},
        // No field on the arena: the no-field plan wherever the avatar is.
        {100, 0, 0, nullptr, Spot::Top, BeastPlanNames::FrogNoField, 0},
        {100, 0, 0, BeastPlanNames::FrogVertical, Spot::Right, BeastPlanNames::FrogNoField, 0},
        // Never vertical twice in a row; vertical from the top or bottom wedge.
        {100, 0, 2, BeastPlanNames::FrogVertical, Spot::Top, BeastPlanNames::Sweep, 0},
        {100, 0, 1, BeastPlanNames::Sweep, Spot::Bottom, BeastPlanNames::FrogVertical, 0},
        {100, 0, 1, DM::FightManager::kStandardOpeningPlan, Spot::Top, BeastPlanNames::FrogVertical, 0},
        {100, 0, 1, nullptr, Spot::Left, BeastPlanNames::Sweep, 0},
        {100, 0, 1, nullptr, Spot::Centre, BeastPlanNames::FrogVertical, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        Health(row.health);
        brain->phase = row.phase;
        Fields(row.fields);
        brain->plan(row.before);
        Place(row.spot);
        EXPECT_EQ(Plan(), row.plan);
        EXPECT_EQ(brain->phase, row.phaseAfter);
    }
}

// The plan is not reset between rounds, so each result is the last plan that the next round sees:
// vertical forces Sweep, and Sweep allows vertical again. One field is needed, or each round would
// choose the no-field plan.
TEST_F(FrogTest, StayingInTheTopWedgeAlternatesVerticalAndHorizontal) {
    Fields(1);
    Place(Spot::Top);
    std::vector<std::string> plans;
    for (int round = 0; round < 4; ++round) plans.push_back(Plan());
    EXPECT_EQ(plans, (std::vector<std::string>{BeastPlanNames::FrogVertical, BeastPlanNames::Sweep,
                                               BeastPlanNames::FrogVertical, BeastPlanNames::Sweep}));
}

// Set-up alone is tested: the plan is written directly and PlanTurn is not called, so a row can
// pair a plan with a spot that planning might not choose.
TEST_F(FrogTest, SetupTable) {
    struct Row {
        const char* plan;
        Spot spot;
        std::vector<bool> alive;  // primary, secondary A, secondary B
        const char* trigger;
        bool flipH;
        bool flipV;
        const char* planAfter;
    };
    // For Sweep, a living primary part gives the first horizontal trigger. With it dead, a living
    // secondary B gives the second one. With all three dead, set-up uses the phase-change trigger
    // and also rewrites the plan. Phase change and Sweep flip horizontally on the left; vertical
    // flips vertically at the top and not at the bottom. The no-field plan sets both flips alike:
    // on for Bottom and Left, off for Top.
    const std::vector<Row> rows = {
        {BeastPlanNames::FrogPhaseChange, Spot::Left, {true, true, true}, BeastPlanNames::FrogPhaseChangeTrigger,
         true, false, BeastPlanNames::FrogPhaseChange},
        {BeastPlanNames::FrogPhaseChange, Spot::Right, {true, true, true}, BeastPlanNames::FrogPhaseChangeTrigger,
         false, false, BeastPlanNames::FrogPhaseChange},
        {BeastPlanNames::Sweep, Spot::LeftLow, {true, false, false}, BeastPlanNames::FrogHorizontalTrigger, true,
         false, BeastPlanNames::Sweep},
        {BeastPlanNames::Sweep, Spot::Right, {false, false, true}, BeastPlanNames::FrogHorizontalTrigger2, false,
         false, BeastPlanNames::Sweep},
        {BeastPlanNames::Sweep, Spot::Right, {false, false, false}, BeastPlanNames::FrogPhaseChangeTrigger, false,
         false, BeastPlanNames::FrogPhaseChange},
        {BeastPlanNames::FrogVertical, Spot::TopLeft, {true, true, true}, BeastPlanNames::FrogVerticalTrigger, false,
         true, BeastPlanNames::FrogVertical},
        {BeastPlanNames::FrogVertical, Spot::Bottom, {true, true, true}, BeastPlanNames::FrogVerticalTrigger, false,
         false, BeastPlanNames::FrogVertical},
        {BeastPlanNames::FrogNoField, Spot::Bottom, {true, true, true}, BeastPlanNames::FrogNoFieldTrigger, true,
         true, BeastPlanNames::FrogNoField},
        {BeastPlanNames::FrogNoField, Spot::Left, {true, true, true}, BeastPlanNames::FrogNoFieldTrigger, true, true,
         BeastPlanNames::FrogNoField},
        {BeastPlanNames::FrogNoField, Spot::Top, {true, true, true}, BeastPlanNames::FrogNoFieldTrigger, false,
         false, BeastPlanNames::FrogNoField},
    };
    // Must keep the order of the `alive` column: primary, secondary A, secondary B.
    const Ref<DM::TileData> parts[] = {brain->primaryAttackPart, brain->secondaryAttackPartA,
                                       brain->secondaryAttackPartB};
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        // Also revives: the row with all three parts dead is followed by one that needs them
        // alive.
        for (size_t p = 0; p < 3; ++p) SetAlive(parts[p], row.alive[p]);
        Place(row.spot);
        // Last round's flips never carry over.
        brain->flip->data().flipHorizontally = true;
        brain->flip->data().flipVertically = true;
        // Stored only after the parts and the spot are in place, and handed to set-up as it is.
        brain->plan(row.plan);
        // The two set-up triggers are expected on each row, in this order and ahead of the one
        // that belongs to the plan.
        EXPECT_EQ(RunSetup(), (std::vector<std::string>{BeastPlanNames::FrogSetupTriggerA,
                                                     BeastPlanNames::FrogSetupTriggerB, row.trigger}));
        // Both flips were true before set-up, so a row expecting false passes only if SetupTurn
        // cleared that flip.
        EXPECT_EQ(FlipH(), row.flipH);
        EXPECT_EQ(FlipV(), row.flipV);
        // Read from the brain directly, because the Plan helper would run PlanTurn and replace
        // what set-up left.
        EXPECT_EQ(brain->plan().str(), row.planAfter);
    }
}

// The trigger tiles are looked up after a first set-up, on the entities of the two reaction parts.
// The asserts come before the loop because it dereferences both.
TEST_F(FrogTest, EverySetupReArmsBothReactionTilesOnDirectHits) {
    brain->plan(BeastPlanNames::FrogNoField);
    RunSetup();
    Ref<DM::TriggerTile> a = brain->triggerTileA->entity()->GetComponent<DM::TriggerTile>();
    Ref<DM::TriggerTile> bTrigger = brain->triggerTileB->entity()->GetComponent<DM::TriggerTile>();
    ASSERT_TRUE(a);
    ASSERT_TRUE(bTrigger);
    for (const Ref<DM::TriggerTile>& t : {a, bTrigger}) {
        EXPECT_EQ(t->condition, DM::TriggerCondition::DirectHit);
        EXPECT_EQ(t->eventType, DM::TriggerEventType::Callback);
    }

    // Re-armed on the same trigger tile, which stays after any number of rounds.
    a->condition = DM::TriggerCondition::Died;
    // The condition was just changed to Died, so finding DirectHit afterwards proves that this
    // second set-up wrote it again.
    RunSetup();
    Step(1);
    // A count of one rules out a second component being added each round, and the identity check
    // below rules out the old one being swapped for a new one.
    EXPECT_EQ(brain->triggerTileA->entity()->GetComponents<DM::TriggerTile>().size(), 1u);
    EXPECT_EQ(brain->triggerTileA->entity()->GetComponent<DM::TriggerTile>(), a);
    EXPECT_EQ(a->condition, DM::TriggerCondition::DirectHit);
}

// The set-up has to run first, since it arms the tiles that are fired here. The event is raised
// directly on each trigger tile, without dealing a hit.
TEST_F(FrogTest, AReactionSetsItsTriggerAndHoldsHalfASecond) {
    brain->plan(BeastPlanNames::FrogNoField);
    RunSetup();
    for (const auto& [tile, trigger] : {std::pair{brain->triggerTileA, BeastPlanNames::FrogReactionTriggerA},
                                        std::pair{brain->triggerTileB, BeastPlanNames::FrogReactionTriggerB}}) {
        // A new capture for each tile keeps the first reaction's trigger out of the second one's
        // list.
        Testing::LogCapture log;
        const float start = Engine::Time::time();
        Engine::Task<> fired = tile->entity()->GetComponent<DM::TriggerTile>()->TriggerEvent();
        // Checked before any waiting: the trigger must be set within the call, while the task
        // itself is still pending for the hold.
        EXPECT_EQ(Triggers(log), std::vector<std::string>{trigger});
        EXPECT_FALSE(fired.IsCompleted());
        Finish(fired);
        ASSERT_TRUE(fired.IsCompleted());
        EXPECT_FALSE(fired.IsFaulted());
        // The small margin absorbs rounding in the subtraction of two float times; a hold longer
        // than the constant also passes.
        EXPECT_GE(Engine::Time::time() - start, DM::FrogBrain::kReactionSeconds - 1e-4f);
    }
}

// Restoring is driven by the beast's post-resolve event, so the test raises that event instead of
// calling the brain's ResolveTurn. The second round shows that the reaction to the event is not
// used up by the first.
TEST_F(FrogTest, AfterEveryResolveTheRestoredTilesComeBackFull) {
    Ref<DM::TileData> one = brain->restoredTiles[0];
    Ref<DM::TileData> two = brain->restoredTiles[1];
    for (int round = 0; round < 2; ++round) {
        SetAlive(one, false);
        // Lowered to 1 before the tile dies, so that coming back at the maximum means the health
        // was refilled and not merely kept.
        two->entity()->health()->amount(1);
        SetAlive(two, false);
        Engine::Task<> raised = b->beast->onPostResolve->Invoke();
        // The raised event is run to its end and two more steps follow before the tiles are
        // examined.
        Finish(raised);
        Step(2);
        EXPECT_TRUE(one->entity()->isAlive());
        EXPECT_TRUE(two->entity()->isAlive());
        EXPECT_EQ(two->entity()->health()->amount(), two->entity()->health()->max());
    }
}

} // namespace
} // namespace BrainTests
