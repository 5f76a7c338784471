// The effects that act on the beast's tiles: shatter spreads over a small
// tile grid, and tile modifiers come off the parts an event reaches.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/ability/RemoveTileModifierEffect.h"
#include "game/battle/ability/ShatterEffect.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBarrier.h"
#include "ShotEffectsFixture.h"

namespace ShotEffectTests {
namespace {

using Strings = std::vector<std::string>;

// The tests build a small graph of tiles, run one shatter to its end and compare the names in
// attacked, which the tiles fill in the order they are hit. The order of the Link calls sets the
// order in which neighbours are visited.
class ShatterTest : public BeastEffectTest {
protected:
    void SetUp() override {
        BeastEffectTest::SetUp();
        effect = Add<DM::ShatterEffect>();
        Ready();
        shot = MakeShot();
    }
    // Shatters from the part and runs it out; the frames it took.
    int Shatter(const Ref<DM::BeastPart>& from) {
        // Both records are emptied first, so a test can shatter several times and compare each run
        // alone.
        attacked.clear();
        frames.clear();
        Task<> done = effect->OnProjectileImpact(shot, MakeImpact(shot, {EntityOf(from)}), nullptr);
        // The spread pauses between tiles, so frames have to be stepped until the task ends. The
        // limit of 600 keeps a spread that never ends from hanging the test.
        const int taken = StepUntil([&] { return done.IsCompleted(); }, 600);
        EXPECT_TRUE(done.IsCompletedSuccessfully());
        return taken;
    }
    void Kill(const Ref<DM::BeastPart>& part) {
        Task<> died = EntityOf(part)->Die({}, false, false, true, nullptr);
        StepUntil([&] { return died.IsCompleted(); }, 100);
        // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_FALSE(EntityOf(part)->isAlive());
    }
    // Notes the frame of every hit on the part.
    void Time(const Ref<DM::BeastPart>& part) {
        // This handler is added beside the one from Tile, so a timed part notes both its name and
        // its frame for each hit.
        EntityOf(part)->onAttacked->Add(Entity::AttackEvent::SyncHandler::Bind(
            part.get(), [this](std::shared_ptr<DM::AttackRecord>) { frames.push_back(Engine::Time::frameCount()); }));
    }

