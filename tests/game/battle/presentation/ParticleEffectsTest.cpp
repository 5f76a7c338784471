// The particle effects: where the pooled particles go, how they turn and
// what they hang under for each event's context, the fallbacks and which of
// them last, the return to the pool, the stop at ability end, and the older
// unpooled form.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "game/battle/ability/AbilityStartEvent.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/ability/SpawnParticlesDEPRECATEDEffect.h"
#include "game/battle/ability/SpawnParticlesEffect.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/core/MeshGenerator.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"
#include "PresentationFixture.h"
#include "support/battle/BeastBuilder.h"

namespace PresentationTests {
namespace {

using DM::ImpactRecord;
using DM::ParticleEffect;
using Kind = DM::PlayerAbilityTrigger;
using Place = DM::ParticleEffectPosition;
using Turn = DM::ParticleEffectRotation;
using Hang = DM::ParticleEffectParent;

// Measures the angle between the two rotations instead of comparing Euler values, so -180 and 180
// count as equal. Some of the expected angles below land exactly on that seam.
bool SameRotation(Engine::Quaternion a, float zDegrees) {
    return Engine::Quaternion::Angle(a, Engine::Quaternion::Euler(0.0f, 0.0f, zDegrees)) < 0.01f;
}

// The avatar at (10, 20), a shot at (300, 40) moving left, a beast tile whose
// centre sits 30 above its object, a stray entity, and impacts at (50, 60)
// coming in along +x, leaving along -y, with the normal along +y.
class ParticlesTest : public PresentationTest {
protected:
    // Every possible source stands at a different point, so the position of a particle alone tells
    // which source was used. The shot, the impacts and the effect made here are shared by the
    // tests, which then change just the effect's settings.
    void SetUp() override {
        PresentationTest::SetUp();
        beast = std::make_unique<Testing::BeastBuilder>();
        avatar->transform()->position(Vector3(10.0f, 20.0f, 0.0f));
        shot = MakeShot();
        shot->transform()->position(Vector3(300.0f, 40.0f, 0.0f));
        shot->moveDir = Vector2(-1.0f, 0.0f);
        Ref<DM::BeastScale> part = beast->AddTile<DM::BeastScale>(beast->Bone("Spine"), "Scale");
        tile = part->GetComponent<DM::Tile>();
        tile->transform()->position(Vector3(-200.0f, -100.0f, 0.0f));
        // Moves the inner tile away from the tile's object, so a particle placed at the tile's
        // centre can be told from one placed at the object's own position.
        tile->innerTile->transform()->localPosition(Vector3(0.0f, 30.0f, 0.0f));
        tileEntity = part->GetComponent<Entity>();
        stray = MakeTarget("Stray", 1);
        stray->transform()->position(Vector3(-50.0f, 5.0f, 0.0f));
        // Three kinds of impact cover the cases of a hit: an entity with a tile, an entity without
        // one, and an impact whose hit list is empty. The last differs from having no impact at
        // all, which the tests pass as nullptr.
        withTile = Impact({tileEntity});
        withStray = Impact({stray});
        empty = Impact({});
        effect = MakeEffect(/*looping*/ false);
    }

    // The record is told the number of hits when it is made, and the entities are then added in
    // the order given, so the count and the list agree.
    std::shared_ptr<ImpactRecord> Impact(std::initializer_list<Ref<Entity>> hits) {
        auto impact = std::make_shared<ImpactRecord>(shot, Vector2(50.0f, 60.0f), Vector2(1.0f, 0.0f),
                                                     Vector2(0.0f, -1.0f), Vector2(0.0f, 1.0f),
                                                     static_cast<int32_t>(hits.size()), false, false, false);
        for (const Ref<Entity>& hit : hits) impact->AddEntity(hit);
        return impact;
    }

