// The flight of one shot: launch, the frame loop, step boundaries, the end,
// and the order in which a frame raises its events.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "game/battle/fight/GameManager.h"
#include "support/LogCapture.h"
#include "ProjectileFixture.h"

namespace ProjectileTests {
namespace {

// Follows single shots from launch to end and pins down positions, step counts and event order.
// Most tests use a speed so high that range or a wall, not time, limits a frame's move, which
// makes a whole flight fit into one or two frames; slower shots are used where frame boundaries
// matter. A flight starts with an aim, raises its start event, loops over frames and finishes with
// the end event, awaiting handlers on the way. Recorder hooks stop, hold or move the shot at
// chosen points in that sequence.
constexpr float kFast = 1.0e6f;  // every frame's move is capped by the range

// Compares both axes within 0.001, wide enough for single-precision sums over a flight.
void ExpectAt(Vector2 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class FlightTest : public ProjectileTest {};

TEST_F(FlightTest, AFrameRaisesBoundariesThenImpactsThenTheFrameEvent) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, kFast);
    // The area at 239 reaches to 244 and the wall starts at 250, so the flash adds no "overlap"
    // entry to the trace.
    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(5.0f), DM::AoeBehavior::EveryImpact, 0);
    Ref<GameObject> wall = Wall("Wall", Vector2(300, 0), Vector2(100, 400));  // face at x = 250
    auto watch = std::make_shared<ImpactWatch>();
    auto recorder = ShotRecorder::Watch(shot);
    // Wall and shot write into one trace, which makes the order between their events visible. The
    // pointer is raw, so the recorder has to outlive the flight.
    watch->trace = &recorder->trace;
    watch->label = "wall";
    wall->GetComponent<Entity>()->onImpact->Add(Entity::ImpactEvent::AsyncHandler(watch, &ImpactWatch::Impact));

    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    // Frame 1: one sub-step to the wall crosses 100 and 200, then the bounce
    // is handled at frame end. Frame 2: back 62 units, crossing 300.
    EXPECT_EQ(recorder->trace, (Trace{"stop aiming", "start", "step 1", "step 2", "area at (239,0)", "bounce impact",
                                      "wall struck", "move", "step 3", "move", "end"}));
    ASSERT_EQ(recorder->stepPositions.size(), 3u);
    ExpectAt(recorder->stepPositions[0], Vector2(100, 0), "first boundary");
    ExpectAt(recorder->stepPositions[1], Vector2(200, 0), "second boundary");
    // The third boundary lies at 300 units of path: 239 out and 61 back, which is x = 178.
    ExpectAt(recorder->stepPositions[2], Vector2(178, 0), "third boundary, after the bounce");

    ASSERT_EQ(recorder->impacts.size(), 1u);
    const auto& impact = *recorder->impacts[0];
    ExpectAt(impact.pos, Vector2(239, 0), "one unit off the contact");
    ExpectAt(impact.preImpactDir, Vector2(1, 0), "pre");
    ExpectAt(impact.postImpactDir, Vector2(-1, 0), "post");
    ExpectAt(impact.normalDir, Vector2(-1, 0), "normal");
    EXPECT_TRUE(impact.isBounce);
    EXPECT_FALSE(impact.isPierce);
    EXPECT_EQ(impact.hitCount, 1);
    EXPECT_EQ(impact.index, 0);
    EXPECT_EQ(impact.bounceIndex, 0);
    EXPECT_FALSE(impact.didHitArena);
    ASSERT_EQ(impact.hitEntities.Count(), 1);
    EXPECT_EQ(impact.hitEntities[0], wall->GetComponent<Entity>());

    const auto& path = *shot->movePath;
    EXPECT_TRUE(path.isCompleted());
    // The path measures 301 units, 239 out and 62 back, so it ends at 177.
    ExpectAt(path.end(), Vector2(177, 0), "one unit past the range");
    ExpectAt(path.endDir(), Vector2(-1, 0), "the final direction");
    EXPECT_EQ(path.impacts().Count(), 1);
    EXPECT_EQ(shot->stepsMoved, 3);
    EXPECT_EQ(shot->stepsRemaining, 0);
}

// Holds the flight on an unfinished task returned by a step handler. Ten frames then go by without
// another entry or any movement, which shows that the flight waits for the handler.
TEST_F(FlightTest, EveryEventIsAwaitedBeforeTheShotMovesOn) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, kFast);
    auto recorder = ShotRecorder::Watch(shot);
    Engine::TaskCompletionSource<> release;
    // Only the first boundary waits; later ones get a task that is already complete, so one
    // release frees the whole flight.
    recorder->holdStep = [&](int32_t steps) { return steps == 1 ? release.GetTask() : Engine::CompletedTask(); };

    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Step(10);
    EXPECT_EQ(recorder->trace.back(), "step 1");
    EXPECT_EQ(shot->stepsMoved, 1);
    ExpectAt(Here(shot), Vector2(100, 0), "held on the first boundary");

    release.SetResult();
    EXPECT_EQ(recorder->trace.back(), "move") << "the rest of the frame runs inside the completing call";
    EXPECT_EQ(recorder->Count("step 3"), 1);
    Finish(flight);
}

