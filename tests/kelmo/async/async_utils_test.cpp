// The studio's waits: real-time seconds in whole milliseconds, one frame,
// predicates, the halts by owner and by play stopping, and the handler that
// drops halts and logs everything else.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "kelmo/async/AsyncUtils.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::AsyncHaltedException;
using Kelmo::AsyncUtils;

// An empty behaviour that exists to be disabled, deactivated or destroyed while a wait names it as
// its owner.
class Owner : public MonoBehaviour {
    ENGINE_TYPE(Owner, MonoBehaviour)
};
ENGINE_DEFINE_TYPE(Owner, "Tests") {}

// How an awaited wait ended, seen from the awaiting flow.
struct Outcome {
    bool done = false;
    bool halted = false;
    bool failed = false;
    int frame = -1;
};

// The outcome is shared because Watch discards this flow, which may finish long after Watch has
// returned. Each ending sets one flag, and the frame is stamped after the try block so that it is
// recorded for all three endings.
Task<> Await(Task<> wait, std::shared_ptr<Outcome> out) {
    try {
        co_await wait;
        out->done = true;
    } catch (const AsyncHaltedException&) {
        // Caught ahead of the catch-all, otherwise a halt would be counted as a failure.
        out->halted = true;
    } catch (...) {
        out->failed = true;
    }
    out->frame = Time::frameCount();
}

class AsyncUtilsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A binary fraction keeps summed frame times exact.
        Time::frameTime(1.0 / 64.0);
        owner = GameObject::New("owner")->AddComponent<Owner>();
    }

    // Hands back the record at once, so a test can step frames and read how far the awaiting flow
    // has got.
    std::shared_ptr<Outcome> Watch(Task<> wait) {
        auto out = std::make_shared<Outcome>();
        Discard(Await(wait, out));
        return out;
    }

    Ref<Owner> owner;
};

TEST_F(AsyncUtilsTest, WaitUntilWithAConditionAlreadyTrueIsCompleteWhenItReturns) {
    Task<> wait = AsyncUtils::WaitUntil([] { return true; });
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
}

TEST_F(AsyncUtilsTest, WaitUntilTestsOncePerFrameAndIgnoresItsOwner) {
    bool ready = false;
    int tests = 0;
    auto out = Watch(AsyncUtils::WaitUntil(
        [&] {
            ++tests;
            return ready;
        },
        Ref<Behaviour>(owner)));
    owner->enabled(false);
    Step(3);
    EXPECT_FALSE(out->done);
    EXPECT_FALSE(out->halted) << "a disabled owner does not halt a predicate wait";
    // One test inside the call and one in each of the three stepped frames.
    EXPECT_EQ(tests, 4);
    ready = true;
    Step();
    EXPECT_TRUE(out->done);
}

TEST_F(AsyncUtilsTest, AFailingConditionFaultsTheTask) {
    int calls = 0;
    Task<> wait = AsyncUtils::WaitUntil([&]() -> bool {
        // The first call, made inside WaitUntil, returns false and leaves the task pending. The
        // second, in the stepped frame, throws, and the exception must end up in the task instead
        // of escaping from Step.
        if (++calls == 2) throw InvalidOperationException("broken condition");
        return false;
    });
    Step();
    ASSERT_TRUE(wait.IsFaulted());
    EXPECT_THROW(wait.Result(), InvalidOperationException);
}

TEST_F(AsyncUtilsTest, WaitOneFrameResumesInTheNextFrame) {
    // Read between frames, the counter already has the number of the frame that Step runs next, so
    // the resumed flow is expected to see this same value and not start + 1.
    const int start = Time::frameCount();
    auto out = Watch(AsyncUtils::WaitOneFrame(Ref<Behaviour>(owner)));
    EXPECT_FALSE(out->done);
    Step();
    EXPECT_TRUE(out->done);
    EXPECT_EQ(out->frame, start) << "resumed by the first frame the loop runs after the call";
}

