// Trigger tiles (conditions on a tile entity's events, awaited callbacks,
// arming and disarming) and trigger areas (point tests against a shape).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Object.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/beast/TileShape_Path.h"
#include "game/battle/beast/TriggerArea.h"
#include "game/battle/beast/TriggerTile.h"
#include "game/battle/fight/Entity.h"
#include "TilesFixture.h"

namespace TileTests {
namespace {

using DM::Entity;
using DM::ImpactRecord;
using DM::TriggerCondition;
using DM::TriggerEventType;
using DM::TriggerTile;
using Engine::Task;

// Tests how a trigger tile turns the events of its entity into callback runs, and how a trigger
// area decides whether a point lies inside its shape. SetUp builds a beast with two tiles, Arm
// puts a trigger on one of them, and Hit deals damage with an impact that may name either tile,
// both or none. The callback raises the shared counter, which the tests compare after each hit.
// Tests whose callback stays pending or fails call Damage themselves, because Hit insists on a
// finished, successful task. The area tests use a notched outline and need no beast.
class TriggerTest : public BeastTilesTest {
protected:
    void SetUp() override {
        BeastTilesTest::SetUp();
        MakeBeast(2);
        for (const auto& tile : tiles) {
            auto entity = tile->GetComponent<Entity>();
            // With 10 health, a tile outlives the few hits of 1 in a test, while a single hit of
            // 10 kills it.
            entity->health()->max(10);
            entity->health()->amount(10);
        }
    }
    Ref<Entity> EntityOf(int i) const { return tiles[static_cast<std::size_t>(i)]->GetComponent<Entity>(); }

    // Arms tile i as a brain does: the trigger with its condition and a callback counting its runs.
    Ref<TriggerTile> Arm(int i, TriggerCondition condition) {
        // The component is already listening before its condition is set, so the trigger must go
        // by the condition in force when an event arrives.
        Ref<TriggerTile> trigger = tiles[static_cast<std::size_t>(i)]->gameObject()->AddComponent<TriggerTile>();
        trigger->condition = condition;
        trigger->eventType = TriggerEventType::Callback;
        // The callback returns a finished task, so the damage that waits for it finishes within
        // the same call, as Hit requires.
        trigger->callback = TriggerTile::TriggerCallback::Bind(this, [this]() {
            ++fired;
            return Engine::CompletedTask();
        });
        return trigger;
    }
    // An impact that struck the given tiles' entities.
    std::shared_ptr<ImpactRecord> ImpactOn(std::vector<int> hit) const {
        auto impact = std::make_shared<ImpactRecord>(Ref<DM::Projectile>(), Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0),
                                                     Vector2(-1, 0), 1, false, false, false);
        // The entities listed in the impact are what separates a direct hit from damage that
        // reached the tile through a blow elsewhere.
        for (int i : hit) impact->AddEntity(EntityOf(i));
        return impact;
    }
    void Hit(int i, std::shared_ptr<ImpactRecord> impact, int amount = 1) {
        Task<std::shared_ptr<DM::DamageRecord>> done = EntityOf(i)->Damage(amount, nullptr, impact, false, 0);
        // A failed ASSERT leaves only this helper, not the calling test, which carries on with its
        // own checks.
        ASSERT_TRUE(done.IsCompletedSuccessfully());
    }

