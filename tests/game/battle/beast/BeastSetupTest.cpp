// The beast's fight set-up: buildup maxima, part health and registration.
#include <memory>

#include "game/battle/fight/Entity.h"
#include "game/data/BeastModifier.h"
#include "BeastFixture.h"

namespace BeastTests {
namespace {

using DM::BeastConditionType;

// Both modifier columns hold a condition number that is cast to the enum. The table pairs 1 with
// Scar, 2 with Slow, 3 with Stun and 4 with Weak.
struct MaximumCase {
    int level;
    int strength;  // -1: no modifier
    int weakness;
    BeastConditionType asked;
    int maximum;
};

class BuildupMaximumTest : public BeastTest, public ::testing::WithParamInterface<MaximumCase> {};

// A negative number gives a null modifier, so the same two setter calls serve rows with and
// without one.
std::shared_ptr<DM::BeastModifier> Modifier(int condition) {
    if (condition < 0) return nullptr;
    auto modifier = std::make_shared<DM::BeastModifier>();
    modifier->condition = static_cast<BeastConditionType>(condition);
    return modifier;
}

TEST_P(BuildupMaximumTest, RoundsTheSinglePrecisionProductHalfToEven) {
    const MaximumCase& row = GetParam();
    auto stats = std::make_shared<DM::BeastStats>(row.level, 1, 1, 1);
    stats->strengthModifier(Modifier(row.strength));
    stats->weaknessModifier(Modifier(row.weakness));
    // The stats go in before Setup, which works out the maxima from them.
    beast->stats(stats);
    beast->Setup();
    ASSERT_TRUE(beast->GetConditionBuildup(row.asked));
    EXPECT_EQ(beast->GetConditionBuildup(row.asked)->max(), row.maximum);
    EXPECT_FALSE(beast->GetConditionBuildup(BeastConditionType::None));
}

// The rows agree with factors of 1.3 for strength and 0.7 for weakness. 5 × 1.3 = 6.5 goes down to
// 6 and 5 × 0.7 = 3.5 goes up to 4, both to the even neighbour. With both modifiers on Stun, 10
// still gives 13, so the weakness takes nothing off.
INSTANTIATE_TEST_SUITE_P(Table, BuildupMaximumTest,
                         ::testing::Values(MaximumCase{7, -1, -1, BeastConditionType::Anger, 7},
                                           MaximumCase{7, 4, -1, BeastConditionType::Weak, 9},
                                           MaximumCase{5, -1, 1, BeastConditionType::Scar, 4},
                                           MaximumCase{5, 1, -1, BeastConditionType::Scar, 6},
                                           MaximumCase{10, 3, 3, BeastConditionType::Stun, 13},
                                           MaximumCase{10, -1, 2, BeastConditionType::Slow, 7}));

// A maximum of zero is already reached by an empty buildup, so no condition has to be added first.
TEST_F(BeastTest, LevelZeroMakesEveryConditionFullFromTheStart) {
    Setup(0);
    EXPECT_TRUE(beast->isAngry() && beast->isScarred() && beast->isSlowed() && beast->isStunned() && beast->isWeakened());
    EXPECT_TRUE(beast->isFirstSlowTurn());
}

TEST_F(BeastTest, PartsRegisterAtAwakeAndGetTheirHealthAtSetup) {
    Ref<GameObject> bone = Bone("Bone");
    auto core = AddTile<DM::BeastCore>(bone, "Core", 3);
    auto scale = AddTile<DM::BeastScale>(bone, "Scale", 2);
    auto popped = AddTile<DM::BeastScale>(bone, "Popped");
    // Set before Setup, which sorts the scale into the popped ones. It still counts among
    // allScales.
    popped->startDead = true;
    EXPECT_TRUE(beast->allCores().Contains(core));
    EXPECT_EQ(beast->allScales().Count(), 2);
    Setup();
    EXPECT_EQ(core->entity()->health()->amount(), 3);
    EXPECT_EQ(core->entity()->health()->max(), 3);
    EXPECT_EQ(scale->entity()->health()->amount(), 2);
    EXPECT_TRUE(beast->poppedScales().Contains(popped));
    EXPECT_FALSE(beast->poppedScales().Contains(scale));
    EXPECT_FALSE(beast->isAlive()) << "no vitals: never alive";
}

} // namespace
} // namespace BeastTests