    // An effect with its pool of particles (a burst that lives a tenth of a
    // second, or a looping emitter) on `host`, or on a new object under the ability.
    Ref<DM::SpawnParticlesEffect> MakeEffect(bool looping, Ref<GameObject> host = {}) {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<Engine::ParticleSystem, ParticleEffect>("Sparks");
        Ref<Engine::ParticleSystem> system = prefab->GetComponent<Engine::ParticleSystem>();
        system->main().loop = looping;
        // The burst emits for 0.05 s at 200 per second, about 10 particles, and the last of them
        // dies 0.1 s later. A burst is thus over after roughly 0.15 s, or about 9 frames, far
        // below the 120 the tests wait at most.
        system->main().duration = 0.05f;
        system->main().startLifetime = 0.1f;
        system->emission().rateOverTime = 200.0f;
        // The fixture holds on to the prefab, because the pool goes on making its copies from it
        // after this method has returned.
        prefabs.push_back(prefab);

        Ref<GameObject> go = host;
        if (!go) {
            go = GameObject::New("Particles");
            go->transform()->SetParent(ability->transform());
        }
        // The object is switched off while the components are added, so that neither the pool nor
        // the effect wakes up before the pool has its prefab. Switching it on at the end wakes
        // both with everything in place. An existing host goes through the same off and on.
        go->SetActive(false);
        Ref<Kelmo::PrefabPool> pool = go->AddComponent<Kelmo::PrefabPool>();
        pool->prefab = prefab->GetComponent<ParticleEffect>();
        pool->prefabInScene = false;
        Ref<DM::SpawnParticlesEffect> made = go->AddComponent<DM::SpawnParticlesEffect>();
        go->SetActive(true);
        return made;
    }

    // Runs the effect for an event with this context; the last particle handed out.
    Ref<ParticleEffect> Spawn(Kind kind, Ref<DM::Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
        Task<> run = effect->Execute(kind, projectile, impact, nullptr, {}, 0);
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        // EXPECT does not leave the method, so a failed run has to return here. The list of active
        // particles could be empty then, and taking its last element would be undefined. Callers
        // check the returned reference before using it.
        if (!run.IsCompletedSuccessfully()) return {};
        // The pool appends what it hands out to the active list, so the last item belongs to the
        // run just made, even while earlier particles are still playing.
        return effect->pool->active.items().back()->GetComponent<ParticleEffect>();
    }

    static Vector3 At(Vector2 p) { return Vector3(p.x, p.y, 0.0f); }

