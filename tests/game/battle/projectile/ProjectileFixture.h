/*
 * Builds a small battle scene in code and records what a shot does in it, for the test files of
 * this folder. Before a test, the fixture installs game settings that tell walls from pass-through
 * bodies by layer and creates the ability that shots are aimed with. A test then places its
 * objects, attaches a recorder, aims and shoots, and steps frames until the returned task ends.
 * The recorder subscribes to the shot's events and turns them into short texts, so a whole flight
 * can be compared with one expected list.
 */
#pragma once
// The fixture of the shot tests: play runs with the game clock at scale 1
// (a frame of game time is 1/60 x 1.5 = 0.025 s), game settings cached in the
// settings manager (steps of 100, walls on the collision layer, bodies on the
// pass-through layer), and helpers that build shots, walls, bodies, grind
// tiles, areas and an ability in code, plus a recorder of the shot's events.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/SettingsManager.h"
#include "support/EngineTest.h"
#include "support/battle/WorldReset.h"

namespace ProjectileTests {

using DM::AreaOfEffect;
using DM::Entity;
using DM::ImpactRecord;
using DM::MovePath;
using DM::Projectile;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;
using Trace = std::vector<std::string>;

// Prints up to six significant digits without trailing zeros, so 239.0001 becomes "239". Small
// rounding errors of the flight thus disappear from trace texts; 32 characters are ample for this
// format.
inline std::string Num(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}
inline std::string Point(Vector2 p) { return "(" + Num(p.x) + "," + Num(p.y) + ")"; }

// Notes every event of one projectile in a shared trace; optional actions
// run inside the handlers.
class ShotRecorder : public Engine::Shared {
public:
    // One list for all kinds of events, in the order the handlers were called.
    Trace trace;
    // Holds the very records the events delivered, so tests can tell a copy from its original by
    // address.
    std::vector<std::shared_ptr<ImpactRecord>> impacts;
    std::vector<std::shared_ptr<ImpactRecord>> pierces;
    // Where the shot stood at a boundary, taken before onStep can move it.
    std::vector<Vector2> stepPositions;
    std::vector<Ref<AreaOfEffect>> spawned;
    // Names from all overlap events in one flat list; how they were grouped is visible only as
    // separate "overlap" entries in the trace.
    std::vector<std::string> overlapped;
    // The action hooks may stay empty. One that is set runs before its event's entry is added to
    // the trace.
    std::function<void()> onStartAction;
    std::function<void()> onEndAction;
    std::function<void(int32_t)> onStep;
    std::function<void()> onMoveAction;
    // Supplies the task a step event waits on, which lets a test hold the flight at a boundary.
    // When empty, the step completes at once.
    std::function<Task<>(int32_t)> holdStep;

    // Creates the recorder and binds it to the shot's events. Call it before Shoot, which raises
    // the first recorded event. Handlers are added as async ones, so the tasks they return can
    // hold up the flight.
    static std::shared_ptr<ShotRecorder> Watch(const Ref<Projectile>& shot) {
        auto r = std::make_shared<ShotRecorder>();
        shot->onStartMove->Add(Projectile::StartMoveEvent::AsyncHandler(r, &ShotRecorder::StartMove));
        shot->onMove->Add(Projectile::MoveEvent::AsyncHandler(r, &ShotRecorder::Move));
        shot->onTakeStep->Add(Projectile::TakeStepEvent::AsyncHandler(r, &ShotRecorder::TakeStep));
        shot->onImpact->Add(Projectile::ImpactEvent::AsyncHandler(r, &ShotRecorder::Impact));
        shot->onGrindBegin->Add(Projectile::PathEvent::AsyncHandler(r, &ShotRecorder::GrindBegin));
        shot->onGrindEnd->Add(Projectile::PathEvent::AsyncHandler(r, &ShotRecorder::GrindEnd));
        shot->onPierce->Add(Projectile::ImpactEvent::AsyncHandler(r, &ShotRecorder::Pierce));
        shot->onEndMove->Add(Projectile::EndMoveEvent::AsyncHandler(r, &ShotRecorder::EndMove));
        shot->onStopAiming->Add(Projectile::StopAimingEvent::AsyncHandler(r, &ShotRecorder::StopAiming));
        shot->onAoeSpawn->Add(Projectile::AoeSpawnEvent::AsyncHandler(r, &ShotRecorder::AoeSpawn));
        shot->onAoeOverlap->Add(Projectile::AoeOverlapEvent::AsyncHandler(r, &ShotRecorder::AoeOverlap));
        return r;
    }

