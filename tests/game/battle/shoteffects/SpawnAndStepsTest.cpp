// The effects that act on the avatar's aimed projectiles or fire new ones.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/ability/ModifyRemainingStepsEffect.h"
#include "game/battle/ability/SpawnProjectile.h"
#include "game/core/ModifyInt.h"
#include "ShotEffectsFixture.h"

namespace ShotEffectTests {
namespace {

using DM::ModifyOp;

// Notes the order in which copies are shot, across copies.
class OrderedShot : public Testing::ProjectileDouble {
public:
    // The list is static, so all copies write into one sequence. It also outlives a test, and
    // SpawnTest::SetUp has to clear it or pointers from an earlier test would remain.
    static inline std::vector<const DM::Projectile*> order;
    Task<> Shoot(Ref<Entity> by, float speedBoost) override {
        // The note is taken before the base class shoots, so the order is that of the calls. The
        // pointers serve only for comparison.
        order.push_back(this);
        return ProjectileDouble::Shoot(by, speedBoost);
    }
};

class StepsTest : public ShotEffectTest {
protected:
    // Three shots are set up to tell the lists apart: the avatar's own projectile, a second one
    // added to its aimed list, and a bystander that only the ability knows.
    void SetUp() override {
        ShotEffectTest::SetUp();
        effect = Add<DM::ModifyRemainingStepsEffect>();
        Ready();
        other = MakeShot("Other");
        avatar->aimedProjectiles.Add(other);
        bystander = MakeShot("Bystander");  // the ability's, not aimed
        ability->projectiles().Add(bystander);
    }
    Ref<DM::ModifyRemainingStepsEffect> effect;
    Ref<DM::Projectile> other;
    Ref<DM::Projectile> bystander;
};

TEST_F(StepsTest, EveryAimedProjectileChangesAndItsRangeGrowsByTheChange) {
    struct Case {
        ModifyOp op;
        int32_t operand;
        int32_t before;
        int32_t after;
    };
    // The last case pins the rounding: -7 divided by 2 gives -3, towards zero, and not -4. The
    // change is then +4, so the range grows from 1000 to 1400. Setting 3 to 0 is a change of -3
    // and shrinks it to 700.
    const Case cases[] = {
        {ModifyOp::Add, 2, 3, 5},       {ModifyOp::Set, 0, 3, 0},      {ModifyOp::Subtract, 1, 3, 2},
        {ModifyOp::Multiply, 3, 2, 6},  {ModifyOp::Divide, 2, -7, -3},
    };
    for (const Case& c : cases) {
        effect->op = c.op;
        effect->value = std::make_shared<DM::VariableReference>(c.operand);
        // Steps and range are reset for every case, since the effect changes the stored values and
        // one case would otherwise run on into the next.
        for (const Ref<DM::Projectile>& shot : {avatar->projectile(), other, bystander}) {
            shot->stepsRemaining = c.before;
            shot->totalDistance = 1000.0f;
        }
        // The event names only one shot and carries no impact, yet both aimed shots must change:
        // the targets come from the avatar's list and not from the arguments.
        ASSERT_TRUE(effect->OnProjectileImpact(other, nullptr, nullptr).IsCompletedSuccessfully());
        for (const Ref<DM::Projectile>& shot : {avatar->projectile(), other}) {
            EXPECT_EQ(shot->stepsRemaining, c.after) << static_cast<int>(c.op);
            // Step size 100: the change, not the new count, widens the range.
            EXPECT_FLOAT_EQ(shot->totalDistance, 1000.0f + 100.0f * static_cast<float>(c.after - c.before));
        }
        EXPECT_EQ(bystander->stepsRemaining, c.before) << "only the avatar's aimed list counts";
    }
}

TEST_F(StepsTest, TheOperandIsTheAbilityVariableAndABadOpFaultsWithoutAChange) {
    effect->op = ModifyOp::Add;
    // A reference built from a string is looked up by name, unlike the plain numbers used above.
    // The value 7 turns the one remaining step into 8.
    effect->value = std::make_shared<DM::VariableReference>(Engine::String("plain"));  // 7
    other->stepsRemaining = 1;
    ASSERT_TRUE(effect->OnTurnBegin().IsCompletedSuccessfully());
    EXPECT_EQ(other->stepsRemaining, 8);

    // This value matches no operation. The count must still read 8 afterwards, so the fault comes
    // before anything is written back.
    effect->op = static_cast<ModifyOp>(9);
    Task<> bad = effect->OnTurnBegin();
    EXPECT_TRUE(bad.IsFaulted());
    EXPECT_EQ(other->stepsRemaining, 8);
}

class SpawnTest : public ShotEffectTest {
protected:
    // Each test starts from three copies in a cone, 15 degrees apart, with four steps each. Tests
    // change single fields of projectileData afterwards, which works because the effect reads them
    // when it fires.
    void SetUp() override {
        ShotEffectTest::SetUp();
        OrderedShot::order.clear();
        effect = Add<DM::SpawnProjectile>();
        Ready();
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::Entity, OrderedShot>("Spark");
        prefabs.push_back(prefab);
        effect->projectileData->projectilePrefab = prefab->GetComponent<OrderedShot>();
        effect->projectileData->repeatMode = DM::ProjectileRepeatMode::Fixed;
        effect->projectileData->repeatCount = 3;
        effect->projectileData->angleShape = DM::ProjectileAngleShape::Cone;
        effect->projectileData->angleBetweenProjectiles = 15.0f;
        effect->steps = std::make_shared<DM::VariableReference>(4);
        source = ShotAt(Vector2(120, -40), "Source");
    }
    std::shared_ptr<ImpactRecord> Impact() {
        // The values are chosen to differ. The record's point (125, -40) is not the source's
        // position (120, -40), and the incoming, outgoing and normal directions are three
        // different vectors, so the checks can tell which of them a copy uses.
        return std::make_shared<ImpactRecord>(source, Vector2(125, -40), Vector2(1, 0), Vector2(-1, 0), Vector2(0, 1), 0,
                                              false, false, false);
    }
    Ref<DM::SpawnProjectile> effect;
    Ref<DM::Projectile> source;
};

TEST_F(SpawnTest, CopiesLeaveTheHitPointAlongTheNormalNewestFirstAndJoinTheAvatarsShots) {
    // The count is compared as a difference, so the test does not depend on shoot tasks the set-up
    // may have left.
    const int32_t tasksBefore = avatar->shootTasks.Count();
    ASSERT_TRUE(effect->OnProjectileImpact(source, Impact(), nullptr).IsCompletedSuccessfully());

    ASSERT_EQ(ability->projectiles().Count(), 3);
    EXPECT_EQ(avatar->aimedProjectiles.Count(), 4) << "the own projectile and the three copies";
    EXPECT_EQ(avatar->shootTasks.Count(), tasksBefore + 3);
    std::vector<const DM::Projectile*> newestFirst;
    // The loop runs from the last index to the first, building the list in reverse order of
    // joining. It must equal the order in which Shoot was called.
    for (int32_t i = 2; i >= 0; --i) {
        Ref<OrderedShot> copy = ability->projectiles()[i].As<OrderedShot>();
        ASSERT_TRUE(copy);
        newestFirst.push_back(copy.get());
        EXPECT_EQ(Vector2(copy->transform()->position()), Vector2(120, -40));
        ASSERT_EQ(copy->aims.size(), 1u);
        EXPECT_EQ(copy->aims[0].direction, Vector2(0, 1));
        // The double stores the steps it had when it was aimed, so a 4 here also proves the order
        // of the two calls.
        EXPECT_EQ(copy->aims[0].stepsRemaining, 4) << "the steps are set before the aim";
        EXPECT_EQ(copy->shots, 1);
        EXPECT_EQ(copy->shooter, avatar->entity());
        EXPECT_FLOAT_EQ(copy->lastSpeedBoost, 1.0f);
    }
    EXPECT_EQ(OrderedShot::order, newestFirst);
    EXPECT_NE(ability->projectiles()[0]->shootModifications->angleOffset,
              ability->projectiles()[2]->shootModifications->angleOffset)
        << "the cone spreads them";
}

TEST_F(SpawnTest, ARepeatOfNothingShootsNothingAndNoImpactFaults) {
    effect->projectileData->repeatCount = 0;
    ASSERT_TRUE(effect->OnProjectileImpact(source, Impact(), nullptr).IsCompletedSuccessfully());
    EXPECT_EQ(ability->projectiles().Count(), 0);
    EXPECT_TRUE(OrderedShot::order.empty());
    // The repeat count is still 0 at this point, so the impact is needed even when no copy would
    // be made.
    EXPECT_TRUE(effect->OnProjectileImpact(source, nullptr, nullptr).IsFaulted());
}

} // namespace
} // namespace ShotEffectTests