    std::unique_ptr<Testing::BeastBuilder> beast;
    Ref<DM::Projectile> shot;
    Ref<DM::Tile> tile;
    Ref<Entity> tileEntity;
    Ref<Entity> stray;
    std::shared_ptr<ImpactRecord> withTile, withStray, empty;
    Ref<DM::SpawnParticlesEffect> effect;
};

TEST_F(ParticlesTest, ThePlacementFollowsTheSettingAndFallsBackToTheAvatarForThisRunOnly) {
    const Vector3 avatarAt(10.0f, 20.0f, 0.0f);
    const Vector3 shotAt(300.0f, 40.0f, 0.0f);
    const Vector3 impactAt(50.0f, 60.0f, 0.0f);
    Ref<DM::Projectile> gone = MakeShot("Gone");
    // Destroying at once leaves a reference to a projectile that no longer exists. The cases that
    // use it show that the effect treats it like a missing projectile.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(gone->gameObject()));
    struct Case {
        const char* name;
        Place place;
        Kind kind;
        bool projectile;
        Ref<DM::Projectile> other;  // used instead of the shot when set
        std::shared_ptr<ImpactRecord> impact;
        Vector3 expected;
        int warnings;
    };
    // Auto tries the projectile first, then the impact, then the avatar, and warns in none of
    // these cases. An explicit setting whose source is missing goes to the avatar with one
    // warning. A hit entity without a tile is no missing source: its own position is used, without
    // a warning.
    const std::vector<Case> cases = {
        {"auto on an ability start", Place::Auto, Kind::AbilityStart, false, {}, nullptr, avatarAt, 0},
        {"auto on dealt damage prefers the projectile", Place::Auto, Kind::DealtDamage, true, {}, withTile, shotAt, 0},
        {"auto with an impact only", Place::Auto, Kind::ProjectileAoeSpawn, false, {}, withTile, impactAt, 0},
        {"auto with a destroyed projectile", Place::Auto, Kind::ProjectileImpact, false, gone, withTile, impactAt, 0},
        {"avatar", Place::Avatar, Kind::ProjectileImpact, true, {}, withTile, avatarAt, 0},
        {"projectile", Place::Projectile, Kind::ProjectileImpact, true, {}, withTile, shotAt, 0},
        {"projectile without one", Place::Projectile, Kind::AbilityEnd, false, {}, nullptr, avatarAt, 1},
        {"projectile destroyed", Place::Projectile, Kind::ProjectileEndMove, false, gone, nullptr, avatarAt, 1},
        {"impact point", Place::ImpactPoint, Kind::ProjectileImpact, true, {}, withTile, impactAt, 0},
        {"impact point without an impact", Place::ImpactPoint, Kind::ProjectileTakeStep, true, {}, nullptr, avatarAt,
         1},
        {"hit tile", Place::HitTile, Kind::ProjectileImpact, true, {}, withTile, At(tile->GetCenter()), 0},
        {"hit entity without a tile", Place::HitTile, Kind::ProjectileImpact, true, {}, withStray,
         Vector3(-50.0f, 5.0f, 0.0f), 0},
        {"hit tile without an impact", Place::HitTile, Kind::ProjectileEndMove, true, {}, nullptr, avatarAt, 1},
        {"hit tile of an area that touched nothing", Place::HitTile, Kind::ProjectileAoeOverlap, true, {}, empty,
         avatarAt, 1},
    };
    EXPECT_NE(At(tile->GetCenter()), tile->transform()->position()) << "the tile's centre is not its object";
    for (const Case& c : cases) {
        // A fresh capture per case starts the warning count at zero, so the expected number
        // belongs to this run alone.
        Testing::LogCapture logs;
        effect->position = c.place;
        Ref<DM::Projectile> projectile = c.projectile ? shot : c.other;

        Ref<ParticleEffect> particle = Spawn(c.kind, projectile, c.impact);

        ASSERT_TRUE(particle) << c.name;
        EXPECT_EQ(particle->transform()->position(), c.expected) << c.name;
        EXPECT_EQ(logs.Count(Engine::LogType::Warning), c.warnings) << c.name;
        // A fallback of the placement holds for one run and leaves the setting alone. Rotation and
        // parent behave differently: they overwrite their setting with None.
        EXPECT_EQ(effect->position, c.place) << c.name << ": the setting is kept";
    }
}

TEST_F(ParticlesTest, TheRotationFollowsTheSettingAndAMissingSourceTurnsItOffForGood) {
    struct Case {
        const char* name;
        Turn turn;
        bool projectile;
        std::shared_ptr<ImpactRecord> impact;
        float expectedZ;
        Turn after;  // the setting after the run
        int warnings;
    };
    // The particle's angle is the direction's angle minus 90. The shot moves left at 180, which
    // gives 90; the impact comes in at 0, giving -90, leaves at -90, giving -180, and its normal
    // at 90 gives 180.
    const std::vector<Case> cases = {
        {"none", Turn::None, true, withTile, 0.0f, Turn::None, 0},
        {"projectile direction (180)", Turn::ProjectileDirection, true, nullptr, 90.0f, Turn::ProjectileDirection, 0},
        {"pre-impact angle 0", Turn::PreImpact, false, withTile, -90.0f, Turn::PreImpact, 0},
        {"post-impact angle -90", Turn::PostImpact, false, withTile, -180.0f, Turn::PostImpact, 0},
        {"impact normal 90", Turn::ImpactNormal, false, withTile, 180.0f, Turn::ImpactNormal, 0},
        {"projectile direction without one", Turn::ProjectileDirection, false, withTile, 0.0f, Turn::None, 1},
        {"pre-impact without an impact", Turn::PreImpact, true, nullptr, 0.0f, Turn::None, 1},
        {"post-impact without an impact", Turn::PostImpact, true, nullptr, 0.0f, Turn::None, 1},
        {"normal without an impact", Turn::ImpactNormal, true, nullptr, 0.0f, Turn::None, 1},
    };
    for (const Case& c : cases) {
        Testing::LogCapture logs;
        // The setting has to be written anew for each case, because a case with a missing source
        // leaves it at None and the next one would then not turn at all.
        effect->rotation = c.turn;

        Ref<ParticleEffect> particle = Spawn(Kind::ProjectileImpact, c.projectile ? shot : Ref<DM::Projectile>(), c.impact);

        ASSERT_TRUE(particle) << c.name;
        EXPECT_TRUE(SameRotation(particle->transform()->rotation(), c.expectedZ)) << c.name;
        EXPECT_EQ(effect->rotation, c.after) << c.name;
        EXPECT_EQ(logs.Count(Engine::LogType::Warning), c.warnings) << c.name;
    }
}

TEST_F(ParticlesTest, AFallenBackRotationStaysOffWithoutFurtherWarnings) {
    effect->rotation = Turn::ProjectileDirection;
    Testing::LogCapture logs;

    // The run without a projectile warns and sets the rotation to None. The second run has a shot
    // that would have turned the particle by 90 degrees, yet it stays at 0 and adds no warning.
    Spawn(Kind::AbilityEnd, {}, nullptr);
    Ref<ParticleEffect> later = Spawn(Kind::ProjectileImpact, shot, withTile);

    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(effect->rotation, Turn::None);
    EXPECT_TRUE(SameRotation(later->transform()->rotation(), 0.0f)) << "identity even with a projectile now";
}

TEST_F(ParticlesTest, TheParentFollowsTheSettingKeepsTheLocalScaleAndFallsBackToNoneForGood) {
    // Doubling the shot's scale makes the scale check meaningful. Parenting that kept the world
    // scale would leave a local scale of 0.5 under this shot, whereas the effect has to end with a
    // local scale of 1.
    shot->transform()->localScale(Vector3(2.0f, 2.0f, 2.0f));
    struct Case {
        const char* name;
        Hang hang;
        bool projectile;
        std::shared_ptr<ImpactRecord> impact;
        Engine::Transform* expected;
        Hang after;
        int warnings;
    };
    const std::vector<Case> cases = {
        {"none", Hang::None, true, withTile, nullptr, Hang::None, 0},
        {"avatar", Hang::Avatar, true, withTile, avatar->transform(), Hang::Avatar, 0},
        {"projectile", Hang::Projectile, true, withTile, shot->transform(), Hang::Projectile, 0},
        {"hit entity", Hang::HitEntity, true, withStray, stray->transform(), Hang::HitEntity, 0},
        {"hit entity without an impact", Hang::HitEntity, true, nullptr, nullptr, Hang::None, 1},
        {"hit entity of an empty hit list", Hang::HitEntity, true, empty, nullptr, Hang::None, 1},
        {"projectile without one", Hang::Projectile, false, withTile, nullptr, Hang::None, 1},
    };
    for (const Case& c : cases) {
        Testing::LogCapture logs;
        effect->parent = c.hang;
        // The placement is fixed at the avatar while the parent varies. A particle hung under the
        // shot or the stray must still stand at (10, 20) in the world, so the parent must not
        // shift it.
        effect->position = Place::Avatar;

        Ref<ParticleEffect> particle = Spawn(Kind::ProjectileImpact, c.projectile ? shot : Ref<DM::Projectile>(), c.impact);

        ASSERT_TRUE(particle) << c.name;
        EXPECT_EQ(particle->transform()->parent(), c.expected) << c.name;
        EXPECT_EQ(particle->transform()->localScale(), Vector3(1.0f, 1.0f, 1.0f)) << c.name;
        EXPECT_EQ(particle->transform()->position(), Vector3(10.0f, 20.0f, 0.0f)) << c.name;
        // When the wanted parent is missing, the particle stays without a parent and the setting
        // itself becomes None. An impact with an empty hit list counts as missing, just as no
        // impact does.
        EXPECT_EQ(effect->parent, c.after) << c.name;
        EXPECT_EQ(logs.Count(Engine::LogType::Warning), c.warnings) << c.name;
    }
}

TEST_F(ParticlesTest, OutsideAFightTheAvatarParentFallsBackButAnAvatarPlacementFails) {
    // Takes the avatar out of the fight. A missing parent can be replaced by none, so the first
    // run still succeeds, with the shot giving the place.
    fight->avatar({});
    Testing::LogCapture logs;
    effect->parent = Hang::Avatar;
    effect->position = Place::Projectile;

    Ref<ParticleEffect> particle = Spawn(Kind::ProjectileImpact, shot, withTile);
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->transform()->parent(), nullptr);
    EXPECT_EQ(effect->parent, Hang::None);
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1);

