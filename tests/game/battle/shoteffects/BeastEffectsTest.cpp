// The effects that act on the fight's beast and clock: condition buildup,
// distraction, the rampage counter, beast stats and the freeze frame.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/battle/ability/BuildupConditionEffect.h"
#include "game/battle/ability/DistractBeastEffect.h"
#include "game/battle/ability/FreezeFrameEffect.h"
#include "game/battle/ability/IncreaseRampageCounter.h"
#include "game/battle/ability/ModifyBeastStatEffect.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/World.h"
#include "game/core/Resource.h"
#include "game/state/BeastStats.h"
#include "support/LogCapture.h"
#include "ShotEffectsFixture.h"

namespace ShotEffectTests {
namespace {

using Mode = DM::DistractBeastEffect::CancelMode;

TEST_F(BeastEffectTest, BuildupByLevelIsTheFlooredSingleProductAndStillRunsAtZero) {
    Ref<DM::BuildupConditionEffect> effect = Add<DM::BuildupConditionEffect>();
    Ready();
    // Level 5 times the multiplier 0.5 gives 2.5, which is rounded down to 2.
    b->Setup(5, 3);
    effect->conditionType = DM::BeastConditionType::Slow;
    effect->amountMode = DM::BuildupConditionEffect::AmountMode::BeastLevel;
    effect->levelMultiplier = 0.5f;
    EXPECT_EQ(effect->CalculateBuildup(), 2) << "floor of 2.5";
    // A mode outside the enum yields no buildup instead of throwing.
    effect->amountMode = static_cast<DM::BuildupConditionEffect::AmountMode>(7);
    EXPECT_EQ(effect->CalculateBuildup(), 0);

    effect->amountMode = DM::BuildupConditionEffect::AmountMode::Fixed;
    effect->amount = std::make_shared<DM::VariableReference>(1);
    std::shared_ptr<DM::Resource> counter = b->beast->GetConditionBuildup(DM::BeastConditionType::Slow);
    ASSERT_TRUE(counter);
    // Read beforehand so the check is on the gain of 1, whatever the counter started from.
    const int32_t before = counter->amount();
    Task<> built = effect->OnAbilityStart();
    StepUntil([&] { return built.IsCompleted(); }, 60);
    ASSERT_TRUE(built.IsCompletedSuccessfully());
    EXPECT_EQ(counter->amount(), before + 1);

    // At level 1 the product is 0.5 and floors to 0. The handler must still run to completion with
    // that amount.
    b->beast->stats()->level()->amount(1);
    effect->amountMode = DM::BuildupConditionEffect::AmountMode::BeastLevel;
    EXPECT_EQ(effect->CalculateBuildup(), 0);
    Task<> zero = effect->OnAbilityStart();
    StepUntil([&] { return zero.IsCompleted(); }, 60);
    EXPECT_TRUE(zero.IsCompletedSuccessfully());
}

class DistractTest : public BeastEffectTest {
protected:
    // Sets up one attack on the right tile and two on the left, one of them inactive, so the modes
    // can be told apart by which names end up cancelled.
    void SetUp() override {
        BeastEffectTest::SetUp();
        effect = Add<DM::DistractBeastEffect>();
        Ready();
        left = Tile("Left");
        right = Tile("Right");
        claw = Attack("Claw", right, true);
        bite = Attack("Bite", left, true);
        tail = Attack("Tail", left, false);
    }
    Ref<Testing::AttackDouble> Attack(const char* name, const Ref<DM::BeastScale>& carrier, bool active) {
        Ref<Testing::AttackDouble> attack = b->AddAttack(name, active);
        // Ties the attack to a tile, which is the link the effect follows from a hit entity to the
        // attack to cancel.
        attack->attackingTiles.Add(carrier->gameObject()->GetComponent<DM::TileData>());
        return attack;
    }
    // Goes through the attacks in a fixed order, so the result can be compared with a literal list
    // whatever order the effect cancelled them in.
    std::vector<std::string> Cancelled() const {
        std::vector<std::string> names;
        for (const auto& attack : {claw, bite, tail})
            if (attack->isCancelled) names.push_back(attack->name().str());
        return names;
    }
    // A null impact is sent through OnAbilityEnd, which carries none; this is how FromImpact gets
    // to run without an impact. The handler has to complete in every case, including those where
    // it cancels nothing.
    void Run(std::shared_ptr<ImpactRecord> impact) {
        Task<> done = impact ? effect->OnProjectileImpact(MakeShot(), impact, nullptr) : effect->OnAbilityEnd();
        ASSERT_TRUE(done.IsCompletedSuccessfully());
    }

