// Collecting: the collector's radius and its ten-collider buffer, the pass
// per step (awaited) and at the ability's end (not awaited), motes flying in
// and counting after their fade, droppers, daggers and the radius ring.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/avatar/MotePickup.h"
#include "game/battle/avatar/PickupDropper.h"
#include "game/battle/avatar/PickupRadiusView.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/SinglePrefabPickupDropper.h"
#include "PickupFixture.h"

namespace PickupTests {
namespace {

// Measures in the plane: z is dropped, so depth can't change the result.
float DistanceTo(const Ref<GameObject>& go, Vector2 from) {
    Vector3 at = go->transform()->position();
    return Vector2::Distance(Vector2(at.x, at.y), from);
}

// The far pickup at 150 lies between the two radii, 1 * 100 and 2 * 100. It stays uncollected in
// the first pass and is taken in the second, once the modifier has raised the stat to 2.
TEST_F(PickupTest, TheRadiusIsTheStatOnTheBaseInSteps) {
    EXPECT_EQ(collector->pickupRadius(), 1);
    EXPECT_EQ(collector->worldRadius(), 100.0f);
    Ref<CountingPickup> near = MakePickup(Vector2(90, 0));
    Ref<CountingPickup> far = MakePickup(Vector2(150, 0));
    StepPass();
    EXPECT_EQ(near->pickups, 1);
    EXPECT_EQ(near->collector, avatar->entity()) << "collected for the avatar's entity";
    EXPECT_EQ(far->pickups, 0);
    avatar->pickupRadius()->AddModifier(std::make_shared<DM::PlayerStatModifier>(1));
    EXPECT_EQ(collector->worldRadius(), 200.0f);
    StepPass();
    EXPECT_EQ(far->pickups, 1);
    // The near pickup is still in range, but its own OnPickup turned its collider off, so the
    // second pass doesn't find it.
    EXPECT_EQ(near->pickups, 1);
}

// The eleven circles stand at x = 0 to 50 and y = 10, the farthest about 51 from the origin and
// well inside the radius of 100. So the count of ten comes from the buffer, not from the range.
TEST_F(PickupTest, APassSeesAtMostTenAndTheRestWaitForTheNext) {
    std::vector<Ref<CountingPickup>> pickups;
    for (int i = 0; i < 11; ++i) pickups.push_back(MakePickup(Vector2(static_cast<float>(i * 5), 10)));
    std::vector<Ref<DM::Pickup>> collected;
    // The handler writes into this local list by reference, so it may be called only while the
    // test body runs.
    collector->onPickupCollected += Engine::Action<Ref<DM::Pickup>>::Handler::Bind(
        &collected, [&collected](Ref<DM::Pickup> pickup) { collected.push_back(pickup); });
    StepPass();
    EXPECT_EQ(collected.size(), 10u);
    // The ten already taken have turned their colliders off, which leaves room in the buffer for
    // the eleventh.
    StepPass();
    EXPECT_EQ(collected.size(), 11u);
    for (const auto& pickup : pickups) EXPECT_EQ(pickup->pickups, 1);
}

// Invokes the step event directly instead of through StepPass, which would step frames while the
// gate is shut and then fail on the unfinished task.
TEST_F(PickupTest, TheStepWaitsForEachPickupInTurn) {
    Ref<CountingPickup> first = MakePickup(Vector2(10, 0));
    Ref<CountingPickup> second = MakePickup(Vector2(50, 0));
    first->gate = std::make_shared<Engine::TaskCompletionSource<>>();
    Ref<DM::Projectile> own = avatar->projectile();
    Task<> pass = own->onTakeStep->Invoke(own, 1, nullptr);
    EXPECT_FALSE(pass.IsCompleted());
    EXPECT_EQ(second->pickups, 0) << "the nearer one first, awaited";
    // Opening the gate resumes the pass inside this call: it goes on to the second pickup and
    // finishes without a frame in between.
    first->gate->SetResult();
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
    EXPECT_EQ(second->pickups, 1);
}

// The held pickup keeps the pass open, so a finished ability-end task shows that nobody waits for
// it. MakePickup synced the other one at 600, out of range; it can be found at 60 only if the pass
// syncs the transforms itself.
TEST_F(PickupTest, TheAbilityEndStartsAPassAfterSyncingTransformsWithoutWaiting) {
    Ref<CountingPickup> held = MakePickup(Vector2(30, 0));
    held->gate = std::make_shared<Engine::TaskCompletionSource<>>();
    Ref<CountingPickup> moved = MakePickup(Vector2(600, 0));
    moved->transform()->position(Vector3(60, 0, 0));  // not synced yet
    Task<> ended = avatar->onAbilityEnd->Invoke(Ref<DM::PlayerAbility>());
    EXPECT_TRUE(ended.IsCompletedSuccessfully()) << "not awaited";
    EXPECT_EQ(held->pickups, 1);
    // Pickups are taken in turn and the held one is nearer (30 against 60), so the gate has to
    // open before the moved one is checked.
    held->gate->SetResult();
    EXPECT_EQ(moved->pickups, 1) << "seen where it is now";
}

// The collector starts disabled and is switched within the event calls themselves; no frame is
// stepped.
TEST_F(PickupTest, MovementTurnsTheCollectorOnAndOff) {
    EXPECT_FALSE(collector->enabled());
    Ref<DM::Projectile> own = avatar->projectile();
    EXPECT_TRUE(own->onStartMove->Invoke(own).IsCompletedSuccessfully());
    EXPECT_TRUE(collector->enabled());
    EXPECT_TRUE(own->onEndMove->Invoke(own, nullptr).IsCompletedSuccessfully());
    EXPECT_FALSE(collector->enabled());
}

// Both motes lie outside the radius of 100, so PickUp is called directly rather than through a
// pass.
TEST_F(PickupTest, MotesFlyInAndCountOnlyAfterTheirFade) {
    Ref<DM::MotePickup> a = MakePickup<DM::MotePickup>(Vector2(400, 0), "Ember");
    Ref<DM::MotePickup> b = MakePickup<DM::MotePickup>(Vector2(0, -300), "Ember");
    a->mote = DM::Mote::Ember;
    b->mote = DM::Mote::Ember;
    EXPECT_TRUE(a->PickUp(avatar->entity()).IsCompletedSuccessfully()) << "the flight is not awaited";
    EXPECT_TRUE(b->PickUp(avatar->entity()).IsCompletedSuccessfully());
    EXPECT_FALSE(a->GetComponent<Engine::CircleCollider2D>()->enabled()) << "it cannot be collected twice";
    // Reads a missing map or a missing key as zero, since nothing need be there before the first
    // mote counts.
    const auto counted = [&] {
        const auto& motes = fight->collectedMotes();
        return motes && motes->ContainsKey(DM::Mote::Ember) ? motes->Get(DM::Mote::Ember) : 0;
    };
    Step(10);
    EXPECT_EQ(counted(), 0) << "still flying or fading";
    // A Ref turns false once its object is destroyed, so this waits until both motes are gone, for
    // at most 120 steps.
    StepUntil([&] { return !a && !b; }, 120);
    EXPECT_FALSE(a);
    EXPECT_EQ(counted(), 2);
}

class DropperTest : public PickupTest {
protected:
    // The list keeps the asset alive: callers pass on only a Ref made from the returned pointer,
    // which itself dies at the end of their statement.
    std::shared_ptr<GameObject> PickupPrefab(const char* name) {
        std::shared_ptr<GameObject> asset = GameObject::NewAsset<Engine::CircleCollider2D, DM::MotePickup>(name);
        prefabs.push_back(asset);
        return asset;
    }
    // Puts an Entity on the same object as the dropper, because the tests trigger the drop through
    // dropper->entity.
    template <class D>
    Ref<D> MakeDropper(Vector2 at) {
        Ref<GameObject> go = GameObject::New<Entity, D>("Part");
        go->transform()->position(Vector3(at.x, at.y, 0.0f));
        return go->GetComponent<D>();
    }
    // Raises the death event directly, without dealing damage, and expects its handlers to finish
    // without a frame being stepped.
    static void Die(const Ref<Entity>& entity) {
        EXPECT_TRUE(entity->onDie->Invoke(nullptr).IsCompletedSuccessfully());
    }
    // Searches the whole scene, not one dropper's output. Prefab assets are not among the results,
    // although they carry a MotePickup too.
    static std::vector<Ref<DM::MotePickup>> Spawned() { return Engine::Object::FindObjectsOfType<DM::MotePickup>(); }
};

TEST_F(DropperTest, ASinglePrefabDropperThrowsOnePickupAtADefaultDistance) {
    Ref<DM::SinglePrefabPickupDropper> dropper = MakeDropper<DM::SinglePrefabPickupDropper>(Vector2(1000, 0));
    dropper->pickupPrefab = Ref<GameObject>(PickupPrefab("Loot"));
    Die(dropper->entity);
    std::vector<Ref<DM::MotePickup>> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 1u);
    Step(2);
    const float distance = DistanceTo(spawned[0]->gameObject(), Vector2(1000, 0));
    // The dropper is given no distance, so these bounds are its default range of 100 to 200, with
    // a little room for float rounding.
    EXPECT_GE(distance, 100.0f - 1e-3f);
    EXPECT_LE(distance, 200.0f + 1e-3f);
}

// The prevented dropper goes first because Spawned sees every mote in the scene; it has an entry
// and still must leave none. The second has the same mote twice, and duplicates count: two entries
// give two motes, thrown 200 to 300 away.
TEST_F(DropperTest, MoteDroppersThrowOneMotePerEntryUnlessPrevented) {
    fight->motePrefabs = std::make_shared<DM::FightManager::MotePrefabs>();
    fight->motePrefabs->Set(DM::Mote::Frost, Ref<GameObject>(PickupPrefab("Frost Mote")));
    Ref<DM::MoteDropper> prevented = MakeDropper<DM::MoteDropper>(Vector2(0, 0));
    prevented->AddMoteDrop(DM::Mote::Frost);
    prevented->PreventMotesFromDropping();
    Die(prevented->entity);
    EXPECT_TRUE(Spawned().empty());

    Ref<DM::MoteDropper> dropper = MakeDropper<DM::MoteDropper>(Vector2(0, 0));
    dropper->AddMoteDrop(DM::Mote::Frost);
    dropper->AddMoteDrop(DM::Mote::Frost);
    Die(dropper->entity);
    std::vector<Ref<DM::MotePickup>> spawned = Spawned();
    ASSERT_EQ(spawned.size(), 2u);
    Step(2);
    for (const auto& mote : spawned) {
        const float distance = DistanceTo(mote->gameObject(), Vector2(0, 0));
        EXPECT_GE(distance, 200.0f - 1e-3f);
        EXPECT_LE(distance, 300.0f + 1e-3f);
    }
}

// The ranges are valid in both calls, so the empty prefab is the only possible cause of the
// exception.
TEST_F(DropperTest, SpawningWithoutAPrefabIsAnError) {
    EXPECT_THROW(DM::PickupDropper::SpawnPickup({}, Kelmo::FloatRange(0, 0), Kelmo::FloatRange(1, 2), Vector2(0, 0)),
                 Engine::ArgumentNullException);
    EXPECT_THROW(DM::PickupDropper::SpawnPickups({}, Kelmo::IntRange(1, 2), Kelmo::FloatRange(0, 0),
                                                 Kelmo::FloatRange(1, 2), Vector2(0, 0)),
                 Engine::ArgumentNullException);
}

class DaggerTest : public PickupTest {
protected:
    void SetUp() override {
        PickupTest::SetUp();
        dagger = MakePickup<DM::DaggerItem>(Vector2(20, 0), "Dagger");
        // Makes a handler that adds to the given counter by reference, so the counters must
        // outlive the dagger's events. The picked-up event passes no entity and needs its own
        // handler below.
        const auto count = [](int32_t& n) {
            return DM::DaggerItem::EntityEvent::SyncHandler::Bind(&n, [&n](Ref<Entity>) { ++n; });
        };
        dagger->onAttached->Add(count(attached));
        dagger->onDetached->Add(count(detached));
        dagger->onPickedUp->Add(DM::DaggerItem::PickedUpEvent::SyncHandler::Bind(&pickedUp, [this] { ++pickedUp; }));
    }
    Ref<DM::DaggerItem> dagger;
    int32_t attached = 0;
    int32_t detached = 0;
    int32_t pickedUp = 0;
};

TEST_F(DaggerTest, AStuckDaggerFallsWhereItWasWhenItsPartDiesAndIsCollectedOnce) {
    Ref<GameObject> part = GameObject::New<Entity>("Scale");
    part->transform()->position(Vector3(300, 0, 0));
    // Keeps the world position: the dagger stays at (20, 0) under a part at 300, which is an
    // offset of -280. Without the flag it would move along with the part, and neither the position
    // check nor the pass at radius 100 would hold.
    dagger->transform()->SetParent(part->transform(), true);
    EXPECT_TRUE(dagger->OnAttachToObject(part->GetComponent<Entity>()).IsCompletedSuccessfully());
    EXPECT_EQ(attached, 1);
    EXPECT_TRUE(part->GetComponent<Entity>()->onDie->Invoke(nullptr).IsCompletedSuccessfully());
    EXPECT_EQ(detached, 1);
    EXPECT_FALSE(dagger->attachedEntity);
    EXPECT_EQ(dagger->transform()->parent(), nullptr) << "unparented";
    EXPECT_EQ(dagger->transform()->position(), Vector3(20, 0, 0)) << "where it was";
    StepPass();
    // The part's death already cleared attachedEntity, so collecting the dagger has nothing left
    // to detach.
    EXPECT_EQ(detached, 1) << "no second detach";
    EXPECT_EQ(pickedUp, 1);
    // The collected dagger is destroyed by the end of this step, which empties the Ref.
    Step();
    EXPECT_FALSE(dagger);
}

TEST_F(DaggerTest, PickupChargeIsGivenWhenAboveZero) {
    for (int32_t charge : {0, 5}) {
        Ref<DM::DaggerItem> item = MakePickup<DM::DaggerItem>(Vector2(0, 0), "Dagger");
        item->pickupCharge = charge;
        // Sets the charge back to 10 for each case, so the results are 10 and 15 and don't build
        // on each other.
        Engine::Discard(avatar->charge()->SetAmount(10));
        EXPECT_TRUE(item->PickUp(avatar->entity()).IsCompletedSuccessfully());
        EXPECT_EQ(avatar->charge()->amount(), 10 + charge);
        EXPECT_FALSE(item->GetComponent<Engine::CircleCollider2D>()->enabled());
    }
}

class RingTest : public PickupTest {
protected:
    // A ring under the object (an inactive object woken once parented).
    static Ref<DM::PickupRadiusView> MakeRing(const Ref<GameObject>& parent) {
        Ref<GameObject> go = GameObject::New("Ring");
        // Adding the component to an active object would wake it at once; this way it wakes at
        // SetActive(true), when the projectile above it can already be found.
        go->SetActive(false);
        if (parent) go->transform()->SetParent(parent->transform());
        Ref<DM::PickupRadiusView> ring = go->AddComponent<DM::PickupRadiusView>();
        go->SetActive(true);
        return ring;
    }
    // The ring's scale equals the world radius, so a stat of 1 reads as 100; x alone is compared.
    static float Scale(const Ref<DM::PickupRadiusView>& ring) { return ring->transform()->localScale().x; }
};

TEST_F(RingTest, TheRingFollowsTheStatAndUnderTheAvatarShowsAfterItsFirstMove) {
    Ref<DM::PickupRadiusView> ring = MakeRing(avatar->gameObject());
    EXPECT_EQ(ring->projectile, avatar->projectile());
    EXPECT_FALSE(ring->gameObject()->activeSelf()) << "hidden at the fight's start";
    // The ring reaches its size while its object is inactive, so the growth doesn't depend on the
    // ring being shown.
    Step(15);
    EXPECT_NEAR(Scale(ring), 100.0f, 1e-3f);
    avatar->pickupRadius()->AddModifier(std::make_shared<DM::PlayerStatModifier>(1));
    // Five steps land partway between 100 and 200; the ten after them bring the growth to its end.
    Step(5);
    EXPECT_GT(Scale(ring), 100.0f);
    EXPECT_LT(Scale(ring), 200.0f) << "growing over 0.2 s";
    Step(10);
    EXPECT_NEAR(Scale(ring), 200.0f, 1e-3f);
    Ref<DM::Projectile> own = avatar->projectile();
    EXPECT_TRUE(own->onEndMove->Invoke(own, nullptr).IsCompletedSuccessfully());
    EXPECT_TRUE(ring->gameObject()->activeSelf());
}

// The modifier has to go on the stat fetched after JoinFight, with the fight start raised before
// it so that the ring is bound to that stat: 1 + 2 gives 300. A ring still bound to the old stat
// would not follow it.
TEST_F(RingTest, TheRingBindsAgainWhenTheNextFightReplacesTheStats) {
    Ref<DM::PickupRadiusView> ring = MakeRing(Ref<GameObject>());
    EXPECT_TRUE(ring->gameObject()->activeSelf()) << "not under a projectile: shown";
    avatar->JoinFight();
    EXPECT_TRUE(fight->onFightStart->Invoke().IsCompletedSuccessfully());
    avatar->pickupRadius()->AddModifier(std::make_shared<DM::PlayerStatModifier>(2));
    Step(15);
    EXPECT_NEAR(Scale(ring), 300.0f, 1e-3f);
}

} // namespace
} // namespace PickupTests