    logs.Clear();
    // An ability start without projectile or impact leaves the avatar as the last resort for the
    // place, and there is none. The parent was already reset to None by the run above, so the
    // single warning counted below comes from the placement.
    effect->position = Place::Auto;
    // The particle of the first run is still handed out, so the count is compared with its value
    // before the call and not with zero.
    const int32_t handedOut = effect->pool->active.Count();
    Task<> failed = effect->Execute(Kind::AbilityStart, {}, nullptr, nullptr, {}, 0);
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1) << "the warning comes before the failure";
    EXPECT_EQ(effect->pool->active.Count(), handedOut) << "the failed particle went back to the pool";
}

TEST_F(ParticlesTest, AFinishedParticleClearsItsCallbackAndGoesBackToThePool) {
    Ref<ParticleEffect> particle = Spawn(Kind::AbilityStart, {}, nullptr);
    ASSERT_TRUE(particle);
    EXPECT_TRUE(particle->isPlaying);
    EXPECT_EQ(effect->pool->active.Count(), 1);

    // The bound of 120 frames only keeps a particle that never finishes from hanging the test; the
    // checks after the loop then report it.
    StepUntil([&] { return effect->pool->active.Count() == 0; }, 120);

    EXPECT_EQ(effect->pool->active.Count(), 0);
    EXPECT_FALSE(particle->gameObject()->activeSelf());
    EXPECT_FALSE(static_cast<bool>(particle->onFinished)) << "the callback cleared itself";
    // The next run takes the same copy and gives it a single return action.
    Ref<ParticleEffect> again = Spawn(Kind::AbilityStart, {}, nullptr);
    EXPECT_EQ(again, particle);
    // The same copy goes through a second round. Had the first round's return action survived, the
    // particle would be returned twice and the pool would hold it two times instead of once.
    StepUntil([&] { return effect->pool->active.Count() == 0; }, 120);
    EXPECT_EQ(effect->pool->pool.size(), 1u);
}