    Ref<DM::DistractBeastEffect> effect;
    Ref<DM::BeastScale> left, right;
    Ref<Testing::AttackDouble> claw, bite, tail;
};

TEST_F(DistractTest, EachModeCancelsItsOwnShareOfTheAttacks) {
    struct Case {
        Mode mode;
        bool withImpact;
        std::vector<std::string> cancelled;
        int errors;
    };
    Ref<DM::Projectile> shot = MakeShot();
    const Case cases[] = {
        {Mode::All, false, {"Claw", "Bite", "Tail"}, 0},  // inactive ones too
        {Mode::FromImpact, true, {"Claw"}, 0},            // only the first hit tile's attack
        {Mode::FromImpact, false, {}, 1},                 // no impact: logged, nothing
        {static_cast<Mode>(5), true, {}, 0},
    };
    for (const Case& c : cases) {
        // The attacks are shared by all cases, so the flags of the previous case have to be
        // cleared first.
        for (const auto& attack : {claw, bite, tail}) attack->isCancelled = false;
        effect->cancelMode = c.mode;
        Testing::LogCapture log;
        // The hit list starts with the avatar, which is no beast tile and is passed over. The
        // right tile comes next and gives Claw; the left tile after it is not used, so Bite stays.
        Run(c.withImpact ? MakeImpact(shot, {avatar->entity(), EntityOf(right), EntityOf(left)}) : nullptr);
        EXPECT_EQ(Cancelled(), c.cancelled) << static_cast<int>(c.mode);
        EXPECT_EQ(log.Count(Engine::LogType::Error), c.errors);
    }
}

TEST_F(DistractTest, ARandomDistractionPicksAnActiveAttackOrNothing) {
    effect->cancelMode = Mode::RandomActive;
    // A fixed seed makes the pick repeatable. The checks accept either active attack, so they do
    // not depend on which one the seed gives.
    Engine::Random::InitState(3);
    Run(nullptr);
    std::vector<std::string> cancelled = Cancelled();
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_NE(cancelled[0], "Tail") << "an inactive attack is never picked";

    for (const auto& attack : {claw, bite, tail}) attack->isCancelled = false;
    // With Tail inactive from the start, no active attack is left to pick from, and the handler
    // completes without cancelling any.
    claw->gameObject()->SetActive(false);
    bite->gameObject()->SetActive(false);
    Run(nullptr);
    EXPECT_TRUE(Cancelled().empty());

    // An arena-only hit cancels nothing either.
    effect->cancelMode = Mode::FromImpact;
    Run(MakeImpact(MakeShot(), {}));
    EXPECT_TRUE(Cancelled().empty());
}

TEST_F(BeastEffectTest, TheRampageCounterGainsPastItsMaximum) {
    Ref<DM::IncreaseRampageCounter> effect = Add<DM::IncreaseRampageCounter>();
    effect->amount = std::make_shared<DM::VariableReference>(2);
    Ready();
    // The counter starts at 0 with a maximum of 1. Adding 2 gives 2, so the maximum does not hold
    // the gain back.
    fight->flee(std::make_shared<DM::Resource>(0, 1, true));
    ASSERT_TRUE(effect->OnTurnBegin().IsCompletedSuccessfully());
    EXPECT_EQ(fight->flee()->amount(), 2);
}

TEST_F(BeastEffectTest, StatChangesAddOrScaleRoundDownAndClampAtZero) {
    Ref<DM::ModifyBeastStatEffect> effect = Add<DM::ModifyBeastStatEffect>();
    Ready();
    using StatMode = DM::ModifyBeastStatEffect::ModifyMode;
    struct Case {
        int32_t stat;
        StatMode mode;
        int32_t amount;
        float multiplier;
        int32_t strength, defense, aggro;  // after, from 3, 2, 4
    };
    // The first case is 3 * 0.5 = 1.5, rounded down to 1. The second is 2 - 5 = -3, held at 0.
    // Each row also lists the two stats that must stay as they were.
    const Case cases[] = {
        {0, StatMode::Multiplier, 0, 0.5f, 1, 2, 4},
        {1, StatMode::Fixed, -5, 1.0f, 3, 0, 4},
        {2, StatMode::Fixed, 3, 1.0f, 3, 2, 7},
        {2, StatMode::Multiplier, 0, 0.3f, 3, 2, 1},  // 1.2 rounds down
        {3, StatMode::Fixed, 5, 1.0f, 3, 2, 4},       // no such stat: nothing
    };
    for (const Case& c : cases) {
        // New stats for each case, so that changes do not add up from row to row. The order is
        // level, strength, defense, aggro.
        b->beast->stats(std::make_shared<DM::BeastStats>(1, 3, 2, 4));
        effect->stat = c.stat;
        effect->mode = c.mode;
        effect->amount = std::make_shared<DM::VariableReference>(c.amount);
        effect->multiplier = c.multiplier;
        ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
        const auto& stats = *b->beast->stats();
        EXPECT_EQ(stats.strength()->amount(), c.strength) << c.stat;
        EXPECT_EQ(stats.defense()->amount(), c.defense) << c.stat;
        EXPECT_EQ(stats.aggro()->amount(), c.aggro) << c.stat;
    }
    effect->stat = 0;
    // An unknown mode on a valid stat faults, unlike an unknown stat, which is ignored. Strength
    // still reads 3, so nothing was written before the fault.
    effect->mode = static_cast<StatMode>(2);
    Task<> bad = effect->OnAbilityStart();
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_EQ(b->beast->stats()->strength()->amount(), 3);
}

TEST_F(BeastEffectTest, AFreezeScalesByTheGameSettingAndNeverCutsALongerOneShort) {
    Ref<DM::FreezeFrameEffect> effect = Add<DM::FreezeFrameEffect>();
    Ready();
    Ref<DM::GameManager> manager = GameObject::New<DM::GameManager>("Game")->GetComponent<DM::GameManager>();
    // The setting multiplies each effect's own duration, so 0.1 becomes a freeze of 0.2.
    manager->freezeFrameMultiplier = 2.0f;

    // A duration of 0 completes normally and leaves the timer at 0.
    effect->duration = 0.0f;
    ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
    EXPECT_EQ(DM::World::freezeTimer, 0.0f);

    effect->duration = 0.1f;
    ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(DM::World::freezeTimer, 0.2f);
    DM::World::freezeTimer = 0.5f;  // a longer freeze already running
    ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(DM::World::freezeTimer, 0.5f);
    // The timer becomes the larger of what is left and the new length: 0.05 against 0.2 gives 0.2.
    // The two are not added, which would give 0.25.
    DM::World::freezeTimer = 0.05f;  // a shorter one: the new length counts from now
    ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(DM::World::freezeTimer, 0.2f);
}

} // namespace
} // namespace ShotEffectTests
