// Beast statistics rolled from a species and a level, in single precision.
#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/data/DataTestSupport.h"
#include "game/state/BeastStats.h"

namespace StateTests {
namespace {

using namespace DM;

// Adds nothing of its own; the base fixture supplies Make, which builds the species asset.
class BeastStatsTest : public DataTests::DataTest {};

TEST_F(BeastStatsTest, StatisticsGrowByLevelRoundedDownInSinglePrecision) {
    auto identity = Make<BeastIdentity>("Defaults");
    // Aggro shows the rounding: it starts at 5 and loses 0.1 per level. Level 1 gives 4.9, rounded
    // down to 4; level 10 gives exactly 4; level 15 gives 3.5, rounded down to 3.
    struct Case {
        int32_t level, strength, defense, aggro;
    } cases[] = {
        {0, 3, 10, 5},
        {1, 3, 10, 4},
        {4, 4, 11, 4},
        {10, 5, 12, 4},  // -0.1f * 10 is exactly -1 in float; in double it would give 3
        {15, 6, 13, 3},
    };
    for (const Case& c : cases) {
        BeastStats stats(identity, c.level);
        EXPECT_EQ(stats.level()->amount(), c.level);
        EXPECT_EQ(stats.strength()->amount(), c.strength) << c.level;
        EXPECT_EQ(stats.defense()->amount(), c.defense) << c.level;
        EXPECT_EQ(stats.aggro()->amount(), c.aggro) << c.level;
    }
}

TEST_F(BeastStatsTest, TheFourCountersHaveNoMaximumAndNoModifiersAreSet) {
    // This constructor takes level, strength, defense and aggro as finished numbers, without a
    // species or any growth.
    BeastStats stats(2, 7, 9, 4);
    for (const auto& counter : {stats.level(), stats.strength(), stats.defense(), stats.aggro()}) {
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->max(), -1);
        EXPECT_FALSE(counter->hasMax());
        EXPECT_FALSE(counter->canGoPastMax());
    }
    EXPECT_EQ(stats.strength()->amount(), 7);
    EXPECT_EQ(stats.strengthModifier(), nullptr);
    EXPECT_EQ(stats.weaknessModifier(), nullptr);

    // The amount is read without stepping a frame, so the gain has to apply inside the call: 4 +
    // 1000 = 1004.
    auto gained = stats.aggro()->Gain(1000);
    EXPECT_EQ(stats.aggro()->amount(), 1004) << "no maximum caps a gain";

    // A missing species has to throw instead of yielding statistics of zero.
    EXPECT_THROW(BeastStats(Engine::Ref<BeastIdentity>(), 1), Engine::NullReferenceException);
}

} // namespace
} // namespace StateTests
