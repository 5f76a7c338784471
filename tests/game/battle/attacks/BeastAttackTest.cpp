// Beast attacks: who carries them, when they show, what they hit and for how
// much, cancellation, and the status-field preview's life.
#include <memory>
#include <vector>

#include "AttackFixture.h"
#include "engine/core/Object.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/StatusField.h"

namespace AttackTests {
namespace {

// Drives circular beast attacks through showing, cancelling and triggering, and measures the
// outcome on avatars and status fields. Tests create carriers first, then set the beast's
// strength, then build the attack, which subscribes to its carriers' deaths and revivals when it
// wakes. The number of living carriers decides whether it can attack, and that in turn decides
// whether it shows. Triggering looks for avatars in the circle and takes health from them, or
// turns a previewed status field into a live one.
struct DamageCase {
    int strength;
    float modifier;
    // Health lost out of 20, the product rounded up: 3 * 1.5 = 4.5 gives 5, and 5 * 0.1 = 0.5
    // gives 1.
    int dealt;
};

class AttackDamageTest : public AttackTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(AttackDamageTest, DealsTheCeilingOfModifierTimesStrength) {
    const DamageCase& row = GetParam();
    SetupBeast(row.strength);
    auto avatar = Standing(0.0f, 0.0f, 20);
    // The attack has no carriers, so nothing but the modifier and the strength affects the result,
    // and the avatar stands at the very centre.
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 200.0f, {});
    attack->damageModifier(row.modifier);
    Trigger(attack);
    EXPECT_EQ(avatar->entity()->health()->amount(), 20 - row.dealt);
}

// The rows with a fraction (4.5, 3.5 and 0.5) would come out one lower if the product were cut off
// instead of rounded up.
INSTANTIATE_TEST_SUITE_P(Table, AttackDamageTest,
                         ::testing::Values(DamageCase{3, 1.5f, 5}, DamageCase{3, 0.0f, 0}, DamageCase{4, 1.0f, 4},
                                           DamageCase{7, 0.5f, 4}, DamageCase{5, 0.1f, 1}));

TEST_F(AttackTest, HitsOnlyAvatarsWhoseOriginIsInsideOnePerHitWithTheFirstCarrierAsDealer) {
    auto first = Scale("First");
    auto second = Scale("Second");
    SetupBeast(2);
    auto inside = Standing(1000.0f, 0.0f);
    // Its body would reach the area; its origin does not.
    auto outside = Standing(1000.0f, 100.5f);
    // The avatars stand 0 and 100.5 from the centre, so the second misses the radius of 100 by
    // half a unit.
    auto attack = CircleAttack("Slam", {1000.0f, 0.0f}, 100.0f, {first, second});

    std::vector<std::shared_ptr<DM::DamageRecord>> hits;
    // The handler writes into the local vector by reference, so hits must stay alive for as long
    // as the event can fire. Holding the records themselves lets the dealer be checked after the
    // trigger has ended.
    inside->entity()->onDamaged->Add(DM::Entity::DamageEvent::SyncHandler::Bind(
        &hits, [&hits](std::shared_ptr<DM::DamageRecord> record) { hits.push_back(record); }));
    Trigger(attack);

    ASSERT_EQ(attack->overlappingEntities().Count(), 1);
    EXPECT_EQ(attack->overlappingEntities()[0], inside->entity());
    EXPECT_EQ(inside->entity()->health()->amount(), 18);
    EXPECT_EQ(outside->entity()->health()->amount(), 20);
    ASSERT_EQ(hits.size(), 1u);
    // Both carriers are alive, so the dealer follows from their order in the list; two carriers
    // still make one hit, which costs 2 health.
    EXPECT_EQ(hits[0]->attackingEntity(), first->entity());
}

TEST_F(AttackTest, EvaluatingAnInactiveAttackAnswersAtOnceAndLeavesItInactiveAndBalanced) {
    auto carrier = Scale("Carrier");
    SetupBeast(1);
    auto avatar = Standing(0.0f, 0.0f);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {carrier});
    // Counted after the attack woke, so the numbers include its own handlers; switching it off
    // must take exactly one from each event.
    const int dieBefore = Handlers(carrier->entity()->onDie);
    const int reviveBefore = Handlers(carrier->entity()->onResurrect);
    attack->gameObject()->SetActive(false);
    EXPECT_EQ(Handlers(carrier->entity()->onDie), dieBefore - 1);

    // The result is there without a step. Unchanged handler counts afterwards show that the
    // evaluation leaves no subscription behind on the carriers.
    attack->EvaluateAllOverlappingEntities();
    ASSERT_EQ(attack->overlappingEntities().Count(), 1);
    EXPECT_FALSE(attack->gameObject()->activeSelf());
    EXPECT_EQ(Handlers(carrier->entity()->onDie), dieBefore - 1);
    EXPECT_EQ(Handlers(carrier->entity()->onResurrect), reviveBefore - 1);
    attack->gameObject()->SetActive(true);
    EXPECT_EQ(Handlers(carrier->entity()->onDie), dieBefore);
    EXPECT_EQ(Handlers(carrier->entity()->onResurrect), reviveBefore);
}

struct CarrierCase {
    // Living carriers needed; 0 stands for the whole list, so with three carriers it behaves like
    // 3.
    int necessary;
    int killed;  // of three carriers
    bool canAttack;
};

class CarrierCountTest : public AttackTest, public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(CarrierCountTest, CountsLivingCarriersWithZeroMeaningAll) {
    const CarrierCase& row = GetParam();
    auto a = Scale("A");
    auto c = Scale("B");
    auto d = Scale("C");
    SetupBeast(1);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {a, c, d}, row.necessary);
    const Ref<DM::BeastScale> order[] = {a, c, d};
    for (int i = 0; i < row.killed; ++i) Kill(order[i]);
    EXPECT_EQ(attack->canAttack(), row.canAttack);
}

