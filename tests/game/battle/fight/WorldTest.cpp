// The game clock: scale, freezes untimed and timed, the countdown in engine
// time by the scene's World, and the wait for the clock to run again.
#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "FightTestFixture.h"
#include "game/battle/fight/World.h"

namespace FightTests {
namespace {

using DM::World;

using WorldTest = FightTest;

// Drives the static game clock and reads it back: a freeze without a time lasts until Unfreeze,
// while a timed one fills freezeTimer, which a World component in the scene counts down. The two
// kinds hold the clock independently, so it runs again only when neither is left. Tests that
// expect the timer to fall must therefore create a World and step frames.
TEST_F(WorldTest, AShorterFreezeNeverCutsALongerOneShort) {
    World::Freeze(0.2f);
    World::Freeze(0.1f);
    EXPECT_FLOAT_EQ(World::freezeTimer, 0.2f);
    World::Freeze(0.3f);
    EXPECT_FLOAT_EQ(World::freezeTimer, 0.3f);
}

TEST_F(WorldTest, WhileFrozenTheClockStandsStillAndKeepsItsScale) {
    Step();  // the engine's frame time is 0 before the first frame
    World::timeScale(2.0f);
    const float engineDelta = Engine::Time::deltaTime();
    ASSERT_GT(engineDelta, 0.0f);
    // With frames of 1/60 s and a scale of 2 this is 1/60 * 2 * 1.5 = 0.05 s.
    EXPECT_FLOAT_EQ(World::deltaTime(), engineDelta * 2.0f * 1.5f);

    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed freeze" : "freeze");
        if (timed)
            World::Freeze(0.5f);
        else
            World::Freeze();
        EXPECT_TRUE(World::isFrozen());
        EXPECT_EQ(World::timeScale(), 0.0f);
        EXPECT_EQ(World::deltaTime(), 0.0f);
        World::timeScale(0.5f);  // stored, not shown while frozen
        EXPECT_EQ(World::timeScale(), 0.0f);
        // Ends either kind of freeze at once, including a timed one with its 0.5 s still to run.
        World::Unfreeze();
        EXPECT_FALSE(World::isFrozen());
        EXPECT_FLOAT_EQ(World::timeScale(), 0.5f);
        EXPECT_FLOAT_EQ(World::deltaTime(), engineDelta * 0.5f * 1.5f);
        // Restores the scale for the second pass of the loop.
        World::timeScale(2.0f);
    }
}

TEST_F(WorldTest, ATimedFreezeRunsOutInEngineTimeWhileTheClockStandsStill) {
    Engine::GameObject::New<World>("World");
    Step();
    World::Freeze(0.1f);
    Step(3);
    EXPECT_TRUE(World::isFrozen());
    // Three frames of 1/60 s take 0.05 from 0.1. About three more are left, and the limit of 4
    // below allows for rounding.
    EXPECT_NEAR(World::freezeTimer, 0.05f, 1e-5f);
    int frames = StepUntil([] { return !World::isFrozen(); }, 10);
    EXPECT_LE(frames, 4);
    EXPECT_EQ(World::freezeTimer, 0.0f) << "the countdown stops at 0";
}

TEST_F(WorldTest, AnUntimedFreezeOutlastsTheTimer) {
    Engine::GameObject::New<World>("World");
    World::Freeze();
    World::Freeze(0.05f);
    // A third of a second, well past the timed part, so what still holds the clock is the untimed
    // freeze.
    Step(20);
    EXPECT_EQ(World::freezeTimer, 0.0f);
    EXPECT_TRUE(World::isFrozen());
    World::Unfreeze();
    EXPECT_FALSE(World::isFrozen());
}

TEST_F(WorldTest, WithoutAWorldInTheSceneATimedFreezeNeverEnds) {
    World::Freeze(0.05f);
    // Half a second, ten times the freeze, yet the timer hasn't moved.
    Step(30);
    EXPECT_TRUE(World::isFrozen());
    EXPECT_FLOAT_EQ(World::freezeTimer, 0.05f);
}

TEST_F(WorldTest, WaitUntilUnfrozenCompletesOnTheFirstFrameTheClockRuns) {
    Engine::Task<> running = World::WaitUntilUnfrozen();
    EXPECT_TRUE(running.IsCompletedSuccessfully()) << "a running clock passes the first test";

    Engine::GameObject::New<World>("World");
    Step();
    World::Freeze(0.05f);  // three frames of 1/60 s
    Engine::Task<> waiting = World::WaitUntilUnfrozen();
    int frames = StepUntil([&] { return waiting.IsCompleted(); }, 10);
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
    EXPECT_FALSE(World::isFrozen());
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);

    World::Freeze();
    Engine::Task<> held = World::WaitUntilUnfrozen();
    Step(5);
    EXPECT_FALSE(held.IsCompleted());
    World::Unfreeze();
    EXPECT_FALSE(held.IsCompleted()) << "the wait tests once a frame";
    Step();
    EXPECT_TRUE(held.IsCompletedSuccessfully());
}

TEST_F(WorldTest, TheClockStateIsSharedByEveryWorld) {
    Engine::Ref<Engine::GameObject> first = Engine::GameObject::New<World>("World");
    World::timeScale(0.25f);
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(first));
    // Destroy is carried out at the end of the frame, so I() is empty only after this step.
    Step();
    EXPECT_FALSE(World::I());
    Engine::GameObject::New<World>("Next World");
    EXPECT_FLOAT_EQ(World::timeScale(), 0.25f) << "the state outlives the component";
}

} // namespace
} // namespace FightTests
