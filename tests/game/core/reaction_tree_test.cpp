/*
 * Exercises a tree of queued reactions that is walked depth first. Adding a reaction runs nothing;
 * Resolve starts the walk, and whatever is added while a reaction runs becomes its child and is
 * taken before its next sibling. Reactions may be plain actions, tasks or promises, with an
 * optional pause, and the walk waits for each before it goes on. The tests follow the walk through
 * the trace of names, the log, the returned task and the caller's promise. They also cover joining
 * a running walk, clearing it, and what is left after a failure.
 */
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/promise/Promise.h"
#include "game/core/ReactionTree.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using DM::ReactionTree;
using Engine::Promise;
using Engine::PromiseState;
using Engine::Task;

namespace {

// A task that stays pending for the given number of frames, for reactions that must still be at
// work while the test does something else.
Task<> WaitFrames(int32_t frames) {
    Engine::WaitForFrames wait(frames);
    co_await wait;
}

// Reports a failure to the tree one frame into the reaction's work.
Task<> HandleLater(ReactionTree* tree) {
    Engine::NextFrame frame;
    co_await frame;
    // The exception is made without being thrown, so this task itself does not fail; it merely
    // reports. The task that HandleException returns is not awaited here, and Discard says so
    // openly.
    Engine::Discard(tree->HandleException(std::make_exception_ptr(Engine::ArgumentException("odd cell"))));
}

class ReactionTreeTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        tree = std::make_shared<ReactionTree>();
    }
    void TearDown() override {
        // The tree is let go before the engine is taken down. Its reactions point into this
        // fixture's trace, which outlives them as a member.
        tree.reset();
        EngineTest::TearDown();
    }

    // Queues a reaction that records its name (the tree is captured raw: a
    // reaction must not own its tree).
    void AddNamed(const std::string& name, std::function<void()> more = {}, float waitSeconds = 0.0f) {
        // The reaction keeps a pointer to the trace and its own copies of the name and the extra
        // action, since it may run long after this call has returned.
        auto* trace = &order;
        tree->Add(
            [trace, name, more]() {
                // The name is recorded before the extra action runs, so a parent stands in the
                // trace ahead of the children it queues.
                trace->push_back(name);
                if (more) more();
            },
            name.c_str(), nullptr, waitSeconds);
    }

    // Picks the lines that announce a reaction by their "> " mark and keeps their indentation, so
    // a test can compare the depth as well as the order. Other log lines are left out.
    std::vector<std::string> ReactionLines(const Testing::LogCapture& log) const {
        std::vector<std::string> lines;
        for (const auto& line : log.Conditions(Engine::LogType::Log))
            if (line.find("> ") != std::string::npos) lines.push_back(line);
        return lines;
    }

    std::shared_ptr<ReactionTree> tree;
    std::vector<std::string> order;
};

TEST_F(ReactionTreeTest, QueueingWhileIdleRunsNothingAndResolveRunsDepthFirstWithIndentedLog) {
    ReactionTree* t = tree.get();
    // The nested calls happen while A runs, so A1 and A2 become its children. A1a is queued later
    // still, when A1 runs.
    AddNamed("A", [this, t] {
        AddNamed("A1", [this] { AddNamed("A1a"); });
        AddNamed("A2");
        (void)t;
    });
    AddNamed("B");
    AddNamed("C");
    Step(3);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(tree->isResolving());

    Testing::LogCapture log;
    auto promise = std::make_shared<Promise<>>();
    Task<> walk = tree->Resolve(false, promise);
    StepUntil([&] { return walk.IsCompleted(); }, 10);

    // Depth first: A1a was queued after A2 and yet runs before it, because a reaction's children
    // are finished before its next sibling begins.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "A1", "A1a", "A2", "B", "C"}));
    // Each level below the top adds two spaces, so A1a at the third level has four.
    EXPECT_EQ(ReactionLines(log), (std::vector<std::string>{"> A", "  > A1", "    > A1a", "  > A2", "> B", "> C"}));
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(promise->CurState(), PromiseState::Resolved);
    EXPECT_EQ(tree->currentReaction, nullptr);
    // A tree at rest has no current reaction and a depth of -1. Later tests check the same pair
    // after a clear and after a failure.
    EXPECT_EQ(tree->depth, -1);
}

