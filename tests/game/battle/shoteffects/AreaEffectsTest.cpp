// The effects that place and shape areas of effect, on recording shots.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "game/battle/ability/MultiAoeDamage.h"
#include "game/battle/ability/ScaleAoeEffect.h"
#include "game/battle/ability/SetupTrigonEffect.h"
#include "game/battle/ability/SpawnAoe.h"
#include "game/battle/fight/TrigonAreaOfEffect.h"
#include "game/core/MeshGenerator.h"
#include "support/LogCapture.h"
#include "ShotEffectsFixture.h"

namespace ShotEffectTests {
namespace {

// What one placed area looked like when its spawn event ran.
struct Placed {
    // The values are copied while the event runs, because the shot and the area may move or be
    // destroyed before the test looks at them.
    Vector2 at;
    Vector2 up;
    float scale;
    std::shared_ptr<ImpactRecord> impact;
    int frame;
};

class AreaTest : public ShotEffectTest {
protected:
    // Adds one entry for each area this shot spawns, in spawn order, so tests can address the
    // areas by index.
    void Watch(const Ref<DM::Projectile>& shot) {
        shot->onAoeSpawn->Add(DM::Projectile::AoeSpawnEvent::SyncHandler::Bind(
            this, [this](Ref<DM::Projectile>, Ref<DM::AreaOfEffect> area) {
                Engine::Transform* t = area->transform();
                placed.push_back({Vector2(t->position()), Vector2(t->up()), t->localScale().x, area->impact,
                                  Engine::Time::frameCount()});
            }));
    }
    std::vector<Placed> placed;
};

TEST_F(AreaTest, SpawnAoePlacesItsOwnAreaAtTheShotAlongTheEventsDirection) {
    Ref<DM::SpawnAoe> effect = Add<DM::SpawnAoe>();
    effect->aoePrefab = AreaPrefab();
    Ready();
    Ref<DM::Projectile> shot = ShotAt(Vector2(30, 40));
    // The record names no prefab: the area comes from the effect's own aoePrefab, while the scale
    // of 2 is still taken from the shot's record.
    shot->aoeData = std::make_shared<DM::AoeData>();
    shot->aoeData->scale = 2.0f;
    shot->moveDir = Vector2(0, -1);
    Watch(shot);
    auto impact = MakeImpact(shot, {});
    // Differs from moveDir on purpose, so each area's up vector tells which of the two directions
    // was used.
    impact->preImpactDir = Vector2(1, 0);

    Task<> onImpact = effect->OnProjectileImpact(shot, impact, nullptr);
    // Placing an area takes some frames. Waiting here before starting the second handler also
    // fixes the order of the entries in placed.
    StepUntil([&] { return onImpact.IsCompleted(); }, 30);
    Task<> onEnd = effect->OnProjectileEndMove(shot, nullptr);
    StepUntil([&] { return onEnd.IsCompleted(); }, 30);
    ASSERT_TRUE(onImpact.IsCompletedSuccessfully());
    ASSERT_TRUE(onEnd.IsCompletedSuccessfully());

    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].at, Vector2(30, 40));
    EXPECT_EQ(placed[0].up, Vector2(1, 0)) << "an impact points along the incoming direction";
    EXPECT_EQ(placed[0].impact, impact) << "the spawn handlers reach the impact through the area";
    EXPECT_FLOAT_EQ(placed[0].scale, 2.0f);
    EXPECT_EQ(placed[1].up, Vector2(0, -1)) << "the end of a move points along the shot";
    EXPECT_FALSE(placed[1].impact);
}

TEST_F(AreaTest, SpawnAoeOnTheAbilityStartUsesTheAvatarsOwnShotAndNeedsItsAreaData) {
    Ref<DM::SpawnAoe> effect = Add<DM::SpawnAoe>();
    effect->aoePrefab = AreaPrefab();
    Ready();
    Ref<DM::Projectile> own = avatar->projectile();
    // The avatar is moved, not the shot; the area lands at (5, 6) because the avatar's own shot is
    // found there.
    avatar->transform()->position(Vector3(5, 6, 0));
    own->moveDir = Vector2(-1, 0);
    Watch(own);

    // Without an area record the handler faults. The effect is not spoiled by it: the same call
    // succeeds once the record is set.
    EXPECT_TRUE(effect->OnAbilityStart().IsFaulted()) << "no area lent to the avatar";
    own->aoeData = std::make_shared<DM::AoeData>();
    Task<> started = effect->OnAbilityStart();
    StepUntil([&] { return started.IsCompleted(); }, 30);
    ASSERT_TRUE(started.IsCompletedSuccessfully());
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].at, Vector2(5, 6));
    EXPECT_EQ(placed[0].up, Vector2(-1, 0));
}

