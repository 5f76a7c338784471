/*
 * Checks how a collision value turns prioritised modifiers into a layer bit mask. The tests build
 * modifiers from a mode, a priority and a list of layers, add or remove them on the fixture's
 * value and compare the mask it then holds. Adding and removing recompute that mask at once, so
 * most tests read it straight after the change. The layer names live in shared engine state, which
 * is why the fixture registers three of them before a test and resets them after it.
 */
#include <climits>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/LayerMask.h"
#include "game/battle/fight/CollisionValue.h"

namespace {

using DM::CollisionModifier;
using DM::CollisionValue;
using DM::GameLayer;

// The layer's number is its bit position: BeastCore is 12, so its bit is 1 << 12 = 4096.
constexpr int32_t Bit(GameLayer layer) { return 1 << static_cast<int32_t>(layer); }

std::shared_ptr<CollisionModifier> Modifier(int32_t mode, int32_t priority, std::initializer_list<GameLayer> layers) {
    auto modifier = std::make_shared<CollisionModifier>();
    modifier->mode = mode;
    modifier->priority = priority;
    modifier->layers = layers;
    return modifier;
}

// The project's layer table names the beast layers; 17 stays unnamed here.
class CollisionValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::LayerMask::SetLayerName(10, "BeastBarrier");
        Engine::LayerMask::SetLayerName(12, "BeastCore");
        Engine::LayerMask::SetLayerName(13, "BeastScale");
    }
    void TearDown() override { Engine::LayerMask::ResetLayerNames(); }

    // Mode 0 turns the listed layers on; priority 0 lets the priority 1 modifiers below overrule
    // it.
    std::shared_ptr<CollisionModifier> base =
        Modifier(0, 0, {GameLayer::BeastBarrier, GameLayer::BeastCore, GameLayer::BeastScale});
    CollisionValue value;
};

TEST_F(CollisionValueTest, NoModifiersGiveNoLayers) {
    EXPECT_EQ(value.layerMask(), 0);
    value.RecalculateLayerMask();
    EXPECT_EQ(value.layerMask(), 0);
}

TEST_F(CollisionValueTest, HigherPriorityDecidesAndRemovalRestores) {
    auto pierce = Modifier(1, 1, {GameLayer::BeastScale});
    value.AddModifier(base);
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastBarrier) | Bit(GameLayer::BeastCore) | Bit(GameLayer::BeastScale));
    // On BeastScale priority 1 beats 0, and mode 1 clears the bit. The two layers pierce does not
    // list are still decided by base.
    value.AddModifier(pierce);
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastBarrier) | Bit(GameLayer::BeastCore));
    value.RemoveModifier(pierce);
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastBarrier) | Bit(GameLayer::BeastCore) | Bit(GameLayer::BeastScale));
}

struct TieCase {
    const char* name;
    int32_t firstMode, secondMode;
    bool on;
};

class CollisionTies : public CollisionValueTest, public ::testing::WithParamInterface<TieCase> {};

TEST_P(CollisionTies, EarlierModifierWinsATie) {
    value.AddModifier(Modifier(GetParam().firstMode, 5, {GameLayer::BeastCore}));
    value.AddModifier(Modifier(GetParam().secondMode, 5, {GameLayer::BeastCore}));
    EXPECT_EQ(value.layerMask(), GetParam().on ? Bit(GameLayer::BeastCore) : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, CollisionTies,
                         ::testing::Values(TieCase{"OnThenOff", 0, 1, true}, TieCase{"OffThenOn", 1, 0, false},
                                           TieCase{"AnyNonZeroIsOff", 7, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionValueTest, LowestPriorityNeverDecides) {
    // A modifier has to rank above INT_MIN to decide a layer, so this one leaves the bit clear
    // even with no rival.
    value.AddModifier(Modifier(0, INT_MIN, {GameLayer::BeastCore}));
    EXPECT_EQ(value.layerMask(), 0);
}

TEST_F(CollisionValueTest, ModifierAddedTwiceCountsUntilRemovedTwice) {
    auto off = Modifier(1, 1, {GameLayer::BeastScale});
    value.AddModifier(base);
    value.AddModifier(off);
    value.AddModifier(off);
    value.RemoveModifier(off);
    // One removal takes out one of the two equal entries: base and one off remain, so the scale
    // bit stays clear.
    EXPECT_EQ(value.modifiers.Count(), 2);
    EXPECT_EQ(value.layerMask() & Bit(GameLayer::BeastScale), 0);
    value.RemoveModifier(off);
    EXPECT_NE(value.layerMask() & Bit(GameLayer::BeastScale), 0);
}

// The mask goes through the layer names: an unnamed layer adds nothing, and a
// removal of a modifier that is absent still recomputes.
TEST_F(CollisionValueTest, MaskFollowsTheLayerNames) {
    value.AddModifier(Modifier(0, 0, {GameLayer::BeastBreakable, GameLayer::BeastCore}));
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastCore));
    Engine::LayerMask::SetLayerName(17, "BeastBreakable");
    // The mask is stored, not worked out on reading, so the new name has no effect until the next
    // recompute.
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastCore));
    value.RemoveModifier(Modifier(0, 0, {}));
    EXPECT_EQ(value.layerMask(), Bit(GameLayer::BeastCore) | Bit(GameLayer::BeastBreakable));
}

TEST_F(CollisionValueTest, NullModifierIsRefused) {
    value.AddModifier(base);
    EXPECT_THROW(value.AddModifier(nullptr), Engine::ArgumentNullException);
    EXPECT_EQ(value.modifiers.Count(), 1);
    // A null left in the list would be met by this recompute; the refusal has to come before the
    // list changes.
    value.RecalculateLayerMask();
    EXPECT_NE(value.layerMask(), 0);
}

} // namespace
