// PlayerStat: flat bonuses first, multipliers summed in single precision and
// applied once with a floor toward minus infinity, rewrite hooks last.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/PlayerStatModifier.h"

namespace AvatarTests {
namespace {

using DM::PlayerStat;
using DM::PlayerStatModifier;

// One table row. Each row gets a fresh PlayerStat, so no modifier carries over from the row
// before, and Calculate(base) must give expected.
struct StatCase {
    const char* name;
    int32_t base;
    std::vector<int32_t> addends;
    std::vector<float> multipliers;
    int32_t expected;
};

// The rows fit total = base + addends, then total + floor(total * summed multipliers). For 3 at
// -50% the bonus is floor(-1.5) = -2, which leaves 1; for -3 at +50% it is again -2, which gives
// -5. Rounding toward zero would give 2 and -4 instead.
TEST(PlayerStatTest, CalculatesAddendsThenTheSummedMultiplierRoundedDown) {
    const std::vector<StatCase> cases = {
        {"no modifiers", 7, {}, {}, 7},
        {"+50% of 3", 3, {}, {0.5f}, 4},
        {"+50% of 1 (floor of 0.5)", 1, {}, {0.5f}, 1},
        {"+50% of 2", 2, {}, {0.5f}, 3},
        {"-50% of 1", 1, {}, {-0.5f}, 0},
        {"-50% of 2", 2, {}, {-0.5f}, 1},
        {"-50% of 3 (floor of -1.5 is -2)", 3, {}, {-0.5f}, 1},
        {"+2 then +50% of the total", 2, {2}, {0.5f}, 6},
        {"two +50% make +100%", 3, {}, {0.5f, 0.5f}, 6},
        {"+50% and -50% cancel", 3, {}, {0.5f, -0.5f}, 3},
        {"addends only", 1, {2, -4}, {}, -1},
        {"a percentage of a negative total", -3, {}, {0.5f}, -5},
        // In single precision 0.1 + 0.1 + 0.7 times 10 is exactly 9; in double it falls just short.
        {"multipliers summed and applied in float", 10, {}, {0.1f, 0.1f, 0.7f}, 19},
    };
    for (const StatCase& c : cases) {
        PlayerStat stat;
        // The type of the loop variable picks the constructor: an int32_t fills addend, a float
        // fills multiplier.
        for (int32_t addend : c.addends) stat.AddModifier(std::make_shared<PlayerStatModifier>(addend));
        for (float multiplier : c.multipliers) stat.AddModifier(std::make_shared<PlayerStatModifier>(multiplier));
        EXPECT_EQ(stat.Calculate(c.base), c.expected) << c.name;
    }
}

TEST(PlayerStatTest, ModifierConstructorsFillOneSide) {
    PlayerStatModifier flat(3);
    // Comparing with a whole optional checks presence and value at once, since an empty optional
    // never equals one that holds 3.
    EXPECT_EQ(flat.addend, std::optional<int32_t>(3));
    EXPECT_FALSE(flat.multiplier.has_value());
    PlayerStatModifier percent(0.25f);
    EXPECT_FALSE(percent.addend.has_value());
    EXPECT_EQ(percent.multiplier, std::optional<float>(0.25f));
}

TEST(PlayerStatTest, ModifierChangesRaiseTheEventButInPlaceEditsDoNot) {
    PlayerStat stat;
    int32_t raised = 0;
    stat.onModifiersChanged.Add(Engine::Action<>::Handler::Bind(&raised, [&raised] { ++raised; }));

    auto twice = std::make_shared<PlayerStatModifier>(1);
    stat.AddModifier(twice);
    stat.AddModifier(twice);
    EXPECT_EQ(stat.Calculate(0), 2) << "a modifier added twice counts twice";
    EXPECT_EQ(raised, 2);

    // The stat holds the shared object itself, not a copy, so both occurrences now read 5 and the
    // sum becomes 10.
    twice->addend = 5;
    EXPECT_EQ(raised, 2) << "an edit in place raises nothing";
    EXPECT_EQ(stat.Calculate(0), 10) << "but the next calculation sees it";

    stat.RemoveModifier(twice);
    EXPECT_EQ(stat.Calculate(0), 5) << "removal takes one occurrence";
    // This modifier has the same value as the one in the stat but is another object. The sum stays
    // 5, so removal goes by identity, not by value.
    stat.RemoveModifier(std::make_shared<PlayerStatModifier>(5));
    EXPECT_EQ(stat.Calculate(0), 5) << "a modifier never added changes nothing";
    // Two additions and two removals make 4.
    EXPECT_EQ(raised, 4) << "removals raise, also of a modifier never added";
    stat.RemoveModifier(twice);
    EXPECT_EQ(stat.Calculate(0), 0);
}

TEST(PlayerStatTest, AddingNoModifierIsRefused) {
    PlayerStat stat;
    int32_t raised = 0;
    stat.onModifiersChanged.Add(Engine::Action<>::Handler::Bind(&raised, [&raised] { ++raised; }));
    // The refusal comes before any change: the list stays empty and the event is not raised.
    EXPECT_THROW(stat.AddModifier(nullptr), Engine::ArgumentNullException);
    EXPECT_EQ(stat.modifiers.Count(), 0);
    EXPECT_EQ(raised, 0);
}

TEST(PlayerStatTest, EveryHookRunsAndTheLastSubscribedAnswers) {
    PlayerStat stat;
    stat.AddModifier(std::make_shared<PlayerStatModifier>(1));
    std::vector<std::string> calls;
    // These two integers only lend their addresses as distinct owners for Bind; their values are
    // never read.
    int first = 0;
    int second = 0;
    // Kept in a variable because the same handler is passed to -= and added again further down.
    auto doubled = PlayerStat::CalculateHandler::Bind(&first, [&calls](int32_t v) {
        calls.push_back("double " + std::to_string(v));
        return v * 2;
    });
    auto minusOne = PlayerStat::CalculateHandler::Bind(&second, [&calls](int32_t v) {
        calls.push_back("minus one " + std::to_string(v));
        return v - 1;
    });
    stat.onCalculate += doubled;
    stat.onCalculate += minusOne;
    // The computed result is 3 + 1 = 4. The hooks answer 8 and 3, and the last answer, 3, is
    // returned; chained hooks would have given 8 - 1 = 7.
    EXPECT_EQ(stat.Calculate(3), 3) << "the later hook decides, from the computed result";
    EXPECT_EQ(calls, (std::vector<std::string>{"double 4", "minus one 4"})) << "each hook sees the computed result";

    stat.onCalculate -= minusOne;
    EXPECT_EQ(stat.Calculate(3), 8);
    stat.onCalculate += doubled;
    EXPECT_EQ(stat.onCalculate.Count(), 2) << "the same hook may be added twice";
    // Each -= takes off one occurrence, so a hook added twice needs two removals before the plain
    // 3 + 1 = 4 comes back.
    stat.onCalculate -= doubled;
    stat.onCalculate -= doubled;
    EXPECT_EQ(stat.Calculate(3), 4) << "without hooks the result stands";
}

} // namespace
} // namespace AvatarTests