// A frame covers about 151 units, so boundary 1 falls in frame 1, boundaries 2 and 3 in frame 2,
// and boundary 4 in frame 3. Moves made by a step handler are lost, while one made at the frame's
// end shifts the line the shot follows.
TEST_F(FlightTest, BoundaryHandlersAreOverwrittenAndFrameEndHandlersCarryOn) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 4, 4000.0f);
    auto recorder = ShotRecorder::Watch(shot);
    // A step handler moves the shot away: the boundary loop puts it back on its line.
    recorder->onStep = [&](int32_t) { shot->transform()->position(Vector3(0, 500, 0)); };
    // The first frame's end moves it up by 50: that move is kept.
    bool moved = false;
    // The flag limits the lift to the first frame; without it the three frame events would raise
    // the shot by 50 again and again.
    recorder->onMoveAction = [&] {
        if (moved) return;
        moved = true;
        Vector2 p = Here(shot);
        shot->transform()->position(Vector3(p.x, p.y + 50.0f, 0.0f));
    };
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    // The recorder samples a position before it runs onStep, so these are the places set by the
    // boundary loop, not the (0, 500) written by the hook.
    ASSERT_EQ(recorder->stepPositions.size(), 4u);
    EXPECT_NEAR(recorder->stepPositions[0].y, 0.0f, 1e-3f) << "the first boundary comes before the lift";
    for (size_t i = 1; i < 4; ++i)
        EXPECT_NEAR(recorder->stepPositions[i].y, 50.0f, 1e-3f) << "boundary " << i + 1 << " is on the lifted line";
    ExpectAt(Here(shot), Vector2(401, 50), "a unit past the range, on the lifted line");
}

// The frames end near 151, 302 and at 401, where the remaining range cuts the last move short.
// With no contacts a frame is one sub-step, which gives three samples after the launch sample,
// 0.025 s apart.
TEST_F(FlightTest, TheLastFrameSpendsItsMoveAndSamplesCarryFlightTime) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 4, 4000.0f);  // about 151 units a frame
    auto recorder = ShotRecorder::Watch(shot);
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    ASSERT_EQ(recorder->stepPositions.size(), 4u);
    for (int i = 0; i < 4; ++i)
        ExpectAt(recorder->stepPositions[static_cast<size_t>(i)], Vector2(100.0f * static_cast<float>(i + 1), 0),
                 "boundary " + std::to_string(i + 1));
    ExpectAt(Here(shot), Vector2(401, 0), "the capped last frame ends a unit past the range");
    EXPECT_EQ(recorder->Count("move"), 3);

    const auto& history = shot->movePath->history();
    ASSERT_EQ(history.Count(), 4) << "the launch sample and one per sub-step";
    EXPECT_EQ(history[0]->distance, 0.0f);
    for (int32_t i = 1; i < history.Count(); ++i)
        EXPECT_NEAR(history[i]->distance, 0.025f * static_cast<float>(i), 1e-6f) << "sample " << i << " holds flight time";
}

// Stopping leaves 0 steps remaining, and the four boundaries still to cross in this sub-step take
// off one apiece, which gives -4.
TEST_F(FlightTest, TheBoundaryLoopIgnoresAStopUntilTheNextFrameCheck) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 5, kFast);
    auto recorder = ShotRecorder::Watch(shot);
    recorder->onStep = [&](int32_t steps) {
        if (steps == 1) shot->Stop();
    };
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);
    EXPECT_EQ(recorder->Count("step 5"), 1) << "the sub-step crosses all its boundaries";
    EXPECT_EQ(shot->stepsRemaining, -4);
    EXPECT_EQ(recorder->Count("move"), 1) << "then the flight ends at the frame check";
}

// Stopping inside the start event skips the frame loop, so there is no step or move entry. The
// end-of-move area is still placed and the path is still completed, at the exact start without the
// usual extra unit.
TEST_F(FlightTest, AStopAtLaunchCompletesThePathWhereItStarted) {
    Ref<Projectile> shot = MakeShot(Vector2(20, 30), 3, kFast);
    shot->aoeData = std::make_shared<DM::AoeData>(MakeAreaPrefab(5.0f), DM::AoeBehavior::EndOfMove, 0);
    auto recorder = ShotRecorder::Watch(shot);
    recorder->onStartAction = [&] { shot->Stop(); };
    Task<> flight = AimAndShoot(shot, Vector2(0, 1));
    Finish(flight);
    EXPECT_EQ(recorder->trace, (Trace{"stop aiming", "start", "area at (20,30)", "end"}));
    EXPECT_TRUE(shot->movePath->isCompleted());
    ExpectAt(shot->movePath->end(), Vector2(20, 30), "the start");
    ExpectAt(shot->movePath->endDir(), Vector2(0, 1), "the launch direction");
}