TEST_F(ReactionTreeTest, APausingReactionIsFollowedTwiceItsWaitLater) {
    float aTime = -1.0f, bTime = -1.0f;
    // The clock is read inside the action, and the pause is taken twice after it: 2 x 0.2 s = 0.4
    // s until B runs.
    tree->Add([&] { aTime = Engine::Time::time(); }, "A", nullptr, 0.2f);
    tree->Add([&] { bTime = Engine::Time::time(); }, "B", nullptr);
    Task<> walk = tree->Resolve(false, nullptr);
    Step();  // the walk's work starts inside frames from here on
    StepUntil([&] { return walk.IsCompleted(); }, 200);
    ASSERT_GE(aTime, 0.0f);
    ASSERT_GE(bTime, 0.0f);
    // B may come up to one frame late, since pauses end on frame borders, but not early. The small
    // extra term allows for rounding of the float sums.
    EXPECT_NEAR(bTime - aTime, 0.4f, 1.0f / 60.0f + 1e-4f);
    EXPECT_GE(bTime - aTime, 0.4f - 1e-4f);
}

// Without pauses or unfinished work the whole walk is done when Resolve returns, with no Step in
// between. Callers must not count on having time to act between the call and the first reaction.
TEST_F(ReactionTreeTest, ReactionsWithoutPauseRunWithinTheCall) {
    AddNamed("A");
    AddNamed("B");
    Task<> walk = tree->Resolve(false, nullptr);
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
}

// With nothing queued the promise is settled within the call and no walk is recorded in
// resolvingTask. A caller therefore need not check for an empty tree first.
TEST_F(ReactionTreeTest, ResolvingAnEmptyTreeSettlesAtOnceAndStartsNothing) {
    auto promise = std::make_shared<Promise<>>();
    Task<> walk = tree->Resolve(false, promise);
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(promise->CurState(), PromiseState::Resolved);
    EXPECT_FALSE(static_cast<bool>(tree->resolvingTask));
    EXPECT_EQ(tree->ResolveAsPromise()->CurState(), PromiseState::Resolved);
}

TEST_F(ReactionTreeTest, ASecondResolveJoinsTheRunningWalkAndLateReactionsRunInIt) {
    ReactionTree* t = tree.get();
    auto* trace = &order;
    // A stays busy for three frames, which keeps the walk open while the test queues another
    // reaction and calls Resolve a second time.
    tree->Add([trace]() -> Task<> {
        trace->push_back("A");
        return WaitFrames(3);
    }, "A", nullptr);
    AddNamed("B");
    auto first = std::make_shared<Promise<>>();
    Task<> walk1 = tree->Resolve(false, first);
    ASSERT_TRUE(tree->isResolving());
    Task<> started = tree->resolvingTask;

    // Queued from outside while A runs: lands under A, before B.
    AddNamed("late");
    auto second = std::make_shared<Promise<>>();
    Task<> walk2 = tree->Resolve(false, second);
    // The second call starts no walk of its own: the stored task is the same one as before. Both
    // promises stay pending and are settled when that single walk ends.
    EXPECT_EQ(tree->resolvingTask, started);
    EXPECT_EQ(first->CurState(), PromiseState::Pending);
    EXPECT_EQ(second->CurState(), PromiseState::Pending);
    (void)t;

    StepUntil([&] { return walk1.IsCompleted() && walk2.IsCompleted(); }, 20);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "late", "B"}));
    EXPECT_EQ(first->CurState(), PromiseState::Resolved);
    EXPECT_EQ(second->CurState(), PromiseState::Resolved);
    EXPECT_FALSE(tree->isResolving());
    // The cancellation source lasts as long as the walk; an idle tree has none.
    EXPECT_FALSE(tree->cancellationSource.has_value());
}

