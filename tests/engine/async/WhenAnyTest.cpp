/*
 * Checks how WhenAny races tasks. The race's result is the winning task itself, so learning who
 * won and learning how the winner ended are separate steps: the race succeeds even when the winner
 * failed, and awaiting or reading the winner then raises its error. TaskCompletionSource objects
 * let the tests finish the runners by hand, with no frame stepped.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAny.h"

using namespace Engine;

namespace {

class WhenAnyTest : public Testing::EngineTest {};

TEST_F(WhenAnyTest, TheFirstToFinishWinsWhateverItsOutcome) {
    enum class Kind { Value, Fault, Cancel };
    for (Kind kind : {Kind::Value, Kind::Fault, Kind::Cancel}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TaskCompletionSource<int> a;
        TaskCompletionSource<int> b;
        Task<Task<int>> any = WhenAny(a.GetTask(), b.GetTask());
        EXPECT_FALSE(any.IsCompleted());
        const auto error = std::make_exception_ptr(std::runtime_error("b failed"));
        switch (kind) {
        case Kind::Value: b.SetResult(2); break;
        case Kind::Fault: b.SetException(error); break;
        case Kind::Cancel: b.SetCanceled(); break;
        }
        ASSERT_TRUE(any.IsCompletedSuccessfully()) << "the race itself never fails";
        EXPECT_EQ(any.Result(), b.GetTask()) << "its value is the winner itself";
        if (kind == Kind::Fault) {
            EXPECT_EQ(any.Result().Exception(), error);
        }
        a.SetResult(1);  // the loser finishing later changes nothing
        EXPECT_EQ(any.Result(), b.GetTask());
    }
}

TEST_F(WhenAnyTest, AmongFinishedTasksTheFirstInListOrderWins) {
    TaskCompletionSource<> pending;
    Task<> done = CompletedTask();
    Task<> failed = FromException(std::runtime_error("x"));
    // The pending task is passed over although it comes first; of the two finished ones the failed
    // task stands earlier, so a failure does not cost it the win.
    Task<Task<>> any = WhenAny(std::vector<Task<>>{pending.GetTask(), failed, done});
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), failed);
}

Task<> Race(Task<> line, Task<> skip, std::shared_ptr<std::vector<std::string>> trace) {
    Task<Task<>> race = WhenAny(line, skip);
    const Task<> winner = co_await race;
    trace->push_back(winner == skip ? "skip won" : "line won");
    // Awaiting the race gives the winner without raising anything; this second await raises the
    // winner's failure, which ends Race as faulted before the last trace line.
    co_await winner;
    trace->push_back("after the winner");
}

TEST_F(WhenAnyTest, AwaitingTheWinnerAgainRaisesItsFailure) {
    TaskCompletionSource<> line;
    TaskCompletionSource<> skip;
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> racing = Race(line.GetTask(), skip.GetTask(), trace);
    line.SetException(std::make_exception_ptr(std::runtime_error("line broke")));
    EXPECT_EQ(*trace, std::vector<std::string>{"line won"}) << "resumed inside the finishing call";
    EXPECT_TRUE(racing.IsFaulted());
    EXPECT_THROW(racing.Result(), std::runtime_error);
}

TEST_F(WhenAnyTest, MixedTypesRaceAsPlainTasksAndBadListsAreRefused) {
    TaskCompletionSource<std::string> text;
    Task<Task<>> any = WhenAny(text.GetTask(), CompletedTask());
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.Result(), CompletedTask());
    // An empty race could have no winner, so it is refused, whereas WhenAll accepts an empty list
    // and completes at once.
    EXPECT_THROW(Discard(WhenAny(std::vector<Task<>>{})), ArgumentException);
    EXPECT_THROW(Discard(WhenAny(CompletedTask(), Task<>())), ArgumentException);
}

Task<> Forever() {
    // The source lives in the coroutine's own frame and no one else holds it, so the coroutine
    // stays suspended until that frame is destroyed.
    TaskCompletionSource<> never;
    Task<> waiting = never.GetTask();
    co_await waiting;
}

TEST_F(WhenAnyTest, ALoserThatNeverFinishesLeavesNothingBehindWhenPlayStops) {
    Task<> loser = Forever();
    Task<Task<>> any = WhenAny(loser, CompletedTask());
    EXPECT_EQ(any.Result(), CompletedTask());
    auto source = std::make_unique<TaskCompletionSource<int>>();
    // A race of one is allowed, and it stays pending when its only runner is abandoned.
    Task<Task<int>> pending = WhenAny(source->GetTask());
    source.reset();  // dies unfinished with the watcher on it
    EXPECT_FALSE(pending.IsCompleted());
    // The fixture checks that no frame outlives play.
}

} // namespace