TEST_F(AsyncUtilsTest, SecondsAndFrameWaitsHaltWhenTheirOwnerIsSwitchedOff) {
    struct Case {
        const char* what;
        bool deactivate;  // else disable the component
        bool frameWait;
    };
    const Case cases[] = {
        {"seconds, component disabled", false, false},
        {"seconds, object deactivated", true, false},
        {"frame, component disabled", false, true},
        {"frame, object deactivated", true, true},
    };
    for (const Case& c : cases) {
        auto o = GameObject::New(c.what)->AddComponent<Owner>();
        Task<> wait = c.frameWait ? AsyncUtils::WaitOneFrame(Ref<Behaviour>(o))
                                  : AsyncUtils::WaitForSeconds(0.5f, Ref<Behaviour>(o));
        // The same task is awaited here and inspected below, so the halt is checked both as a
        // thrown exception and as a faulted task.
        auto out = Watch(wait);
        if (c.deactivate)
            o->gameObject()->SetActive(false);
        else
            o->enabled(false);
        // Half a second is 32 frames of 1/64 s. The limit of 100 leaves room and still ends the
        // loop if the wait never completes.
        StepUntil([&] { return wait.IsCompleted(); }, 100);
        EXPECT_TRUE(out->halted) << c.what;
        ASSERT_TRUE(wait.IsFaulted()) << c.what;
        // Opened after the wait is over, so it sees just what HandleException logs.
        Testing::LogCapture log;
        AsyncUtils::HandleException(wait.Exception());
        EXPECT_TRUE(log.empty()) << c.what << ": a halt is dropped silently";
    }
}

TEST_F(AsyncUtilsTest, AnOwnerDestroyedDuringTheWaitLetsItComplete) {
    auto out = Watch(AsyncUtils::WaitForSeconds(0.25f, Ref<Behaviour>(owner)));
    Object::Destroy(Ref<Object>(owner->gameObject()));
    // The wait needs 16 frames, so 20 are enough for it to run out after its owner is gone.
    Step(20);
    EXPECT_TRUE(out->done);
    EXPECT_FALSE(out->halted);
}

TEST_F(AsyncUtilsTest, SecondsRunOnRealTimeEvenWhileTheGameIsPaused) {
    Time::timeScale(0.0f);
    auto out = Watch(AsyncUtils::WaitForSeconds(0.25f));
    // 15 frames are 234.375 ms, just short of the 250 ms asked for.
    Step(15);
    EXPECT_FALSE(out->done);
    Step();
    EXPECT_TRUE(out->done) << "0.25 s at 1/64 s a frame ends in the 16th frame";
}

TEST_F(AsyncUtilsTest, TheDurationIsRoundedToWholeMilliseconds) {
    // A frame is 15.625 ms: 15 ms fits in one frame, 16 ms needs two.
    struct Case {
        float seconds;
        int frames;
    };
    const Case cases[] = {{0.0154f, 1}, {0.0155f, 2}, {0.0004f, 1}, {0.0f, 1}};
    for (const Case& c : cases) {
        Task<> wait = AsyncUtils::WaitForSeconds(c.seconds);
        // StepUntil returns the number of frames it ran. 0.0154 s becomes 15 ms and 0.0155 s
        // becomes 16 ms, while 0.0004 s becomes 0 ms and, like a plain zero, still takes one
        // frame.
        const int ran = StepUntil([&] { return wait.IsCompleted(); }, 10);
        EXPECT_EQ(ran, c.frames) << c.seconds;
        EXPECT_TRUE(wait.IsCompletedSuccessfully()) << c.seconds;
    }
}

TEST_F(AsyncUtilsTest, ANegativeOrNaNDurationFaultsTheTask) {
    for (float seconds : {-0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        Task<> wait = AsyncUtils::WaitForSeconds(seconds);
        // No frame is stepped first: a bad duration must fault the task before the call returns.
        // NaN needs its own case because it compares as neither below nor above zero, so a plain
        // test for negative values lets it through.
        ASSERT_TRUE(wait.IsFaulted()) << seconds;
        EXPECT_THROW(wait.Result(), ArgumentOutOfRangeException);
    }
}

TEST_F(AsyncUtilsTest, StoppingPlayHaltsEveryKindOfWait) {
    auto seconds = Watch(AsyncUtils::WaitForSeconds(5.0f));
    auto frame = Watch(AsyncUtils::WaitOneFrame());
    auto until = Watch(AsyncUtils::WaitUntil([] { return false; }));
    PlayerLoop::StopPlay();
    // No Step comes between the stop and these checks, so the flows must have been resumed with
    // the halt inside StopPlay itself.
    EXPECT_TRUE(seconds->halted);
    EXPECT_TRUE(frame->halted);
    EXPECT_TRUE(until->halted);
    PlayerLoop::BeginPlay();  // the fixture stops play again
}

TEST_F(AsyncUtilsTest, HandleExceptionLogsAnythingButAHaltAsOneError) {
    Testing::LogCapture log;
    AsyncUtils::HandleException(std::make_exception_ptr(AsyncHaltedException()));
    AsyncUtils::HandleException(std::make_exception_ptr(PlayHaltedException()));
    EXPECT_TRUE(log.empty());
    AsyncUtils::HandleException(std::make_exception_ptr(InvalidOperationException("menu broke")));
    EXPECT_EQ(log.size(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_TRUE(log.Contains("menu broke"));
}

} // namespace
