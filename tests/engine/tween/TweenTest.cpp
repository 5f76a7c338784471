/*
 * Checks the tween engine itself by driving plain values through getters and setters while the
 * player loop is stepped by hand. A tween is created, reads its start value when it starts, writes
 * a blended value in each step, and ends by completing or by being killed. The tests pin down the
 * exact frame of each of these stages, the order of callbacks and awaiting tasks, and what happens
 * when user code throws or acts on its own tween. Expected numbers follow from 1/60 s frames, so
 * 0.5 s is 30 steps.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

// Shared ownership, because the coroutines and callbacks that write to the trace keep their own
// hold on it.
Trace NewTrace() { return std::make_shared<std::vector<std::string>>(); }

// A float property the tweens drive, shared with the getter and setter.
struct Property {
    // Held by pointer so that the lambdas inside a tween stay valid whatever happens to the
    // Property, and so that the test can change the value under a running tween.
    std::shared_ptr<float> value = std::make_shared<float>(0.0f);
    // Counts getter calls, which shows when and how often the start value is read.
    std::shared_ptr<int> reads = std::make_shared<int>(0);

    std::shared_ptr<Tweener<float>> To(float end, float duration) const {
        // The pointers are copied into locals so that the lambdas capture them and not this
        // object.
        auto v = value;
        auto r = reads;
        return Tweens::To([v, r] { ++*r; return *v; }, [v](float x) { *v = x; }, end, duration);
    }
    float operator*() const { return *value; }
};

// Notes the tween's state at the moment of resumption, which tells a completion from a kill and
// shows whether the tween was still active.
Task<> AwaitTween(std::shared_ptr<Tween> tween, Trace trace) {
    Task<> done = tween->AsyncWaitForCompletion();
    co_await done;
    trace->push_back("resumed complete=" + std::to_string(tween->IsComplete()) +
                     " active=" + std::to_string(tween->IsActive()));
}

// A plain timed wait, used to compare its end with that of a tween of equal length.
Task<> AwaitSeconds(float seconds, Trace trace) {
    co_await WaitForSeconds(seconds);
    trace->push_back("wait over");
}

class TweenTest : public Testing::EngineTest {};

// Frames run at 1/60 s; a tween made before the first frame counts from time 0.
TEST_F(TweenTest, OutQuadAndInCubicAtAFixedFrameStep) {
    Property a;
    Property b;
    *b.value = 10.0f;
    auto outQuad = a.To(100.0f, 1.0f);  // the default ease: OutQuad
    auto inCubic = b.To(20.0f, 0.5f)->SetEase(Ease::InCubic);

    Step(6);  // 0.1 s
    EXPECT_FLOAT_EQ(*a, 100.0f * (1.0f - 0.9f * 0.9f));  // 19
    EXPECT_FLOAT_EQ(*b, 10.08f);                          // t 0.2: 10 + 10 * 0.008
    Step(9);  // 0.25 s
    EXPECT_FLOAT_EQ(*a, 43.75f);                          // 1 - 0.75^2
    EXPECT_FLOAT_EQ(*b, 11.25f);                          // t 0.5: 10 + 10 * 0.125
    // 29 frames are 0.483 s, one short of the 0.5 s duration, so the check below fails if the
    // tween ends a frame early.
    Step(14);  // 29 frames
    EXPECT_FALSE(inCubic->IsComplete());
    Step(1);  // 0.5 s
    EXPECT_FLOAT_EQ(*a, 75.0f);
    // Compared exactly: the last step has to land on the end value itself, without a rounding
    // remainder.
    EXPECT_EQ(*b, 20.0f);
    EXPECT_TRUE(inCubic->IsComplete());
    Step(29);
    EXPECT_FALSE(outQuad->IsComplete());
    Step(1);  // 1 s
    EXPECT_EQ(*a, 100.0f);
    EXPECT_TRUE(outQuad->IsComplete());
    EXPECT_EQ(*a.reads, 1) << "the start value is read once, when the tween starts";
}

TEST_F(TweenTest, CountsFromTheFrameItWasMadeInAndEndsWithAnEqualWait) {
    Property p;
    // Three frames pass first, so a tween that counted from time 0 would be three frames ahead.
    Step(3);
    auto tween = p.To(1.0f, 0.25f)->SetEase(Ease::Linear);
    auto trace = NewTrace();
    FireAndForget(AwaitSeconds(0.25f, trace));
    FireAndForget(AwaitTween(tween, trace));
    EXPECT_EQ(*p.reads, 0) << "nothing is read before the first step";
    Step(1);
    // One frame of fifteen: (1/60) / 0.25 = 1/15.
    EXPECT_FLOAT_EQ(*p, 1.0f / 15.0f);
    // Makes 14 of 15 frames, so neither the wait nor the tween may have ended yet.
    Step(13);
    EXPECT_TRUE(trace->empty());
    Step(1);  // 15 frames after it was made, both end in the same frame: the wait at step 5, the tween at 6
    EXPECT_EQ(*trace, (std::vector<std::string>{"wait over", "resumed complete=1 active=0"}));
}

TEST_F(TweenTest, ATweenMadeDuringStepSixStartsCountingInTheNextFrame) {
    Property p;
    Property q;
    std::shared_ptr<Tweener<float>> second;
    // Runs while tweens are being stepped, so the new tween joins the set in the middle of that
    // pass. It must be neither read nor written until the next frame.
    auto first = p.To(1.0f, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] {
        second = q.To(1.0f, 0.5f)->SetEase(Ease::Linear);
    });
    Step(30);
    ASSERT_TRUE(first->IsComplete());
    ASSERT_TRUE(second);
    EXPECT_EQ(*q, 0.0f);
    EXPECT_EQ(*q.reads, 0);
    // 15 frames after its creation the second tween is at 0.25 s of 0.5 s. Had it also counted the
    // frame it was made in, it would be ahead of 0.5.
    Step(15);
    EXPECT_FLOAT_EQ(*q, 0.5f);
    Step(15);
    EXPECT_TRUE(second->IsComplete());
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    Property p;
    auto tween = p.To(10.0f, 0.5f)->SetEase(Ease::Linear)->SetDelay(0.5f);
    EXPECT_FLOAT_EQ(tween->Delay(), 0.5f);
    // 20 of the 30 delay frames; the getter must not have been called.
    Step(20);
    EXPECT_EQ(*p.reads, 0);
    *p.value = 4.0f;  // moved by someone else during the delay
    Step(10);         // 0.5 s: starts at progress 0
    EXPECT_EQ(*p.reads, 1);
    EXPECT_FLOAT_EQ(*p, 4.0f);
    Step(15);
    // From 4 to 10, half way is 7. A start value read at creation would have given 5.
    EXPECT_FLOAT_EQ(*p, 7.0f);
    // Frame 59 of 60: the delay of 0.5 s and the duration of 0.5 s add up, so one more frame is
    // needed.
    Step(14);
    EXPECT_FALSE(tween->IsComplete());
    Step(1);
    EXPECT_EQ(*p, 10.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIs) {
    Property p;
    int completions = 0;
    auto tween = p.To(1.0f, 1.0f)->SetEase(Ease::Linear)->OnComplete([&] { ++completions; });
    Step(30);
    tween->Kill();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
    // Long enough for the tween to have finished had it still been running; the value stays at the
    // 0.5 reached after 30 frames.
    Step(60);
    EXPECT_FLOAT_EQ(*p, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    tween->Kill(true);  // already killed: nothing
    EXPECT_FLOAT_EQ(*p, 0.5f);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsOnCompleteOnce) {
    Property p;
    int completions = 0;
    auto tween = p.To(1.0f, 1.0f)->OnComplete([&] { ++completions; });
    Step(10);
    // The end value is written and the callback run inside this call, without waiting for another
    // step.
    tween->Kill(true);
    EXPECT_EQ(*p, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
    // Runs past the original end to show that the callback does not fire a second time.
    Step(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillWithCompleteBeforeTheFirstStepReadsTheStartAndEnds) {
    Property p;
    auto tween = p.To(3.0f, 1.0f)->SetDelay(2.0f);
    // Skips the whole 2 s delay. The tween has not started, so the start is read as part of the
    // kill.
    tween->Kill(true);
    EXPECT_EQ(*p, 3.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, AutoKillRemovesACompletedTweenUnlessTurnedOff) {
    Property p;
    Property q;
    auto killed = p.To(1.0f, 0.1f);
    // Turning auto-kill off separates the two states: after 6 frames this tween is complete and
    // still active, while the other is complete and gone.
    auto kept = q.To(1.0f, 0.1f)->SetAutoKill(false);
    EXPECT_TRUE(killed->autoKill());
    EXPECT_FALSE(kept->autoKill());
    EXPECT_EQ(Tweens::ActiveCount(), 2);
    Step(6);
    EXPECT_TRUE(killed->IsComplete());
    EXPECT_FALSE(killed->IsActive());
    EXPECT_TRUE(kept->IsComplete());
    EXPECT_TRUE(kept->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    *q.value = 7.0f;
    Step(5);
    EXPECT_EQ(*q, 7.0f) << "a complete tween kept alive no longer writes";
    // A tween without auto-kill stays in the active count until it is killed by hand.
    kept->Kill();
    EXPECT_FALSE(kept->IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteEndsNowAndKeepsANonAutoKillTweenActive) {
    Property p;
    int completions = 0;
    auto tween = p.To(5.0f, 1.0f)->SetAutoKill(false)->OnComplete([&] { ++completions; });
    Step(1);
    tween->Complete();
    // The second call finds the tween already complete and does nothing, so the callback count
    // stays at 1.
    tween->Complete();
    EXPECT_EQ(*p, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->IsActive());
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    Property scaled;
    Property unscaled;
    auto a = scaled.To(1.0f, 1.0f)->SetEase(Ease::Linear);
    auto b = unscaled.To(1.0f, 1.0f)->SetEase(Ease::Linear)->SetUpdate(true);
    EXPECT_TRUE(b->isIndependentUpdate());
    Time::timeScale(0.0f);
    // 30 real frames at scale 0: the scaled tween has seen no time pass, while the independent one
    // is at 0.5 s of 1 s.
    Step(30);
    EXPECT_EQ(*scaled, 0.0f);
    EXPECT_FLOAT_EQ(*unscaled, 0.5f);
    Time::timeScale(2.0f);
    // 15 frames are 0.25 s of real time, doubled to 0.5 s for the scaled tween. The independent
    // one ignores the factor and goes from 0.5 to 0.75.
    Step(15);  // 0.5 s of scaled time
    EXPECT_FLOAT_EQ(*scaled, 0.5f);
    EXPECT_FLOAT_EQ(*unscaled, 0.75f);
}

TEST_F(TweenTest, AwaitersResumeAfterOnCompleteOrOnAKill) {
    Property p;
    auto trace = NewTrace();
    auto completed = p.To(1.0f, 0.1f)->OnComplete([trace] { trace->push_back("OnComplete"); });
    FireAndForget(AwaitTween(completed, trace));
    // Completion runs the callback first, then the auto-kill, then the awaiting task, which
    // therefore sees complete=1 and active=0.
    Step(6);
    EXPECT_EQ(*trace, (std::vector<std::string>{"OnComplete", "resumed complete=1 active=0"}));

    trace->clear();
    Property q;
    auto killed = q.To(1.0f, 1.0f);
    FireAndForget(AwaitTween(killed, trace));
    killed->Kill();  // awaiters resume inside the call, normally
    EXPECT_EQ(*trace, (std::vector<std::string>{"resumed complete=0 active=0"}));

    trace->clear();
    FireAndForget(AwaitTween(killed, trace));  // already over: at once
    EXPECT_EQ(*trace, (std::vector<std::string>{"resumed complete=0 active=0"}));
}

TEST_F(TweenTest, AwaitingANonAutoKillTweenEndsAtCompletion) {
    Property p;
    auto trace = NewTrace();
    auto tween = p.To(1.0f, 0.1f)->SetAutoKill(false);
    FireAndForget(AwaitTween(tween, trace));
    // The await ends on completion and not on the kill, since this tween is never killed here;
    // otherwise the task would still be waiting.
    Step(6);
    EXPECT_EQ(*trace, (std::vector<std::string>{"resumed complete=1 active=1"}));
}

TEST_F(TweenTest, CancellingTheTokenEndsTheAwaitButNotTheTween) {
    Property p;
    CancellationTokenSource cts;
    auto tween = p.To(1.0f, 0.5f);
    // Two waits on one tween, one with a token and one without, show that cancelling touches only
    // the wait that holds the token.
    Task<> wait = tween->AsyncWaitForCompletion(cts.Token());
    Task<> plain = tween->AsyncWaitForCompletion();
    Step(10);
    cts.Cancel();
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_THROW(wait.Result(), OperationCanceledException);
    EXPECT_TRUE(tween->IsActive());
    // Together with the first 10 frames this makes 30, the full 0.5 s, so the tween was not slowed
    // or stopped by the cancellation.
    Step(20);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_TRUE(plain.IsCompletedSuccessfully());

    CancellationTokenSource cancelled;
    cancelled.Cancel();
    auto other = p.To(0.0f, 0.5f);
    // A token cancelled beforehand gives a task that is already cancelled, without any step.
    EXPECT_TRUE(other->AsyncWaitForCompletion(cancelled.Token()).IsCanceled());
    Task<> late = other->AsyncWaitForCompletion(cts.Token());  // the source is cancelled too
    EXPECT_TRUE(late.IsCanceled());
}

TEST_F(TweenTest, ASetterThatThrowsIsLoggedAndTheTweenGoesOn) {
    Testing::LogCapture log;
    auto value = std::make_shared<float>(0.0f);
    auto calls = std::make_shared<int>(0);
    auto tween = Tweens::To([value] { return *value; },
                            [value, calls](float x) {
                                // Throws before the value is stored, and only on the first call.
                                // The later calls of the 6 frames write normally, so exactly one
                                // exception is logged and the end value still arrives.
                                if (++*calls == 1) throw std::runtime_error("setter failed");
                                *value = x;
                            },
                            1.0f, 0.1f);
    Step(6);
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("setter failed"));
    EXPECT_EQ(*value, 1.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, AGetterThatThrowsKillsTheTween) {
    Testing::LogCapture log;
    // Without a start value there is nothing to blend from, so a failing getter ends the tween,
    // where a failing setter does not. The return type is spelled out because a lambda that only
    // throws would otherwise return void.
    auto tween = Tweens::To([]() -> float { throw std::runtime_error("getter failed"); }, [](float) {}, 1.0f, 0.1f);
    Step(1);
    EXPECT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_FALSE(tween->IsActive());
    EXPECT_FALSE(tween->IsComplete());
}

TEST_F(TweenTest, CallbacksMayKillOrCompleteTheirOwnTween) {
    Property p;
    std::shared_ptr<Tweener<float>> tween;
    int updates = 0;
    // Captures the variable by reference, since it is assigned only after this chain has returned.
    // Completing from the third update calls this lambda again from within itself; the count is
    // then 4, so the comparison fails and the recursion stops there.
    tween = p.To(1.0f, 1.0f)->SetEase(Ease::Linear)->OnUpdate([&] {
        if (++updates == 3) tween->Complete();
    });
    Step(10);
    EXPECT_EQ(updates, 4) << "the completing jump is one more update";
    EXPECT_EQ(*p, 1.0f);
    EXPECT_FALSE(tween->IsActive());
}

TEST_F(TweenTest, AKilledTweenDropsItsCallbacksSoSelfReferencesDoNotLeak) {
    Property p;
    std::weak_ptr<Tween> watch;
    {
        auto tween = p.To(1.0f, 0.1f);
        // The tween now owns a callback that owns the tween. This cycle is broken only when the
        // kill drops the callbacks.
        tween->OnComplete([tween] { EXPECT_TRUE(tween->IsComplete()); });
        tween->OnUpdate([tween] {});
        watch = tween;
    }
    // Completes and auto-kills the tween. The weak pointer expires only if the active list and
    // both lambdas have let go.
    Step(6);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, StoppingPlayKillsEveryTweenWithoutCallbacks) {
    Property p;
    int completions = 0;
    auto trace = NewTrace();
    auto tween = p.To(1.0f, 1.0f)->OnComplete([&] { ++completions; });
    FireAndForget(AwaitTween(tween, trace));
    Step(1);
    // Remembers the value after one step, because the halt must neither jump to the end nor write
    // again.
    float before = *p;
    PlayerLoop::StopPlay();
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(*p, before);
    EXPECT_TRUE(trace->empty()) << "the awaiting frame was destroyed by the halt, not resumed";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Play was stopped above, so it is begun again before the test ends.
    PlayerLoop::BeginPlay();
}

TEST_F(TweenTest, BadArgumentsAreErrorsAtTheCall) {
    Property p;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Not-a-number needs its own case: it compares false with everything, so a plain test for less
    // than zero would let it through.
    for (float bad : {-1.0f, nan, inf}) {
        EXPECT_THROW(p.To(1.0f, bad), ArgumentOutOfRangeException) << bad;
        EXPECT_THROW(p.To(1.0f, 1.0f)->SetDelay(bad), ArgumentOutOfRangeException) << bad;
    }
    EXPECT_THROW(p.To(1.0f, 1.0f)->SetEase(static_cast<Ease>(36)), ArgumentOutOfRangeException);
    // The type is given explicitly because nullptr offers the template nothing to deduce it from.
    EXPECT_THROW(Tweens::To<float>(nullptr, [](float) {}, 1.0f, 1.0f), ArgumentNullException);
    EXPECT_THROW(Tweens::To<float>([] { return 0.0f; }, nullptr, 1.0f, 1.0f), ArgumentNullException);

    auto started = p.To(1.0f, 1.0f);
    // The first step starts the tween. From then on its start value and delay are fixed, so both
    // calls below are refused.
    Step(1);
    EXPECT_THROW(started->SetDelay(0.5f), InvalidOperationException);
    EXPECT_THROW(started->From(), InvalidOperationException);
}

TEST_F(TweenTest, SetEaseUnsetMeansTheDefaultEase) {
    Property p;
    // Unset puts the default back; it does not mean "keep the ease set before", which would be
    // Linear here.
    auto tween = p.To(1.0f, 1.0f)->SetEase(Ease::Linear)->SetEase(Ease::Unset);
    EXPECT_EQ(tween->ease(), Ease::OutQuad);
    // A sequence has a different default from a single tween.
    EXPECT_EQ(Tweens::Sequence()->ease(), Ease::Linear);
}

TEST_F(TweenTest, ZeroDurationCompletesAtTheNextStep) {
    Property p;
    auto tween = p.To(2.0f, 0.0f);
    // Even with no duration the value is not written by the call that makes the tween.
    EXPECT_EQ(*p, 0.0f);
    Step(1);
    EXPECT_EQ(*p, 2.0f);
    EXPECT_TRUE(tween->IsComplete());
}

TEST_F(TweenTest, FromJumpsToTheGivenValueAndPlaysBackToTheCurrentOne) {
    Property p;
    *p.value = 0.8f;
    // The target 0 becomes the start and is written at once, while the current 0.8 becomes the
    // end. Half way is then 0.4.
    auto tween = p.To(0.0f, 0.5f)->SetEase(Ease::Linear)->From();
    EXPECT_EQ(*p, 0.0f);
    EXPECT_EQ(tween->startValue(), 0.0f);
    EXPECT_EQ(tween->endValue(), 0.8f);
    Step(15);
    EXPECT_FLOAT_EQ(*p, 0.4f);
    Step(15);
    EXPECT_EQ(*p, 0.8f);
    EXPECT_EQ(*p.reads, 1) << "From reads the current value once; the start does not read again";
}

TEST_F(TweenTest, VectorAndColourTweensBlendEveryComponent) {
    auto v = std::make_shared<Vector3>(0.0f, 10.0f, -4.0f);
    auto c = std::make_shared<Color>(Color::white());
    auto tv = Tweens::To([v] { return *v; }, [v](Vector3 x) { *v = x; }, Vector3(8.0f, 0.0f, 4.0f), 1.0f)
                  ->SetEase(Ease::Linear);
    auto tc = Tweens::To([c] { return *c; }, [c](Color x) { *c = x; }, Color(0.0f, 0.5f, 1.0f, 0.0f), 1.0f)
                  ->SetEase(Ease::Linear);
    // A quarter of the way, with a different range for each component: z goes from -4 to 4 and
    // reaches -4 + 8 * 0.25 = -2, and green goes from 1 to 0.5 and reaches 0.875.
    Step(15);
    EXPECT_FLOAT_EQ(v->x, 2.0f);
    EXPECT_FLOAT_EQ(v->y, 7.5f);
    EXPECT_FLOAT_EQ(v->z, -2.0f);
    EXPECT_FLOAT_EQ(c->r, 0.75f);
    EXPECT_FLOAT_EQ(c->g, 0.875f);
    // Blue starts and ends at 1 and must not move while the other channels do.
    EXPECT_FLOAT_EQ(c->b, 1.0f);
    EXPECT_FLOAT_EQ(c->a, 0.75f);
}

} // namespace