TEST_F(ReactionTreeTest, ClearDuringAWalkLetsTheCurrentReactionFinishAndDropsTheRest) {
    float aTime = -1.0f, clearedAt = -1.0f;
    tree->Add([&] { aTime = Engine::Time::time(); }, "A", nullptr, 0.1f);
    AddNamed("B");
    AddNamed("C");
    auto promise = std::make_shared<Promise<>>();
    Task<> walk = tree->Resolve(false, promise);
    // Two frames are about 0.033 s, well inside A's first pause of 0.1 s, so the clear meets a
    // walk that is still under way.
    Step(2);
    ASSERT_TRUE(tree->isResolving());
    // Clear does not cut off the running reaction. Its task stays pending until that reaction is
    // through, so code that needs an empty tree has to await it.
    Task<> clear = tree->Clear();
    EXPECT_FALSE(clear.IsCompleted());
    // Notes the time of the first frame in which the clear is done; the check for a negative value
    // keeps a later poll from overwriting it.
    StepUntil([&] {
        if (clear.IsCompleted() && clearedAt < 0.0f) clearedAt = Engine::Time::time();
        return clear.IsCompleted();
    }, 100);
    EXPECT_TRUE(clear.IsCompletedSuccessfully());
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    // A cleared walk ends as a success and resolves its promise. The promise alone does not tell a
    // caller that B and C were dropped.
    EXPECT_EQ(promise->CurState(), PromiseState::Resolved);
    EXPECT_TRUE(order.empty()) << "B and C were dropped";
    // Both pauses of A were taken before the walk stopped.
    EXPECT_GE(clearedAt - aTime, 0.2f - 1e-4f);
    EXPECT_TRUE(tree->root->reactions().empty());
    EXPECT_EQ(tree->currentReaction, nullptr);
    EXPECT_EQ(tree->depth, -1);
    EXPECT_FALSE(static_cast<bool>(tree->resolvingTask));

    // The tree works again afterwards.
    AddNamed("D");
    Task<> again = tree->Resolve(false, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"D"}));
}

// With no walk running there is nothing to wait for: the reset is complete within the call, and
// the reaction that was queued does not run in a later walk.
TEST_F(ReactionTreeTest, ClearWhileIdleResetsAtOnce) {
    AddNamed("A");
    Task<> clear = tree->Clear();
    EXPECT_TRUE(clear.IsCompletedSuccessfully());
    EXPECT_TRUE(tree->root->reactions().empty());
    Task<> walk = tree->Resolve(false, nullptr);
    EXPECT_TRUE(order.empty());
}

TEST_F(ReactionTreeTest, ARejectedPromiseFailsTheWalkWithTheSameExceptionObject) {
    auto pending = std::make_shared<Promise<>>();
    // The reaction hands out a promise that the test holds, so the walk stands still here until
    // the test settles it.
    tree->Add([pending]() { return pending; }, "wait for the popup", nullptr);
    AddNamed("after");
    std::exception_ptr seen;
    // The handler receives the failure and returns a task. It stores the exception so that its
    // identity can be compared below, which shows that it was passed on and not wrapped in
    // another.
    auto result = tree->ResolveAsPromise([&seen](std::exception_ptr ex) -> Task<> {
        seen = ex;
        return Engine::CompletedTask();
    });
    EXPECT_TRUE(tree->isResolving());
    Step(2);
    auto boom = std::make_exception_ptr(Engine::InvalidOperationException("the popup broke"));
    pending->Reject(boom);
    StepUntil([&] { return !tree->isResolving(); }, 5);

    EXPECT_EQ(seen, boom);
    EXPECT_EQ(result->CurState(), PromiseState::Resolved) << "Catch recovers the returned promise";
    EXPECT_FALSE(tree->isResolving());
    EXPECT_TRUE(order.empty());
    // A failed walk goes back to the root: the sibling still runs, and so does
    // a reaction queued after the failure.
    EXPECT_EQ(tree->currentReaction, nullptr);
    EXPECT_EQ(tree->depth, -1);
    AddNamed("queued later");
    Task<> next = tree->Resolve(false, nullptr);
    // Unlike a clear, a failure drops nothing but the failed reaction. The next Resolve picks up
    // the remaining sibling first, then the one that was added later.
    EXPECT_EQ(order, (std::vector<std::string>{"after", "queued later"}));
}

TEST_F(ReactionTreeTest, AFailingActionFailsResolveAndRejectsItsPromise) {
    auto boom = std::make_exception_ptr(Engine::ArgumentException("bad step"));
    tree->Add([boom] { std::rethrow_exception(boom); }, "step", nullptr, 0.5f);
    AddNamed("never");
    auto promise = std::make_shared<Promise<>>();
    std::exception_ptr rejected;
    // Only the rejection side matters here, so the handler for success is left empty. It is
    // attached before the walk starts because the failure arrives within the Resolve call.
    promise->Done({}, [&](std::exception_ptr ex) { rejected = ex; });
    Task<> walk = tree->Resolve(false, promise);
    ASSERT_TRUE(walk.IsFaulted()) << "no pause of the failing reaction is taken";
    // Task and promise carry the very same exception object, so it makes no difference which of
    // the two a caller watches.
    EXPECT_EQ(walk.Exception(), boom);
    EXPECT_EQ(rejected, boom);
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(tree->cancellationSource.has_value());
}