TEST_F(ParticlesTest, AnAbilityEndStopsEveryPlayingEmitterAndEachThenReturns) {
    // On a start event: every event cleans its effects up at the ability's end.
    Ref<DM::AbilityStartEvent> start = AddEvent<DM::AbilityStartEvent>("Start");
    // Replaces the fixture's effect with a looping one on the event's own object. It is in place
    // before the ability is initialized and starts listening, so the end of the ability raised
    // below reaches it.
    effect = MakeEffect(/*looping*/ true, Ref<GameObject>(start->gameObject()));
    ability->Initialize(avatar, false);
    ability->StartListeners();
    Ref<ParticleEffect> first = Spawn(Kind::AbilityStart, {}, nullptr);
    // The second emitter starts 5 frames after the first, so two emitters of different age are
    // playing when the ability ends. After 30 more frames a single burst of this length would long
    // be over.
    Step(5);
    Ref<ParticleEffect> second = Spawn(Kind::AbilityStart, {}, nullptr);
    Step(30);
    ASSERT_EQ(effect->pool->active.Count(), 2) << "looping emitters never finish by themselves";

    Task<> ended = avatar->onAbilityEnd->Invoke(ability);

    EXPECT_TRUE(ended.IsCompletedSuccessfully());
    // Stopping ends the emission at once, but particles already in the air live out their 0.1 s.
    // The emitters therefore return to the pool a few frames later, which the loop below waits
    // for.
    EXPECT_FALSE(first->isEmitting);
    EXPECT_FALSE(second->isEmitting);
    StepUntil([&] { return effect->pool->active.Count() == 0; }, 120);
    EXPECT_EQ(effect->pool->active.Count(), 0);
}