    Ref<DM::ShatterEffect> effect;
    Ref<DM::Projectile> shot;
    std::vector<int> frames;
};

// The spread goes breadth first: s0, then s1 and s2, then s3 and s4, then s5. The default limit of
// six tiles is used up there, so s6 stays untouched although it is linked and alive.
TEST_F(ShatterTest, SixTilesNearestFirstOneTenthOfASecondApart) {
    // s0 - s1 - s3 - s5 - s6
    //  \   s2 - s4
    auto s0 = Tile("s0"), s1 = Tile("s1"), s2 = Tile("s2"), s3 = Tile("s3"), s4 = Tile("s4"), s5 = Tile("s5"),
         s6 = Tile("s6");
    b->Link(s0, s1);
    b->Link(s0, s2);
    b->Link(s1, s3);
    b->Link(s2, s4);
    b->Link(s3, s5);
    b->Link(s5, s6);
    for (const auto& part : {s0, s1, s2, s3, s4, s5}) Time(part);

    const int start = Engine::Time::frameCount();
    const int taken = Shatter(s0);
    EXPECT_EQ(attacked, (Strings{"s0", "s1", "s2", "s3", "s4", "s5"}));
    ASSERT_EQ(frames.size(), 6u);
    EXPECT_EQ(frames[0], start) << "the hit tile at once";
    // frameCount rises at the end of each frame: the n-th frame after the call reads start + n - 1.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i] - start + 1, 6 * static_cast<int>(i)) << "0.1 s apart, tile " << i;
    EXPECT_EQ(taken, 36) << "six pauses, the last one included";
    EXPECT_EQ(EntityOf(s0)->health()->amount(), 4);

    // With a limit of one only the start tile is hit, although s3 has live neighbours on both
    // sides.
    effect->tileCount = std::make_shared<DM::VariableReference>(1);
    Shatter(s3);
    EXPECT_EQ(attacked, Strings{"s3"});
}

TEST_F(ShatterTest, OnlyScalesStartAndCarryTheSpreadUnlessTurnedOff) {
    auto core = Tile<DM::BeastCore>("core");
    auto s0 = Tile("s0");
    auto barrier = Tile<DM::BeastBarrier>("barrier");
    auto s1 = Tile("s1");
    b->Link(core, s0);
    b->Link(s0, barrier);
    b->Link(barrier, s1);

    Shatter(core);
    EXPECT_TRUE(attacked.empty()) << "a shatter starts only from a scale";
    Shatter(s0);
    // s1 is a live scale but can be reached only through the barrier, so it is spared too.
    EXPECT_EQ(attacked, Strings{"s0"}) << "the core and the barrier block it";

    effect->onlyScales = false;
    Shatter(core);
    // The four tiles form a chain and are fewer than the limit, so this run ends because no
    // neighbour is left.
    EXPECT_EQ(attacked, (Strings{"core", "s0", "barrier", "s1"}));
}

TEST_F(ShatterTest, ADeadScaleBlocksItsPathAndOthersMayStillReachBeyondIt) {
    // s0 - dead - far, and s0 - s1 - s2 - far
    auto s0 = Tile("s0"), dead = Tile("dead"), far = Tile("far"), s1 = Tile("s1"), s2 = Tile("s2");
    b->Link(s0, dead);
    b->Link(dead, far);
    b->Link(s0, s1);
    b->Link(s1, s2);
    b->Link(s2, far);
    Kill(dead);
    Shatter(s0);
    // The far tile comes last because it is found through s2. If the dead tile carried the spread,
    // far would be reached through it and be hit before s2.
    EXPECT_EQ(attacked, (Strings{"s0", "s1", "s2", "far"}));
}

// The result depends on two rules: a tile's neighbours are read after that tile is hit, and a dead
// neighbour that is left out is not marked as visited. If either changed, s2 would not lead to x
// and the list would end at s2.
TEST_F(ShatterTest, TheSearchLooksAtEachNeighbourOnlyAfterTheTileBeforeWasHit) {
    // s0 - s1 - x and s0 - s2 - x; x is dead until s2 is hit, so s1 leaves it
    // out and s2 finds it.
    auto s0 = Tile("s0"), s1 = Tile("s1"), s2 = Tile("s2"), x = Tile("x");
    b->Link(s0, s1);
    b->Link(s0, s2);
    b->Link(s1, x);
    b->Link(s2, x);
    Kill(x);
    // The handler runs inside the hit on s2 and brings x back before the search looks past s2. It
    // holds its own copy of the reference to x.
    EntityOf(s2)->onAttacked->Add(Entity::AttackEvent::SyncHandler::Bind(
        s2.get(), [x](std::shared_ptr<DM::AttackRecord>) { Engine::Discard(EntityOf(x)->Resurrect(0)); }));
    Shatter(s0);
    EXPECT_EQ(attacked, (Strings{"s0", "s1", "s2", "x"}));
}

TEST_F(ShatterTest, NothingToStartFromEndsAtOnceButABeastIsNeeded) {
    Task<> empty = effect->OnProjectilePierce(shot, MakeImpact(shot, {}), nullptr);
    EXPECT_TRUE(empty.IsCompletedSuccessfully());
    // The avatar's entity is alive but is no beast part, so it gives the spread no start, just
    // like an empty list. Both tasks must be complete without stepping a frame.
    Task<> plain = effect->OnProjectilePierce(shot, MakeImpact(shot, {avatar->entity()}), nullptr);
    EXPECT_TRUE(plain.IsCompletedSuccessfully());

    auto s0 = Tile("s0");
    // The start tile is valid here, so the cleared beast is the only thing that can make the call
    // fail.
    fight->beast(Ref<DM::Battle::Beast>());
    EXPECT_TRUE(effect->OnProjectileImpact(shot, MakeImpact(shot, {EntityOf(s0)}), nullptr).IsFaulted());
}

// Two kinds of modifier that do nothing.
class MarkModifier : public DM::TileModifier {};
// This differs from MarkModifier only in its type, so a removal that ignored the type would take
// it off as well.
class OtherModifier : public DM::TileModifier {};

class RemoveModifierTest : public BeastEffectTest {
protected:
    void SetUp() override {
        BeastEffectTest::SetUp();
        effect = Add<DM::RemoveTileModifierEffect>();
        Ready();
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<MarkModifier>("Mark");
        prefabs.push_back(prefab);
        // The prefab serves only to name a kind. The modifiers that Put places are separate
        // objects, so a match cannot rest on being the same instance.
        effect->tileModifierPrefab = prefab->GetComponent<MarkModifier>();
        part = Tile("Part");
    }
    template <class M>
    Ref<M> Put(const Ref<DM::BeastScale>& on) {
        Ref<M> modifier = GameObject::New<M>("Modifier")->template GetComponent<M>();
        on->AddTileModifier(modifier);
        return modifier;
    }
    Ref<DM::RemoveTileModifierEffect> effect;
    Ref<DM::BeastScale> part;
};

TEST_F(RemoveModifierTest, OnlyTheKindOfThePrefabComesOffLiveParts) {
    Put<MarkModifier>(part);
    Put<OtherModifier>(part);
    Ref<DM::Projectile> shot = MakeShot();
    // The avatar's entity stands first in the hits to show that an entity without a tile is passed
    // over and does not end the loop.
    ASSERT_TRUE(effect->OnProjectileImpact(shot, MakeImpact(shot, {avatar->entity(), EntityOf(part)}), nullptr)
                    .IsCompletedSuccessfully());
    EXPECT_FALSE(part->HasTileModifier<MarkModifier>());
    EXPECT_TRUE(part->HasTileModifier<OtherModifier>());

    auto dead = Tile("Dead");
    // The modifier goes on while the part is alive, and the death is run out before the event, so
    // the part's state is the only reason for it to stay.
    Put<MarkModifier>(dead);
    Task<> died = EntityOf(dead)->Die({}, false, false, true, nullptr);
    StepUntil([&] { return died.IsCompleted(); }, 100);
    ASSERT_TRUE(effect->OnDaggerDetach(EntityOf(dead)).IsCompletedSuccessfully());
    EXPECT_TRUE(dead->HasTileModifier<MarkModifier>()) << "dead parts keep their modifiers";
}

TEST_F(RemoveModifierTest, ARedirectingPartPassesTheRemovalToItsTarget) {
    Put<MarkModifier>(part);
    Ref<DM::RedirectEntity> redirect =
        GameObject::New<DM::RedirectEntity>("Mirror")->GetComponent<DM::RedirectEntity>();
    // The hit list below holds only the redirecting entity, so the modifier can come off only if
    // the effect follows this target.
    redirect->targetEntity = EntityOf(part);
    Ref<DM::Projectile> shot = MakeShot();
    ASSERT_TRUE(effect->OnProjectilePierce(shot, MakeImpact(shot, {redirect}), nullptr).IsCompletedSuccessfully());
    EXPECT_FALSE(part->HasTileModifier<MarkModifier>());
}

TEST_F(RemoveModifierTest, AreasAndImpactlessDamageReachWhatTheyHoldAndAPrefabIsNeeded) {
    Put<MarkModifier>(part);
    Ref<DM::AreaOfEffect> area = GameObject::New<DM::AreaOfEffect>("Area")->GetComponent<DM::AreaOfEffect>();
    ASSERT_TRUE(effect->OnProjectileAoeSpawn(MakeShot(), area).IsCompletedSuccessfully());
    // A null impact is accepted here and simply reaches no part.
    ASSERT_TRUE(effect->OnDealtDamage(MakeShot(), nullptr).IsCompletedSuccessfully());
    EXPECT_TRUE(part->HasTileModifier<MarkModifier>()) << "a new area holds nobody yet";

    // The prefab is looked at only once a part is found. The avatar therefore completes without
    // one, while the live tile in the last check faults.
    effect->tileModifierPrefab = Ref<DM::TileModifier>();
    EXPECT_TRUE(effect->OnDaggerDetach(avatar->entity()).IsCompletedSuccessfully()) << "no part: no prefab needed";
    EXPECT_TRUE(effect->OnDaggerDetach(EntityOf(part)).IsFaulted());
}

} // namespace
} // namespace ShotEffectTests
