/*
 * Covers two small value helpers: a weighted random picker and an integer operation chosen by an
 * enum. The picker's tests control the global generator by seeding it, either to force one
 * particular draw or to make a large sample repeatable. The integer tests run a table of operands
 * and results, then check the failures for a zero divisor and an unknown operation.
 */
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Random.h"
#include "engine/text/OverflowException.h"
#include "game/core/ModifyInt.h"
#include "game/core/WeightedRandom.h"

using DM::ModifyInt;
using DM::ModifyOp;
using DM::WeightedRandom;
using DM::WeightedRandomChoice;

namespace {

// --- WeightedRandom ---

// Finds a seed whose first Range(0, total) draw is r, so a pick can be pinned to a draw.
int SeedDrawing(int r, int total) {
    // The search has no upper limit, so r must lie from 0 to total - 1 or it does not end. The
    // matching draw is already used up on return, so the caller must seed again with the result.
    for (int seed = 0;; ++seed) {
        Engine::Random::InitState(seed);
        if (Engine::Random::Range(0, total) == r) return seed;
    }
}

TEST(WeightedRandomTest, EachDrawPicksTheFirstChoiceWhoseRunningSumExceedsIt) {
    WeightedRandom<std::string> random;
    random.AddChoice("a", 1);
    random.AddChoice("b", 3);
    EXPECT_EQ(random.totalWeight, 4);
    // The running sums are 1 and 4. A draw of 0 is below 1 and picks a; draws 1, 2 and 3 are below
    // only the second sum and pick b.
    const char* expected[] = {"a", "b", "b", "b"};
    for (int r = 0; r < 4; ++r) {
        Engine::Random::InitState(SeedDrawing(r, 4));
        EXPECT_EQ(random.Select(), expected[r]) << "r = " << r;
        EXPECT_EQ(Engine::Random::drawCount(), 1);
    }
}

TEST(WeightedRandomTest, PicksInProportionToWeightAndNeverAZeroWeight) {
    WeightedRandom<std::string> random;
    random.AddChoice("never", 0);
    random.AddChoice("c", 2);
    random.AddChoices(std::make_shared<WeightedRandomChoice<std::string>>("a", 1),
                      std::make_shared<WeightedRandomChoice<std::string>>("b", 1));
    EXPECT_EQ(random.totalWeight, 4);
    ASSERT_EQ(random.weightedChoices.Count(), 4);
    // Choices keep the order in which they were added, so index 2 is the first of the pair
    // appended after the two single ones.
    EXPECT_EQ(random.weightedChoices[2]->value, "a");

    Engine::Random::InitState(42);
    int a = 0, b = 0, c = 0;
    const int draws = 40000;
    for (const auto& pick : random.SelectMultiple(draws)) {
        // A weight of 0 leaves the running sum unchanged, so no draw can fall to this choice, even
        // in first place.
        ASSERT_NE(pick, "never");
        a += pick == "a";
        b += pick == "b";
        c += pick == "c";
    }
    // The shares are 2/4, 1/4 and 1/4. The tolerance of 0.02 is 800 picks, well beyond the
    // expected spread for 40000 draws.
    EXPECT_NEAR(c / double(draws), 0.5, 0.02);
    EXPECT_NEAR(a / double(draws), 0.25, 0.02);
    EXPECT_NEAR(b / double(draws), 0.25, 0.02);
}

TEST(WeightedRandomTest, EmptyOrAllZeroGivesTheDefaultWithoutDrawing) {
    WeightedRandom<std::shared_ptr<int>> empty;
    Engine::Random::InitState(1);
    EXPECT_EQ(empty.Select(), nullptr);
    // Leaving the generator alone means that an empty picker does not shift later results of a
    // seeded run.
    EXPECT_EQ(Engine::Random::drawCount(), 0);

    WeightedRandom<int> zero;
    zero.AddChoice(5, 0);
    // The result is the default of the type, not the stored value 5; for integers a caller cannot
    // tell it from a real choice of 0.
    EXPECT_EQ(zero.Select(), 0);
}

TEST(WeightedRandomTest, SelectMultipleDrawsIndependently) {
    WeightedRandom<int> single;
    single.AddChoice(9, 3);
    EXPECT_EQ(single.SelectMultiple(3), (std::vector<int>{9, 9, 9}));
    EXPECT_TRUE(single.SelectMultiple(0).empty());
    EXPECT_THROW(static_cast<void>(single.SelectMultiple(-1)), Engine::OverflowException);
}

TEST(WeightedRandomTest, RejectsWeightsThatWouldSkewThePicks) {
    WeightedRandom<int> random;
    EXPECT_THROW(random.AddChoice(1, -1), Engine::ArgumentOutOfRangeException);
    // The total is now one below the largest 32-bit value, so adding 2 more would overflow it.
    random.AddChoice(1, std::numeric_limits<int32_t>::max() - 1);
    EXPECT_THROW(random.AddChoice(2, 2), Engine::ArgumentOutOfRangeException);
    EXPECT_THROW(random.AddChoice(std::shared_ptr<WeightedRandomChoice<int>>()), Engine::NullReferenceException);
    // A refused choice changes nothing: neither the list nor the total is touched before the
    // checks have passed.
    EXPECT_EQ(random.weightedChoices.Count(), 1);
    EXPECT_EQ(random.totalWeight, std::numeric_limits<int32_t>::max() - 1);
}

// --- ModifyInt ---

struct ModifyCase {
    int value;
    int op;
    int operand;
    int result;
};

class ModifyIntTest : public ::testing::TestWithParam<ModifyCase> {};

TEST_P(ModifyIntTest, AppliesTheOperation) {
    const ModifyCase& c = GetParam();
    EXPECT_EQ(ModifyInt::Modify(c.value, static_cast<ModifyOp>(c.op), c.operand), c.result);
}

// From the rows, 0 replaces the value, 1 adds, 2 subtracts, 3 multiplies and 4 divides. Division
// cuts toward zero, so -7 / 2 is -3, and adding 1 to the largest integer wraps to the smallest.
INSTANTIATE_TEST_SUITE_P(Operations, ModifyIntTest,
                         ::testing::Values(ModifyCase{5, 0, 9, 9}, ModifyCase{5, 1, 9, 14}, ModifyCase{5, 2, 9, -4},
                                           ModifyCase{5, 3, 9, 45}, ModifyCase{7, 4, 2, 3}, ModifyCase{-7, 4, 2, -3},
                                           ModifyCase{std::numeric_limits<int32_t>::max(), 1, 1,
                                                      std::numeric_limits<int32_t>::min()}),
                         [](const ::testing::TestParamInfo<ModifyCase>& info) {
                             const ModifyCase& c = info.param;
                             // Test names may not contain a minus sign, so -7 becomes m7, as in
                             // op4_m7_2. Widening before the negation keeps the smallest integer
                             // from overflowing.
                             auto n = [](int v) { return (v < 0 ? "m" : "") + std::to_string(v < 0 ? -int64_t(v) : v); };
                             return "op" + std::to_string(c.op) + "_" + n(c.value) + "_" + n(c.operand);
                         });

TEST(ModifyIntFailureTest, DivisionByZeroAndUnknownOperations) {
    EXPECT_THROW(ModifyInt::Modify(5, ModifyOp::Divide, 0), Engine::DivideByZeroException);
    try {
        ModifyInt::Modify(5, static_cast<ModifyOp>(7), 1);
        FAIL();
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        // Only the quoted parameter name and the rejected number are required, so the rest of the
        // wording may change freely.
        EXPECT_NE(e.Message().view().find("'op'"), std::string_view::npos) << e.what();
        EXPECT_NE(e.Message().view().find('7'), std::string_view::npos) << e.what();
    }
}

} // namespace
