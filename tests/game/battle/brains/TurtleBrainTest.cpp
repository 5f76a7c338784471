// The turtle: its wedge-and-half decision list, and the shell attack counted
// only over the set-ups that call the brain.
#include <string>
#include <vector>

#include "BrainFixture.h"
#include "game/battle/beast/brains/TurtleBrain.h"

namespace BrainTests {
namespace {

// Fixture for the turtle: a head core and two shell cores, assigned before Ready. The tests drive
// Plan and RunSetup by hand and watch setupCount and shellAttackState, the two numbers that decide
// when the shell attack is due.
class TurtleTest : public BrainTest<DM::TurtleBrain> {
protected:
    void SetUp() override {
        BrainTest::SetUp();
        brain->headCore = Part("Head");
        brain->shellLCore = Part("ShellL");
        brain->shellRCore = Part("ShellR");
        Ready();
    }
};

// With the shell attack out of the way, the spot alone decides. Opposite spots share a plan and
// differ in the side flag: Top and BottomLeft both give TurtleDiagonalA, with the flag off and on.
TEST_F(TurtleTest, PlanTableWithNoShellAttackDue) {
    struct Row {
        Spot spot;
        const char* plan;
        bool side;
    };
    const Row rows[] = {
        {Spot::Centre, BeastPlanNames::Centre, false},
        {Spot::Top, BeastPlanNames::TurtleDiagonalA, false},
        {Spot::TopLeft, BeastPlanNames::TurtleDiagonalB, false},
        {Spot::BottomLeft, BeastPlanNames::TurtleDiagonalA, true},
        {Spot::Bottom, BeastPlanNames::TurtleDiagonalB, true},
        {Spot::Right, BeastPlanNames::Basic, true},
        {Spot::LeftLow, BeastPlanNames::Basic, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(NameOf(row.spot));
        // Counting, with an odd count: the state stays 0.
        brain->shellAttackState = 0;
        // Set again for each row, because the RunSetup below raises it to 2, and an even count
        // would make the shell attack due.
        brain->setupCount = 1;
        Place(row.spot);
        EXPECT_EQ(Plan(), row.plan);
        EXPECT_EQ(brain->sideFlag, row.side);
        EXPECT_EQ(RunSetup(), std::vector<std::string>{row.plan});
        // The setup must pass the brain's side flag on to the animation parameter.
        EXPECT_EQ(Side(BeastPlanNames::SecondSideParameter), row.side);
        EXPECT_EQ(brain->setupCount, 2);
    }
}

// The shell attack falls on even counts. With an opening, round 1 adds nothing, so rounds 2, 4, 6
// and 8 start at counts 0, 2, 4 and 6; without one, rounds 3, 5 and 7 start at 2, 4 and 6. Round 1
// also starts at 0, but the state of -1 holds the attack back.
TEST_F(TurtleTest, TheShellAttackComesEverySecondCountedRound) {
    struct Case {
        bool opening;  // the first round's setup plays an opening plan, without the brain
        std::vector<int> shellRounds;
    };
    const Case cases[] = {{true, {2, 4, 6, 8}}, {false, {3, 5, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opening ? "with an opening" : "without an opening");
        brain->setupCount = 0;
        brain->shellAttackState = -1;
        Place(Spot::Right);
        std::vector<int> shellRounds;
        for (int round = 1; round <= 8; ++round) {
            if (Plan() == BeastPlanNames::TurtleShell) {
                shellRounds.push_back(round);
                // At this spot the ordinary plan sets the flag, so the shell attack has to clear
                // it.
                EXPECT_FALSE(brain->sideFlag);
            }
            if (!(c.opening && round == 1)) RunSetup();
        }
        EXPECT_EQ(shellRounds, c.shellRounds);
    }
}

// A due attack is remembered in the state and not worked out again from the count. The first setup
// moves the count from 2 to 3, which is odd, yet the attack stays due until it can be played.
TEST_F(TurtleTest, TheCentreHoldsADueShellAttackUntilTheAvatarLeavesAndBothShellsLive) {
    brain->setupCount = 2;
    brain->shellAttackState = 0;
    Place(Spot::Centre);
    EXPECT_EQ(Plan(), BeastPlanNames::Centre);
    EXPECT_EQ(brain->shellAttackState, 1);
    RunSetup();

    // Due, but a shell core is down: the wedge decides and it stays due.
    SetAlive(brain->shellLCore, false);
    Place(Spot::Top);
    EXPECT_EQ(Plan(), BeastPlanNames::TurtleDiagonalA);
    EXPECT_EQ(brain->shellAttackState, 1);
    RunSetup();

    SetAlive(brain->shellLCore, true);
    Place(Spot::Right);
    EXPECT_EQ(Plan(), BeastPlanNames::TurtleShell);
    // Playing the attack puts the state back to -1, the value the round test starts from.
    EXPECT_EQ(brain->shellAttackState, -1);
    EXPECT_FALSE(brain->sideFlag);
}

} // namespace
} // namespace BrainTests
