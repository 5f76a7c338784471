/*
 * Checks how a sequence lays tweens out on one time line and plays them frame by frame. The tests
 * build tweens over shared float properties, add them to a sequence, advance the engine with Step,
 * and then read the values, the state flags and a trace written by callbacks. The expected numbers
 * rest on 60 frames a second, so Step(30) plays half a second. A sequence has to be put together
 * before its first frame, and from then on it alone drives the tweens it holds.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Trace = std::shared_ptr<std::vector<std::string>>;

// The journal is shared, so callbacks and suspended coroutines write to the same list that the
// test reads.
Trace NewTrace() { return std::make_shared<std::vector<std::string>>(); }

// A float property with a journal of reads and completions by name.
struct Property {
    // Held by pointer so that copies of a Property, such as those captured in callbacks, see the
    // live number and not a snapshot.
    std::shared_ptr<float> value = std::make_shared<float>(0.0f);

    // The accessors capture the pointer, not the Property, so the tween does not depend on this
    // object's lifetime. Linear replaces the default OutQuad, so that half the time means half the
    // way.
    std::shared_ptr<Tweener<float>> To(float end, float duration) const {
        auto v = value;
        return Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, end, duration)->SetEase(Ease::Linear);
    }
    float operator*() const { return *value; }
};

// The frame (1-based) in which something happened.
std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::frameCount() + 1); }

// The arguments are taken by value because the coroutine outlives the call: its frame keeps the
// tween and the trace alive while it is suspended, where references could dangle.
Task<> AwaitTween(std::shared_ptr<Tween> tween, Trace trace) {
    Task<> done = tween->AsyncWaitForCompletion();
    co_await done;
    trace->push_back(At("awaited"));
}

class SequenceTest : public Testing::EngineTest {};

TEST_F(SequenceTest, FadesInsertedAtZeroThenAPauseAsTheRevealDoes) {
    // Two groups fade in from 0 to their alpha over 0.5 s, then a 0.35 s pause: 0.85 s, 51 frames.
    Property name;
    Property element;
    *name.value = 1.0f;
    *element.value = 0.6f;
    auto trace = NewTrace();
    // From() turns a tween round: the property jumps to the given 0 at once, before any frame, and
    // then plays towards the value it had, 1 and 0.6. Both values therefore have to be set
    // beforehand.
    auto sequence = Tweens::Sequence()
                        ->Insert(0.0f, name.To(0.0f, 0.5f)->From()->OnComplete([trace] { trace->push_back(At("name")); }))
                        ->Insert(0.0f, element.To(0.0f, 0.5f)->From())
                        ->AppendInterval(0.35f);
    EXPECT_FLOAT_EQ(sequence->Duration(), 0.85f);
    EXPECT_EQ(*name, 0.0f);
    FireAndForget(AwaitTween(sequence, trace));
    Step(15);
    EXPECT_FLOAT_EQ(*name, 0.5f);
    EXPECT_FLOAT_EQ(*element, 0.3f);
    // This makes 50 frames, or about 0.83 s. The fades ended at frame 30, but the interval keeps
    // the sequence going until frame 51.
    Step(35);
    EXPECT_EQ(*name, 1.0f);
    EXPECT_EQ(*element, 0.6f);
    EXPECT_FALSE(sequence->IsComplete());
    Step(1);
    EXPECT_TRUE(sequence->IsComplete());
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(*trace, (std::vector<std::string>{"name@30", "awaited@51"}));
}

TEST_F(SequenceTest, AppendedTweensOnOnePropertyStartWhereThePreviousEnded) {
    Property x;
    // The second tween reads its start when its turn comes, not when it is made. Had it kept the 0
    // from its creation, frame 45 would show 10 instead of 15.
    auto sequence = Tweens::Sequence()->Append(x.To(10.0f, 0.5f))->Append(x.To(20.0f, 0.5f));
    Step(15);
    EXPECT_FLOAT_EQ(*x, 5.0f);
    Step(15);
    EXPECT_EQ(*x, 10.0f);
    Step(15);
    EXPECT_FLOAT_EQ(*x, 15.0f);
    Step(15);
    EXPECT_EQ(*x, 20.0f);
    EXPECT_TRUE(sequence->IsComplete());
}

TEST_F(SequenceTest, OneLongFramePlaysThePassedTweensInOrder) {
    Property x;
    auto trace = NewTrace();
    auto sequence = Tweens::Sequence()
                        ->Append(x.To(10.0f, 0.5f)->OnComplete([trace, x] { trace->push_back("first " + std::to_string(*x)); }))
                        ->Append(x.To(20.0f, 0.5f)->OnComplete([trace, x] { trace->push_back("second " + std::to_string(*x)); }))
                        ->OnComplete([trace] { trace->push_back("sequence"); });
    // A single frame of 2 s covers the whole second of the sequence.
    Time::frameTime(2.0);
    Step(1);
    // Each tween is brought to its end and reported before the next one plays, so the first
    // callback still reads 10 and not 20.
    EXPECT_EQ(*trace, (std::vector<std::string>{"first 10.000000", "second 20.000000", "sequence"}));
}

TEST_F(SequenceTest, AppendJoinInsertAndIntervalsLayOutTheTimeLine) {
    Property a;
    Property b;
    Property c;
    Property d;
    auto trace = NewTrace();
    // Makes a callback that asks for the frame when it runs, not when it is made. It keeps only
    // the pointer to the name, which is enough for string literals.
    auto note = [trace](const char* what) { return [trace, what] { trace->push_back(At(what)); }; };
    // Join starts together with the tween appended before it, and Insert uses an absolute time
    // without moving the append point, so d follows a at 0.75. The delay of d counts towards its
    // length: 0.25 + 0.25 takes it to 1.25.
    auto sequence = Tweens::Sequence()
                        ->AppendInterval(0.25f)
                        ->Append(a.To(1.0f, 0.5f)->OnComplete(note("a")))             // 0.25 .. 0.75
                        ->Join(b.To(1.0f, 0.25f)->OnComplete(note("b")))              // 0.25 .. 0.5
                        ->Insert(0.0f, c.To(1.0f, 0.25f)->OnComplete(note("c")))      // 0 .. 0.25
                        ->Append(d.To(1.0f, 0.25f)->SetDelay(0.25f)->OnComplete(note("d")))  // 0.75 .. 1.25
                        ->OnComplete(note("sequence"));
    EXPECT_FLOAT_EQ(sequence->Duration(), 1.25f);
    // Counts the four tweens; the interval is not one of them.
    EXPECT_EQ(sequence->Count(), 4);
    Step(75);
    // The order follows the end times, not the order of adding: 0.25 s is frame 15, and so on. The
    // sequence's own callback comes after that of its last tween in the same frame.
    EXPECT_EQ(*trace, (std::vector<std::string>{"c@15", "b@30", "a@45", "d@75", "sequence@75"}));
}

TEST_F(SequenceTest, TheSequenceEaseIsLinearByDefaultAndShapesItsWholeTimeLine) {
    Property x;
    Property y;
    auto linear = Tweens::Sequence()->Append(x.To(1.0f, 1.0f));
    // SetEase acts on the sequence that Append returns, not on the tween. At half time the eased
    // position is 0.5 * 0.5 = 0.25, and the linear tween inside shows it unchanged.
    auto eased = Tweens::Sequence()->Append(y.To(1.0f, 1.0f))->SetEase(Ease::InQuad);
    Step(30);
    EXPECT_FLOAT_EQ(*x, 0.5f);
    EXPECT_FLOAT_EQ(*y, 0.25f);
}

TEST_F(SequenceTest, DelayAndUnscaledTimeApplyToTheWholeSequence) {
    Property x;
    auto sequence = Tweens::Sequence()->Append(x.To(1.0f, 0.5f))->SetDelay(0.5f)->SetUpdate(true);
    // With the time scale at 0, only unscaled time can move the sequence. 45 frames are 0.75 s;
    // less the delay of 0.5 s, half of the tween has played.
    Time::timeScale(0.0f);
    Step(45);
    EXPECT_FLOAT_EQ(*x, 0.5f);
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensAndResumesTheirAwaiters) {
    Property x;
    auto trace = NewTrace();
    auto child = x.To(1.0f, 1.0f);
    auto sequence = Tweens::Sequence()->Append(child);
    FireAndForget(AwaitTween(child, trace));
    FireAndForget(AwaitTween(sequence, trace));
    Step(30);
    sequence->Kill();
    EXPECT_FALSE(child->IsActive());
    EXPECT_FALSE(child->IsComplete());
    // Both awaiters resumed inside Kill, as no frame ran in between; 31 is just the 30 finished
    // frames plus one. Resuming therefore does not mean that the tween completed.
    EXPECT_EQ(*trace, (std::vector<std::string>{"awaited@31", "awaited@31"}));
    Step(30);
    // The property stays where the kill left it.
    EXPECT_FLOAT_EQ(*x, 0.5f);
}

TEST_F(SequenceTest, KillWithCompleteEndsEveryTweenInOrder) {
    Property x;
    auto trace = NewTrace();
    auto sequence = Tweens::Sequence()
                        ->Append(x.To(5.0f, 1.0f)->OnComplete([trace] { trace->push_back("first"); }))
                        ->Append(x.To(7.0f, 1.0f)->OnComplete([trace] { trace->push_back("second"); }));
    Step(10);
    // Completing on kill also runs the tween that had not started yet, so the end value is that of
    // the last one and both callbacks fire in order.
    sequence->Kill(true);
    EXPECT_EQ(*x, 7.0f);
    EXPECT_EQ(*trace, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SequenceTest, ATweenInASequenceBelongsToIt) {
    Property x;
    auto child = x.To(1.0f, 1.0f);
    auto sequence = Tweens::Sequence()->Append(child);
    EXPECT_EQ(child->sequence(), sequence);
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "only the sequence is a top-level tween";
    // Once inside, a tween cannot be ended or delayed on its own, since that would upset the times
    // the sequence has laid out.
    EXPECT_THROW(child->Kill(), InvalidOperationException);
    EXPECT_THROW(child->Complete(), InvalidOperationException);
    EXPECT_THROW(child->SetDelay(1.0f), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence()->Append(child), InvalidOperationException) << "already in a sequence";
    Step(30);
    EXPECT_FLOAT_EQ(*x, 0.5f) << "played once, by its sequence";
}

TEST_F(SequenceTest, OnlyFreshTweensGoIntoAnOpenSequence) {
    Property x;
    auto started = x.To(1.0f, 1.0f);
    auto killed = x.To(1.0f, 1.0f);
    killed->Kill();
    auto running = Tweens::Sequence()->Append(x.To(2.0f, 1.0f));
    // One frame is enough to start all the live tweens. From here on the free tween can no longer
    // be added, and the running sequence takes nothing more.
    Step(1);
    EXPECT_THROW(Tweens::Sequence()->Append(started), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence()->Append(killed), InvalidOperationException);
    EXPECT_THROW(running->Append(x.To(3.0f, 1.0f)), InvalidOperationException);
    EXPECT_THROW(running->AppendInterval(1.0f), InvalidOperationException);
    EXPECT_THROW(Tweens::Sequence()->Append(nullptr), ArgumentNullException);
    EXPECT_THROW(Tweens::Sequence()->Insert(-1.0f, x.To(1.0f, 1.0f)), ArgumentOutOfRangeException);
    EXPECT_THROW(Tweens::Sequence()->AppendInterval(-0.5f), ArgumentOutOfRangeException);

    // The check has to look up through the parents: outer already holds inner, so adding outer to
    // inner would close a loop.
    auto outer = Tweens::Sequence();
    auto inner = Tweens::Sequence();
    outer->Append(inner);
    EXPECT_THROW(inner->Append(outer), InvalidOperationException) << "a sequence cannot hold one it is inside";
    EXPECT_THROW(outer->Append(outer), InvalidOperationException);
}

TEST_F(SequenceTest, SequencesNest) {
    Property x;
    Property y;
    auto inner = Tweens::Sequence()->Append(y.To(1.0f, 0.5f));
    auto outer = Tweens::Sequence()->Append(x.To(1.0f, 0.5f))->Append(inner);
    EXPECT_FLOAT_EQ(outer->Duration(), 1.0f);
    // 0.75 s: the outer tween ended at 0.5 s and the nested sequence is 0.25 s into its own 0.5 s.
    Step(45);
    EXPECT_EQ(*x, 1.0f);
    EXPECT_FLOAT_EQ(*y, 0.5f);
    Step(15);
    EXPECT_TRUE(inner->IsComplete());
    EXPECT_TRUE(outer->IsComplete());
}

} // namespace