// Without a pool there is nothing to fall back to. The error arrives in the returned task, which
// is already faulted when the call comes back.
TEST_F(ParticlesTest, AnEffectWithoutAPoolFailsAtOnce) {
    effect->pool = {};
    Task<> run = effect->Execute(Kind::AbilityStart, {}, nullptr, nullptr, {}, 0);
    EXPECT_TRUE(run.IsFaulted());
}

// The older form: a new copy per event at a fixed place, never pooled.
class DeprecatedParticlesTest : public ParticlesTest {
protected:
    void SetUp() override {
        ParticlesTest::SetUp();
        // The prefab is a bare object without a particle system, which is enough here: the older
        // effect is checked by where its copies stand and how they are turned.
        particlePrefab = GameObject::NewAsset("Puff");
        Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>("Puffs");
        old = event->gameObject()->AddComponent<DM::SpawnParticlesDEPRECATEDEffect>();
        old->particlePrefab = Ref<GameObject>(particlePrefab);
        ability->Initialize(avatar, false);
    }
    // Finds the copies by the name given to a clone, which leaves out the prefab itself, named
    // plainly Puff. Being a search over the live objects, it also sees the copies made by earlier
    // calls.
    std::vector<Ref<GameObject>> Puffs() const {
        std::vector<Ref<GameObject>> found;
        for (const Ref<GameObject>& go : Engine::Object::FindObjectsOfType<GameObject>())
            if (go->name() == Engine::String("Puff (Clone)")) found.push_back(go);
        return found;
    }

    std::shared_ptr<GameObject> particlePrefab;
    Ref<DM::SpawnParticlesDEPRECATEDEffect> old;
};

TEST_F(DeprecatedParticlesTest, EachHandlerMakesANewCopyAtItsPlace) {
    struct Case {
        const char* name;
        std::function<Task<>()> run;
        Vector3 expected;
        float angle;
    };
    auto area = GameObject::New<DM::AreaOfEffect>("Area")->GetComponent<DM::AreaOfEffect>();
    // The two cases at the impact point are turned by the angle of the normal, 90 for (0, 1),
    // without the minus 90 of the pooled effect. The area cases stand at the shot and are not
    // turned, even when an impact is passed along.
    const std::vector<Case> cases = {
        {"ability start", [&] { return old->OnAbilityStart(); }, Vector3(10.0f, 20.0f, 0.0f), 0.0f},
        {"dealt damage", [&] { return old->OnDealtDamage(shot, withTile); }, Vector3(50.0f, 60.0f, 0.0f), 90.0f},
        {"impact", [&] { return old->OnProjectileImpact(shot, withTile, nullptr); }, Vector3(50.0f, 60.0f, 0.0f),
         90.0f},
        {"area spawn", [&] { return old->OnProjectileAoeSpawn(shot, area); }, Vector3(300.0f, 40.0f, 0.0f), 0.0f},
        {"area overlap", [&] { return old->OnProjectileAoeOverlap(shot, empty); }, Vector3(300.0f, 40.0f, 0.0f),
         0.0f},
    };
    size_t made = 0;
    for (const Case& c : cases) {
        Task<> run = c.run();
        EXPECT_TRUE(run.IsCompletedSuccessfully()) << c.name;
        std::vector<Ref<GameObject>> puffs = Puffs();
        // Nothing is destroyed between the cases, so the count has to grow by exactly one per
        // handler: 1 after the first case and 5 after the last.
        ASSERT_EQ(puffs.size(), ++made) << c.name << ": the earlier copies stay";
        // Taking the last entry as the newest copy relies on the search listing objects in the
        // order they were made.
        Ref<GameObject> puff = puffs.back();
        EXPECT_EQ(puff->transform()->position(), c.expected) << c.name;
        EXPECT_TRUE(SameRotation(puff->transform()->rotation(), c.angle)) << c.name;
    }
}

// Without an impact there is no point to place a copy at, and this form has no fallback: it
// finishes normally and makes nothing.
TEST_F(DeprecatedParticlesTest, DamageDealtWithoutAnImpactMakesNothing) {
    Task<> run = old->OnDealtDamage(shot, nullptr);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(Puffs().empty());
}

} // namespace
} // namespace PresentationTests