    Task<> StartMove(Ref<Projectile>) {
        if (onStartAction) onStartAction();
        return Note("start");
    }
    Task<> Move(std::shared_ptr<MovePath>) {
        if (onMoveAction) onMoveAction();
        return Note("move");
    }
    // The order is fixed: sample the position, run the hook, add the entry, then return the
    // holding task. The entry is therefore in the trace while the flight is still being held.
    Task<> TakeStep(Ref<Projectile> shot, int32_t steps, std::shared_ptr<MovePath>) {
        stepPositions.push_back(Here(shot));
        if (onStep) onStep(steps);
        trace.push_back("step " + std::to_string(steps));
        if (holdStep) return holdStep(steps);
        return Engine::CompletedTask();
    }
    Task<> Impact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>) {
        impacts.push_back(impact);
        // A record that is not a pierce is written as a bounce; the isBounce flag itself is left
        // to the tests.
        return Note(impact->isPierce ? "pierce impact" : "bounce impact");
    }
    Task<> GrindBegin(Ref<Projectile>, std::shared_ptr<MovePath>) { return Note("grind begin"); }
    Task<> GrindEnd(Ref<Projectile>, std::shared_ptr<MovePath>) { return Note("grind end"); }
    Task<> Pierce(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>) {
        pierces.push_back(impact);
        return Note("re-pierce");
    }
    Task<> EndMove(Ref<Projectile>, std::shared_ptr<MovePath>) {
        if (onEndAction) onEndAction();
        return Note("end");
    }
    Task<> StopAiming() { return Note("stop aiming"); }
    Task<> AoeSpawn(Ref<Projectile>, Ref<AreaOfEffect> area) {
        spawned.push_back(area);
        return Note("area at " + Point(Vector2(area->transform()->position())));
    }
    // Adds one name per entity but a single "overlap" entry per event, however many entities
    // arrive together.
    Task<> AoeOverlap(Ref<Projectile>, std::shared_ptr<Projectile::EntityList> entities) {
        for (const Ref<Entity>& e : *entities) overlapped.push_back(e->name().str());
        return Note("overlap");
    }

    // Matches whole entries, so "step 1" does not count "step 10".
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& t : trace) n += t == entry ? 1 : 0;
        return n;
    }

private:
    static Vector2 Here(const Ref<Projectile>& shot) { return Vector2(shot->transform()->position()); }
    // Returns a completed task, so recording by itself never delays the flight.
    Task<> Note(std::string entry) {
        trace.push_back(std::move(entry));
        return Engine::CompletedTask();
    }
};

// An entity that notes its impact events in a trace.
class ImpactWatch : public Engine::Shared {
public:
    // Not owned. Must be set before the first impact, which writes through it unchecked, and must
    // stay valid as long as impacts can arrive.
    Trace* trace = nullptr;
    std::string label;
    Task<> Impact(std::shared_ptr<ImpactRecord>) {
        trace->push_back(label + " struck");
        return Engine::CompletedTask();
    }
};

class ProjectileTest : public Testing::EngineTest {
protected:
    // The two layers must differ: settings name this one for collisions and the next for passing
    // through, and that alone separates a Wall from a Body.
    static constexpr int32_t kWallLayer = 10;
    static constexpr int32_t kBodyLayer = 13;