// Covers two launches that go nowhere: without an aim Shoot faults and logs one error, and with a
// range of 0 it completes after raising just the stop-aiming event. Both results are there when
// the call returns, so no frame is stepped.
TEST_F(FlightTest, ShootingNeedsAnAimThatMoves) {
    Testing::LogCapture log;
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, kFast);
    auto recorder = ShotRecorder::Watch(shot);
    Task<> unaimed = shot->Shoot(shot->entity, 0.0f);
    EXPECT_TRUE(unaimed.IsFaulted());
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
    EXPECT_TRUE(recorder->trace.empty()) << "nothing is raised";

    shot->stepsRemaining = 0;  // a range of 0: the aim goes nowhere
    Task<> still = AimAndShoot(shot, Vector2(1, 0));
    EXPECT_TRUE(still.IsCompletedSuccessfully());
    EXPECT_EQ(recorder->trace, Trace{"stop aiming"});
    EXPECT_FALSE(shot->isAiming());
}

// The delay of 0.25 s takes 15 frames of 1/60 s, so the start event is absent after 14 and present
// after one more, although game time is frozen throughout.
TEST_F(FlightTest, TheLaunchWaitsItsDelayAndThePauseOnEngineTime) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 1, kFast);
    shot->shootModifications->delay = 0.25f;
    shot->endPause = 0.25f;
    auto recorder = ShotRecorder::Watch(shot);
    // Set before the launch so that the entire delay runs with the game clock at 0. TearDown
    // resets the clock for later tests.
    DM::World::timeScale(0.0f);  // the game clock stands still: waits run on engine time
    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Step(14);
    EXPECT_EQ(recorder->Count("start"), 0);
    Step(1);
    EXPECT_EQ(recorder->Count("start"), 1) << "0.25 s at 1/60 s resumes after 15 frames";
    Step(5);
    EXPECT_EQ(shot->stepsMoved, 0) << "a frozen game clock moves nothing";
    // The flight needs game time again to move and reach its end.
    DM::World::timeScale(1.0f);
    Finish(flight);
    EXPECT_EQ(recorder->Count("end"), 1);
}

// One frame's move in single precision: the time scale grows by the gain per
// game second before use, and speed accumulates across frames.
struct SpeedCase {
    const char* name;
    // Added to the base shot speed to form the starting time scale; it leaves the units-per-second
    // speed alone.
    float boost;
    float startSpeed;
    // Speed gained per second of scaled time, so a higher time scale also makes the ramp steeper.
    float acceleration;
    float gameSpeed;  // GameManager's projectile speed multiplier
};

class FlightSpeedTest : public FlightTest, public ::testing::WithParamInterface<SpeedCase> {};

// Repeats the flight's arithmetic and compares after each of two frames. The order matters: the
// time scale grows first, then the speed, and the move uses both new values. In the Accelerating
// case k is about 0.038, so the speed rises from 1000 to about 1380 and the first frame covers
// about 52 units.
TEST_P(FlightSpeedTest, TwoFramesMoveAsTheClockAndRampSay) {
    const SpeedCase& c = GetParam();
    // Fifty steps leave far more range than two frames can use, so the cap never shortens a
    // compared move.
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 50, c.startSpeed);
    shot->acceleration = c.acceleration;
    // Cases with a multiplier of 1 create no GameManager, so they also check the speed when this
    // test has not set one up.
    if (c.gameSpeed != 1.0f)
        GameObject::New<DM::GameManager>("Game")->GetComponent<DM::GameManager>()->projectileSpeedMultiplier = c.gameSpeed;
    Task<> flight = AimAndShoot(shot, Vector2(1, 0), c.boost);

    float timeScale = settings->baseShotSpeed + c.boost;
    float speed = c.startSpeed;
    float x = 0.0f;
    for (int frame = 1; frame <= 2; ++frame) {
        Step(1);
        // Read after the step, so it is the game time of the frame just run.
        const float dt = DM::World::deltaTime();
        timeScale += settings->shotSpeedGainPerSecond * dt;
        const float k = dt * timeScale * c.gameSpeed;
        speed += c.acceleration * k;
        x += k * speed * 1.0f;
        EXPECT_NEAR(Here(shot).x, x, 1e-3f) << c.name << ", frame " << frame;
    }
    // Ends the flight early instead of stepping through the remaining range.
    shot->Stop();
    Finish(flight);
}

INSTANTIATE_TEST_SUITE_P(Ramp, FlightSpeedTest,
                         ::testing::Values(SpeedCase{"ConstantSpeed", 0.0f, 2000.0f, 0.0f, 1.0f},
                                           SpeedCase{"Boosted", 1.5f, 2000.0f, 0.0f, 1.0f},
                                           SpeedCase{"Accelerating", 0.0f, 1000.0f, 10000.0f, 1.0f},
                                           SpeedCase{"SlowedGame", 0.0f, 1000.0f, 10000.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ProjectileTests
