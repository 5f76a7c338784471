/*
 * Checks when a coroutine waiting on a tween resumes. Await wraps the tween in the awaitable and
 * hands back its task, and the tests step frames by hand and compare task and tween. A tween that
 * is missing, killed or complete ends the wait, at once if it is so from the start, otherwise at
 * the next frame's test.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/tween/Tweens.h"
#include "game/core/WaitForTween.h"
#include "support/EngineTest.h"

using DM::WaitForTween;
using Engine::Task;

namespace {

// The pointer is taken by value, so the coroutine's frame shares ownership of the tween while it
// is suspended.
Task<> Await(std::shared_ptr<Engine::Tween> tween) {
    WaitForTween done(tween);
    co_await done;
}

class WaitForTweenTest : public Testing::EngineTest {
protected:
    std::shared_ptr<float> value = std::make_shared<float>(0.0f);

    // The lambdas capture the shared pointer and not the fixture, so the float lives as long as
    // they do.
    std::shared_ptr<Engine::Tweener<float>> Tween(float duration) {
        auto v = value;
        return Engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, duration);
    }
};

TEST_F(WaitForTweenTest, NoTweenOrAKilledOneIsDoneAtOnce) {
    EXPECT_TRUE(WaitForTween(nullptr).IsCompleted());
    Task<> none = Await(nullptr);
    EXPECT_TRUE(none.IsCompletedSuccessfully());

    auto tween = Tween(1.0f);
    EXPECT_FALSE(WaitForTween(tween).IsCompleted());
    tween->Kill();
    EXPECT_FALSE(tween->IsComplete());
    Task<> killed = Await(tween);
    EXPECT_TRUE(killed.IsCompletedSuccessfully()) << "a tween killed before completing ends the wait at once";
}

TEST_F(WaitForTweenTest, EndsAtTheFirstFrameTestAfterTheTweenCompletes) {
    auto tween = Tween(0.1f);
    Task<> waiting = Await(tween);
    int frames = StepUntil([&] { return tween->IsComplete(); });
    // 0.1 seconds in 6 frames means steps of 1/60 second.
    EXPECT_EQ(frames, 6);
    EXPECT_FALSE(waiting.IsCompleted()) << "tested once a frame, before the tweens move";
    Step();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(WaitForTweenTest, ACompletedTweenThatStaysActiveCountsAsDone) {
    auto tween = Tween(0.05f)->SetAutoKill(false);
    Task<> waiting = Await(tween);
    // 0.05 seconds takes 3 frames and the wait one more, so 5 leaves a spare.
    Step(5);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

TEST_F(WaitForTweenTest, AKillWhileWaitingEndsTheWaitAtTheNextFrame) {
    auto tween = Tween(1.0f);
    Task<> waiting = Await(tween);
    Step(3);
    EXPECT_FALSE(waiting.IsCompleted());
    tween->Kill();
    Step();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());
}

} // namespace