// The handler waits one delay before each flash and one more after the last. With 0.5 s, or 30
// frames, and a count of 2, the flashes fall on frames 30 and 60 and the task ends on 90, which is
// (2 + 1) * 30.
TEST_F(AreaTest, MultiAoeFlashesOverlapAndTheHandlerEndsOneDelayAfterTheLast) {
    Ref<DM::MultiAoeDamage> effect = Add<DM::MultiAoeDamage>();
    effect->count = std::make_shared<DM::VariableReference>(2);
    effect->delay = 0.5f;
    Ready();
    Ref<DM::Projectile> shot = ShotAt(Vector2(0, 0));
    // Here the prefab comes from the shot's record; the effect itself is given none.
    shot->aoeData = std::make_shared<DM::AoeData>(AreaPrefab(), DM::AoeBehavior::EveryImpact, 1);
    shot->moveDir = Vector2(0, 1);
    Watch(shot);

    const int start = Engine::Time::frameCount();
    Task<> ended = effect->OnProjectileEndMove(shot, nullptr);
    // Moved after the call but before any flash, so a position read at the start of the handler
    // would show up as (0, 0).
    shot->transform()->position(Vector3(0, 50, 0));  // the second flash follows the shot
    const int frames = StepUntil([&] { return ended.IsCompleted(); }, 200);
    ASSERT_TRUE(ended.IsCompletedSuccessfully());
    EXPECT_EQ(frames, 90) << "1.5 s";
    ASSERT_EQ(placed.size(), 2u);
    // frameCount rises at the end of each frame: the n-th frame after the call reads start + n - 1.
    EXPECT_EQ(placed[0].frame - start + 1, 30);
    EXPECT_EQ(placed[1].frame - start + 1, 60);
    EXPECT_EQ(placed[1].at, Vector2(0, 50));

    // None at all still waits one delay.
    effect->count = std::make_shared<DM::VariableReference>(0);
    // With a count of 0 just the closing delay is left: 30 frames and no new area.
    Task<> none = effect->OnProjectileEndMove(shot, nullptr);
    EXPECT_EQ(StepUntil([&] { return none.IsCompleted(); }, 200), 30);
    EXPECT_EQ(placed.size(), 2u);
}

TEST_F(AreaTest, ScaleAoeCompoundsOnTheAbilitysSharedAreaRecord) {
    Ref<DM::ScaleAoeEffect> effect = Add<DM::ScaleAoeEffect>();
    effect->scaleMultiplier = std::make_shared<DM::VariableReference>(2);
    effect->scale = 1.5f;
    Ready();
    // The record belongs to the ability, not to a shot, so a change made by one handler is still
    // there for the next.
    std::shared_ptr<DM::AoeData> shared = ability->projectileData->aoeData;
    shared->scale = 1.0f;
    ASSERT_TRUE(effect->OnAbilityStart().IsCompletedSuccessfully());
    // 1 * 1.5 * 2 = 3. The impact below multiplies by 3 again and gives 9, even though it comes
    // from a different shot.
    EXPECT_FLOAT_EQ(shared->scale, 3.0f);
    ASSERT_TRUE(effect->OnProjectileImpact(MakeShot(), nullptr, nullptr).IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(shared->scale, 9.0f);
}

class TrigonTest : public ShotEffectTest {
protected:
    // The object stays inactive until the collider and mesh generator are assigned. The area and
    // the triangle share one collider, so the shape the effect sets is also the one the area tests
    // for overlaps.
    void SetUp() override {
        ShotEffectTest::SetUp();
        effect = Add<DM::SetupTrigonEffect>();
        Ready();
        Ref<GameObject> go = GameObject::New("Trigon");
        go->SetActive(false);
        auto polygon = go->AddComponent<Engine::PolygonCollider2D>();
        area = go->AddComponent<DM::AreaOfEffect>();
        area->overlapCollider = polygon;
        trigon = go->AddComponent<DM::TrigonAreaOfEffect>();
        trigon->polygonCollider = polygon;
        trigon->meshGenerator = go->AddComponent<DM::MeshGenerator>();
        go->SetActive(true);
        // The avatar's position is the first corner of the triangle, here the origin.
        avatar->transform()->position(Vector3(0, 0, 0));
    }
    Ref<DM::SetupTrigonEffect> effect;
    Ref<DM::AreaOfEffect> area;
    Ref<DM::TrigonAreaOfEffect> trigon;
};

TEST_F(TrigonTest, TheTriangleRunsFromTheAvatarThroughBothProjectilesInOrder) {
    Ref<DM::Projectile> first = ShotAt(Vector2(100, 0), "First");
    Ref<DM::Projectile> second = ShotAt(Vector2(0, 100), "Second");
    ability->projectiles().Add(first);
    ability->projectiles().Add(second);
    Testing::LogCapture log;
    ASSERT_TRUE(effect->OnProjectileAoeSpawn(first, area).IsCompletedSuccessfully());
    EXPECT_EQ(log.ErrorCount(), 0);
    // The corners are the avatar, then the projectiles in the order they were added to the
    // ability. Swapping the two Add calls would swap the last two points.
    EXPECT_EQ(trigon->polygonCollider->GetPath(0), (std::vector<Vector2>{{0, 0}, {100, 0}, {0, 100}}));
}

TEST_F(TrigonTest, OneProjectileIsLoggedAndAnAreaWithoutATriangleFaults) {
    Ref<DM::Projectile> only = ShotAt(Vector2(100, 0));
    ability->projectiles().Add(only);
    {
        Testing::LogCapture log;
        // A triangle needs two projectiles. With one the handler logs an error but completes, so
        // the rest of the ability is not stopped by a fault.
        ASSERT_TRUE(effect->OnProjectileAoeSpawn(only, area).IsCompletedSuccessfully());
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    }
    // With a second projectile the count is no longer the obstacle, so the fault below is due to
    // the area having no triangle component.
    ability->projectiles().Add(ShotAt(Vector2(0, 100)));
    Ref<DM::AreaOfEffect> plain = GameObject::New<DM::AreaOfEffect>("Plain")->GetComponent<DM::AreaOfEffect>();
    EXPECT_TRUE(effect->OnProjectileAoeSpawn(only, plain).IsFaulted());
}

} // namespace
} // namespace ShotEffectTests