    // Runs before each test, so settings, ability and clock start fresh. The settings are filled
    // in and handed to the manager before the ability is created and before a test builds its
    // shot.
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
        Engine::LayerMask::SetLayerName(kWallLayer, "TestWall");
        settings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        settings->baseCollision->mode = 0;
        settings->baseCollision->priority = 0;
        settings->baseCollision->layers = {static_cast<DM::GameLayer>(kWallLayer)};
        // The mask has one bit per layer, so layer 13 is bit 13, not the value 13.
        settings->passThroughLayers = Engine::LayerMask(1 << kBodyLayer);
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(settings);
        abilityObject = GameObject::New<DM::SwordShieldAbility>("Ability");
        ability = abilityObject->GetComponent<DM::SwordShieldAbility>();
        ability->movementType = DM::AbilityMovementType::Projectile;
    }
    // Undoes what a test may have changed globally: a frozen or scaled clock, the layer name and
    // the asset database.
    void TearDown() override {
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Engine::LayerMask::ResetLayerNames();
        Engine::AssetDatabase::Clear();
    }

    // A shot at the point with a cast radius of 10, flying at a constant
    // `speed` (before the time scale) for `steps` steps, pausing 0 at the end.
    static Ref<Projectile> MakeShot(Vector2 at, int32_t steps, float speed, const char* name = "Shot") {
        Ref<GameObject> go = GameObject::New<Entity, Projectile>(name);
        go->transform()->position(Vector3(at));
        Ref<Projectile> shot = go->GetComponent<Projectile>();
        // The radius is set through a task, and no frame runs here to finish it, so it has to be
        // complete on return; the check makes a pending change visible.
        Task<> set = shot->radius->SetAmount(10);
        EXPECT_TRUE(set.IsCompletedSuccessfully());
        shot->startSpeed = speed;
        // Equal to the start speed, so a bounce does not change how far a frame moves.
        shot->speedAfterImpact = speed;
        shot->acceleration = 0.0f;
        shot->endPause = 0.0f;
        // Flying uses this up, so a test that shoots the same shot again has to set it again.
        shot->stepsRemaining = steps;
        return shot;
    }

    // A box on the layer, with an entity unless told otherwise.
    static Ref<GameObject> Box(const char* name, int32_t layer, Vector2 centre, Vector2 size, bool withEntity = true,
                               bool arenaWall = false) {
        Ref<GameObject> go = GameObject::New(name);
        go->layer(layer);
        if (arenaWall) go->tag(Projectile::kArenaWallTag);
        go->transform()->position(Vector3(centre));
        // Size is the full width and height: a centre at x = 300 with a width of 100 puts the
        // faces at 250 and 350.
        go->AddComponent<Engine::BoxCollider2D>()->size(size);
        if (withEntity) go->AddComponent<Entity>();
        return go;
    }
    static Ref<GameObject> Wall(const char* name, Vector2 centre, Vector2 size, bool withEntity = true) {
        return Box(name, kWallLayer, centre, size, withEntity);
    }
    static Ref<GameObject> Body(const char* name, Vector2 centre, Vector2 size, bool withEntity = true) {
        return Box(name, kBodyLayer, centre, size, withEntity);
    }
    // A grindable tile on the wall layer.
    static Ref<GameObject> GrindTile(const char* name, Vector2 centre, Vector2 size) {
        Ref<GameObject> go = Box(name, kWallLayer, centre, size, true);
        go->AddComponent<DM::TileData>()->isGrindable = true;
        go->AddComponent<DM::TileShape_Polygon>();
        // The tile component comes last, when its data and shape are already on the object.
        go->AddComponent<DM::Tile>();
        return go;
    }

    // An area prefab: a circle of the radius (an inert asset; copies wake).
    Ref<AreaOfEffect> MakeAreaPrefab(float areaRadius, const char* name = "Blast") {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<Engine::CircleCollider2D, AreaOfEffect>(name);
        prefab->GetComponent<Engine::CircleCollider2D>()->radius(areaRadius);
        Ref<AreaOfEffect> area = prefab->GetComponent<AreaOfEffect>();
        area->overlapCollider = prefab->GetComponent<Engine::CircleCollider2D>();
        // No time is added for showing the area, which keeps flights in the tests short.
        area->flashTime = 0.0f;
        // Keeps the owning pointer for the length of the test, since the caller receives just a
        // Ref and the prefab is still needed when the flight places its area.
        prefabs.push_back(prefab);
        return area;
    }

    // Aims the shot along the direction with the fixture's ability and starts it.
    Task<> AimAndShoot(const Ref<Projectile>& shot, Vector2 direction, float boost = 0.0f) {
        // Aiming has to complete without a frame being stepped; Shoot then uses the aim stored in
        // the shot.
        Task<> aimed = shot->Aim(direction, Ref<DM::PlayerAbility>(ability));
        EXPECT_TRUE(aimed.IsCompletedSuccessfully());
        return shot->Shoot(shot->entity, boost);
    }
    // Steps frames until the task ends; fails after `limit` frames.
    static void Finish(const Task<>& task, int limit = 600) {
        // The default limit of 600 frames is 10 s of engine time, so a flight that never ends
        // fails the test instead of hanging it.
        StepUntil([&] { return task.IsCompleted(); }, limit);
        // A failed ASSERT or FAIL returns from this helper but not from the calling test, whose
        // later checks still run.
        ASSERT_TRUE(task.IsCompleted()) << "the shot did not end";
        if (task.IsFaulted()) {
            try {
                // Rethrown to get at the message, so the failure names the cause and not just a
                // faulted task.
                std::rethrow_exception(task.Exception());
            } catch (const std::exception& e) {
                FAIL() << "the shot failed: " << e.what();
            }
        }
    }
    static Vector2 Here(const Ref<Projectile>& shot) { return Vector2(shot->transform()->position()); }

    // Shared with the settings manager. Tests may read it to work out expected values, as the
    // speed tests do.
    std::shared_ptr<DM::GameSettings> settings;
    Ref<GameObject> abilityObject;
    Ref<DM::SwordShieldAbility> ability;
    std::vector<std::shared_ptr<GameObject>> prefabs;
};

} // namespace ProjectileTests