// With 2 needed, one death leaves two carriers and the attack stands, while two deaths leave one
// and it fails. With 0, a single death is already too many.
INSTANTIATE_TEST_SUITE_P(Table, CarrierCountTest,
                         ::testing::Values(CarrierCase{2, 1, true}, CarrierCase{2, 2, false}, CarrierCase{0, 0, true},
                                           CarrierCase{0, 1, false}, CarrierCase{3, 0, true},
                                           CarrierCase{1, 2, true}, CarrierCase{1, 3, false}));

TEST_F(AttackTest, AnAttackWithoutCarriersCanAlwaysAttackUnlessCancelled) {
    SetupBeast(1);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {});
    EXPECT_TRUE(attack->canAttack());
    // Cancelling overrides the carrier count, which an empty list otherwise satisfies.
    attack->Cancel();
    EXPECT_FALSE(attack->canAttack());
}

TEST_F(AttackTest, AShownAttackHidesWhenTooFewCarriersLiveAndShowsWhenTheyReturn) {
    auto a = Scale("A");
    auto c = Scale("B");
    auto d = Scale("C");
    SetupBeast(1);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {a, c, d}, 2);
    attack->Show();
    ASSERT_TRUE(attack->isShown() && RendererOn(attack));

    Kill(a);
    EXPECT_TRUE(attack->isShown() && RendererOn(attack));
    // One living carrier is below the two needed, so the attack hides without a call to Hide. The
    // revival below brings it back without a call to Show.
    Kill(c);
    EXPECT_FALSE(attack->isShown() || RendererOn(attack));
    Revive(c);
    EXPECT_TRUE(attack->isShown() && RendererOn(attack));
}

TEST_F(AttackTest, ShowingAnAttackThatCannotAttackDrawsNothing) {
    auto a = Scale("A");
    SetupBeast(1);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {a});
    // Hidden before its carrier dies, so the later Show is a fresh request that the attack has to
    // refuse by itself.
    attack->Hide();
    Kill(a);
    attack->Show();
    EXPECT_FALSE(attack->isShown() || RendererOn(attack));
}

TEST_F(AttackTest, ACancelledAttackDoesNothingOnceAndCanAttackAfterwards) {
    SetupBeast(3);
    auto avatar = Standing(0.0f, 0.0f, 20);
    auto attack = CircleAttack("Slam", {0.0f, 0.0f}, 100.0f, {});
    attack->Show();
    attack->Cancel();
    EXPECT_FALSE(attack->isShown());
    // This trigger uses up the cancellation instead of hitting. The next one deals the full
    // strength of 3, from 20 down to 17.
    Trigger(attack);
    EXPECT_EQ(avatar->entity()->health()->amount(), 20);
    EXPECT_FALSE(attack->isCancelled);
    EXPECT_TRUE(attack->canAttack());
    Trigger(attack);
    EXPECT_EQ(avatar->entity()->health()->amount(), 17);
}

class StatusFieldAttackTest : public AttackTest {
protected:
    void SetUp() override {
        AttackTest::SetUp();
        prefabAsset = GameObject::NewAsset("Field");
        prefab = Ref<GameObject>(prefabAsset)->AddComponent<DM::StatusField>();
        SetupBeast(1);
        attack = CircleAttack("Puddle", {300.0f, 0.0f}, 150.0f, {}, 0, DM::AttackType::StatusField);
        // The prefab has to be set before the first Show, which makes the preview from it.
        attack->statusFieldPrefab = prefab;
    }
    void TearDown() override {
        attack = nullptr;
        AttackTest::TearDown();
    }

    // Previews count too: one is registered with the manager as soon as the attack is shown.
    int Fields() const { return manager->statusFields.Count(); }

    std::shared_ptr<GameObject> prefabAsset;
    Ref<DM::StatusField> prefab;
    Ref<DM::BeastAttack> attack;
};

TEST_F(StatusFieldAttackTest, ShowMakesOnePreviewAtTheCircleCentreAndShowingAgainKeepsIt) {
    attack->Show();
    ASSERT_TRUE(attack->statusField);
    Ref<DM::StatusField> preview = attack->statusField;
    EXPECT_TRUE(preview->isPreview);
    EXPECT_EQ(preview->transform()->position(), Engine::Vector3(300.0f, 0.0f, 0.0f));
    attack->Show();
    EXPECT_EQ(attack->statusField, preview);
    EXPECT_EQ(Fields(), 1);
}

TEST_F(StatusFieldAttackTest, HidingAnUnfiredPreviewDestroysItsObject) {
    attack->Show();
    Ref<GameObject> previewObject = attack->statusField->gameObject();
    attack->Hide();
    // The object's removal is checked after a step, when the destruction asked for by Hide has
    // taken effect.
    Step();
    EXPECT_FALSE(attack->statusField);
    EXPECT_FALSE(previewObject);
    EXPECT_EQ(Fields(), 0);
}

TEST_F(StatusFieldAttackTest, AFiredFieldGoesLiveAndOutlivesTheHide) {
    attack->Show();
    Ref<DM::StatusField> field = attack->statusField;
    // Firing makes the attack let go of the field, so the Hide below finds no preview to destroy.
    Trigger(attack);
    EXPECT_FALSE(attack->statusField);
    EXPECT_FALSE(field->isPreview);
    attack->Hide();
    Step();
    EXPECT_TRUE(field);
    EXPECT_EQ(Fields(), 1);
}

} // namespace
} // namespace AttackTests