    // Counts callback runs over all armed triggers. It starts at 0 for each test, since the
    // fixture is built anew.
    int fired = 0;
};

TEST_F(TriggerTest, AwakeFindsTileEntityAndBeast) {
    auto trigger = Arm(0, TriggerCondition::Damaged);
    EXPECT_EQ(trigger->tile(), tiles[0]);
    EXPECT_EQ(trigger->entity(), EntityOf(0));
    EXPECT_EQ(trigger->beast(), beast);
}

// Which damage fires which condition: an impact on this tile, an impact on
// another tile only, no impact at all.
struct DamageCase {
    // Each case holds the condition to arm, then the number of runs expected for each of the three
    // hits.
    TriggerCondition condition;
    int onThisTile;
    int onOtherTile;
    int withoutImpact;
};

class TriggerDamageTest : public TriggerTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(TriggerDamageTest, FiresOnlyForItsKindOfDamage) {
    const DamageCase& c = GetParam();
    Arm(0, c.condition);
    // The impact names both tiles, so a direct hit must be recognised even when this tile is not
    // the only one struck.
    Hit(0, ImpactOn({0, 1}));
    EXPECT_EQ(fired, c.onThisTile);
    // The counter is cleared between hits so that each is judged alone. Three hits of 1 against 10
    // health leave the tile alive, which is why the Died case expects 0 throughout.
    fired = 0;
    Hit(0, ImpactOn({1}));
    EXPECT_EQ(fired, c.onOtherTile);
    fired = 0;
    Hit(0, nullptr);
    EXPECT_EQ(fired, c.withoutImpact);
}

INSTANTIATE_TEST_SUITE_P(Conditions, TriggerDamageTest,
                         ::testing::Values(DamageCase{TriggerCondition::DirectHit, 1, 0, 0},
                                           DamageCase{TriggerCondition::Damaged, 1, 1, 1},
                                           // A hit raises the attacked event before the damage.
                                           DamageCase{TriggerCondition::Attacked, 1, 1, 1},
                                           DamageCase{TriggerCondition::None, 0, 0, 0},
                                           DamageCase{TriggerCondition::Died, 0, 0, 0}));

TEST_F(TriggerTest, ImpactedFiresOnEveryImpact) {
    Arm(0, TriggerCondition::Impacted);
    Task<> first = EntityOf(0)->Impact(ImpactOn({0}));
    // This impact lists only the other tile but is raised on tile 0's entity, so it counts as
    // well: unlike a direct hit, this condition ignores who was struck.
    Task<> second = EntityOf(0)->Impact(ImpactOn({1}));
    EXPECT_EQ(fired, 2);
    // The count stays at 2 although tile 1 now has a trigger and its damage carries an impact,
    // because Damage does not call Impact by itself.
    Arm(1, TriggerCondition::Impacted);
    Hit(1, ImpactOn({1}));
    EXPECT_EQ(fired, 2) << "damage alone raises no impact event";
}

TEST_F(TriggerTest, DiedFiresOncePerDeathAndAgainAfterResurrection) {
    Arm(0, TriggerCondition::Died);
    Hit(0, ImpactOn({0}), 10);
    EXPECT_EQ(fired, 1);
    // Damage to a dead entity still finishes successfully, or Hit would fail; it just raises no
    // second death.
    Hit(0, ImpactOn({0}), 10);
    EXPECT_EQ(fired, 1) << "the dead do not die twice";
    Task<> back = EntityOf(0)->Resurrect(0);
    ASSERT_TRUE(back.IsCompletedSuccessfully());
    // The resurrected tile dies again from 10 damage, so the trigger must have stayed subscribed
    // through the first death.
    Hit(0, nullptr, 10);
    EXPECT_EQ(fired, 2);
}

TEST_F(TriggerTest, TheEntityEventWaitsForTheCallback) {
    auto trigger = Arm(0, TriggerCondition::Damaged);
    Engine::TaskCompletionSource<> gate;
    // The gate's task stays open until SetResult, which holds the damage at the point where it
    // waits for the callback.
    trigger->callback = TriggerTile::TriggerCallback::Bind(this, [&gate]() { return gate.GetTask(); });
    Task<std::shared_ptr<DM::DamageRecord>> hit = EntityOf(0)->Damage(1, nullptr, nullptr, false, 0);
    EXPECT_FALSE(hit.IsCompleted());
    gate.SetResult();
    // Nothing is stepped or awaited after the gate opens, so the rest of the damage must run
    // inside SetResult.
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
}

TEST_F(TriggerTest, ACallbackFailureFaultsTheEntityEvent) {
    auto trigger = Arm(0, TriggerCondition::Damaged);
    trigger->callback = TriggerTile::TriggerCallback::Bind(
        this, []() { return Engine::FromException(std::make_exception_ptr(Engine::InvalidOperationException("no"))); });
    Task<std::shared_ptr<DM::DamageRecord>> hit = EntityOf(0)->Damage(1, nullptr, nullptr, false, 0);
    // The exception ends up in the task that Damage returns and is not thrown at the caller, so
    // whoever awaits the damage receives it.
    EXPECT_TRUE(hit.IsFaulted());
}

TEST_F(TriggerTest, NothingRunsWithoutACallbackEventType) {
    auto trigger = Arm(0, TriggerCondition::Damaged);
    // The callback from Arm is still set, so only the event type can stop it here. The second half
    // turns this round: the right type with an empty callback.
    trigger->eventType = TriggerEventType::None;
    Hit(0, nullptr);
    EXPECT_EQ(fired, 0);
    trigger->eventType = TriggerEventType::Callback;
    trigger->callback = TriggerTile::TriggerCallback();
    Hit(0, nullptr);
    EXPECT_EQ(fired, 0) << "a callback event without a callback does nothing";
}

TEST_F(TriggerTest, RearmingReplacesTheConditionAndDisarmingStopsIt) {
    auto trigger = Arm(0, TriggerCondition::DirectHit);
    trigger->condition = TriggerCondition::Damaged;
    // A hit without an impact would not satisfy DirectHit, so this run proves that the new
    // condition is in use.
    Hit(0, nullptr);
    EXPECT_EQ(fired, 1);

    trigger->enabled(false);
    Hit(0, nullptr);
    EXPECT_EQ(fired, 1) << "a disabled trigger does not listen";
    // Enabling must subscribe exactly once. A leftover subscription from before would take the
    // count from 1 to 3 with a single hit.
    trigger->enabled(true);
    Hit(0, nullptr);
    EXPECT_EQ(fired, 2) << "one subscription per event, not two";

    // Immediate destruction ends the subscription before the next hit; an ordinary Destroy would
    // wait until the end of the frame.
    Engine::Object::DestroyImmediate(trigger.get());
    Hit(0, nullptr);
    EXPECT_EQ(fired, 2);
}

// --- trigger areas ---

class TriggerAreaTest : public TilesTest {
protected:
    // A U-shaped outline (a notch from the top between x = -50 and 50, down to y = 0) at `at`.
    Ref<DM::TriggerArea> Notched(Vector2 at) {
        auto shape = MakeShape<DM::TileShape_Path>("Area", at);
        // The points run from the bottom left up the left arm, down into the notch, across its
        // floor at y = 0, up the right arm and back down, relative to the shape's position.
        shape->points = {Vector3(-100, -100, 0), Vector3(-100, 100, 0), Vector3(-50, 100, 0), Vector3(-50, 0, 0),
                         Vector3(50, 0, 0),      Vector3(50, 100, 0),   Vector3(100, 100, 0), Vector3(100, -100, 0)};
        // The area goes on the same object as the shape, which is where it looks for its outline.
        return shape->gameObject()->AddComponent<DM::TriggerArea>();
    }
};

TEST_F(TriggerAreaTest, PointsInsideTheOutlineAndNotInItsNotch) {
    auto area = Notched(Vector2(0, 0));
    EXPECT_TRUE(area->ContainsPoint(Vector3(0, -50, 0)));
    // This point is in the left arm, which spans x from -100 to -50. The next one, (0, 50), lies
    // between the arms, so a plain bounding box test would wrongly accept it.
    EXPECT_TRUE(area->ContainsPoint(Vector3(-75, 75, 0)));
    EXPECT_FALSE(area->ContainsPoint(Vector3(0, 50, 0))) << "the far side of the notch";
    EXPECT_FALSE(area->ContainsPoint(Vector3(150, 0, 0)));
}

TEST_F(TriggerAreaTest, TheOutlineIsTakenWhereTheAreaIsNow) {
    auto area = Notched(Vector2(1000, 0));
    EXPECT_FALSE(area->ContainsPoint(Vector3(0, -50, 0)));
    // With the area at x = 1000, this world point is (0, -50) in the outline's own space and thus
    // inside, while the world point (0, -50) becomes (-1000, -50) and is outside.
    EXPECT_TRUE(area->ContainsPoint(Vector3(1000, -50, 0)));
    // Moving the area after it has answered shows that the outline's earlier world position is not
    // kept.
    area->transform()->position(Vector3(0, 0, 0));
    EXPECT_TRUE(area->ContainsPoint(Vector3(0, -50, 0)));
}

TEST_F(TriggerAreaTest, AnEmptyOutlineContainsNothing) {
    auto shape = MakeShape<DM::TileShape_Path>("Empty");
    auto area = shape->gameObject()->AddComponent<DM::TriggerArea>();
    EXPECT_EQ(area->shape(), shape);
    // Without any points the answer is false rather than an exception, even at the shape's own
    // position.
    EXPECT_FALSE(area->ContainsPoint(Vector3(0, 0, 0)));
}

} // namespace
} // namespace TileTests