// Covers two kinds of gap: the function itself is missing, or it exists but returns an empty task
// or promise. Each faults the walk with a null reference exception instead of being skipped or
// left waiting forever.
TEST_F(ReactionTreeTest, MissingWorkFailsTheWalk) {
    struct Case {
        const char* name;
        std::function<void(ReactionTree&)> add;
    };
    const std::vector<Case> cases = {
        {"no action", [](ReactionTree& t) { t.Add(std::function<void()>(), "x", nullptr); }},
        {"no function", [](ReactionTree& t) { t.Add(std::function<Task<>()>(), "x", nullptr); }},
        {"no task", [](ReactionTree& t) { t.Add([]() { return Task<>(); }, "x", nullptr); }},
        {"no promise function", [](ReactionTree& t) { t.Add(DM::PromiseReaction::PromiseFunction(), "x", nullptr); }},
        {"no promise",
         [](ReactionTree& t) { t.Add([]() { return std::shared_ptr<Promise<>>(); }, "x", nullptr); }},
    };
    for (const auto& c : cases) {
        // Each case gets a new tree, so nothing that a failed walk leaves behind can influence the
        // next one.
        auto t = std::make_shared<ReactionTree>();
        c.add(*t);
        Task<> walk = t->Resolve(false, nullptr);
        StepUntil([&] { return walk.IsCompleted(); }, 3);
        ASSERT_TRUE(walk.IsFaulted()) << c.name;
        EXPECT_THROW(std::rethrow_exception(walk.Exception()), Engine::NullReferenceException) << c.name;
    }
}

TEST_F(ReactionTreeTest, HandledFailuresCallOnExceptionAndLogAnError) {
    auto boom = std::make_exception_ptr(Engine::InvalidOperationException("beast lost"));
    tree->Add([boom] { std::rethrow_exception(boom); }, "move beast", nullptr);
    std::exception_ptr seen;
    tree->onException += Engine::Delegate<void(std::exception_ptr)>::Bind(&seen, [&seen](std::exception_ptr ex) {
        seen = ex;
    });
    Testing::LogCapture log;
    auto promise = std::make_shared<Promise<>>();
    // The first argument decides who deals with a failure. With true the tree handles it: the
    // listeners of onException get the original exception, one error is logged, and task and
    // promise both end as successes. With false, as in the tests above, both would fail.
    Task<> walk = tree->Resolve(true, promise);
    EXPECT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(promise->CurState(), PromiseState::Resolved);
    EXPECT_EQ(seen, boom);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("beast lost"));
}

TEST_F(ReactionTreeTest, HandleExceptionDuringAWalkNamesTheCurrentReaction) {
    Testing::LogCapture log;
    ReactionTree* t = tree.get();
    // The report comes one frame into the reaction, while the walk still waits for it. The tree
    // can therefore name the current reaction in the error, next to the text of the exception.
    tree->Add([t]() { return HandleLater(t); }, "reveal fog", nullptr);
    Task<> walk = tree->Resolve(false, nullptr);
    StepUntil([&] { return walk.IsCompleted(); }, 5);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "reveal fog"), 1);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "odd cell"), 1);
}

TEST_F(ReactionTreeTest, AnAsynchronousReactionIsAwaitedBeforeItsSibling) {
    auto* trace = &order;
    // A plain function that returns a task, not a coroutine: its first line runs as soon as the
    // walk reaches it, and the walk then waits for the task it hands back.
    tree->Add([trace]() -> Task<> {
        trace->push_back("A starts");
        Task<> wait = WaitFrames(2);
        return wait;
    }, "A", nullptr);
    AddNamed("B");
    Task<> walk = tree->Resolve(false, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"A starts"}));
    Step();
    // One of the two frames has passed, so A is still unfinished and B must not have started yet.
    EXPECT_EQ(order.size(), 1u);
    StepUntil([&] { return walk.IsCompleted(); }, 5);
    EXPECT_EQ(order, (std::vector<std::string>{"A starts", "B"}));
}

} // namespace
