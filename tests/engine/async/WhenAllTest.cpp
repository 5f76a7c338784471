/*
 * Checks how WhenAll joins several tasks into one. The tests hold the inputs as
 * TaskCompletionSource objects and finish them by hand in a chosen order, so no frame is stepped:
 * the joined task completes inside the call that finishes its last input. Its status, its values
 * and the identity of its exception are then compared with what the inputs were given.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/WhenAll.h"

using namespace Engine;

namespace {

class WhenAllTest : public Testing::EngineTest {};

enum class Kind { Value, Fault, Cancel };

struct Input {
    Kind kind;
    int finishOrder;  // the order in which the sources are finished
};

struct OutcomeCase {
    const char* name;
    std::vector<Input> inputs;
    TaskStatus status;
    int faultFrom;  // index of the input whose exception object the combined task holds
};

TEST_F(WhenAllTest, OutcomeOfTheCombinedTask) {
    const OutcomeCase cases[] = {
        {"all values", {{Kind::Value, 2}, {Kind::Value, 0}, {Kind::Value, 1}}, TaskStatus::RanToCompletion, -1},
        {"a fault", {{Kind::Value, 0}, {Kind::Fault, 1}, {Kind::Value, 2}}, TaskStatus::Faulted, 1},
        {"first fault in list order, not in time",
         {{Kind::Value, 0}, {Kind::Fault, 2}, {Kind::Fault, 1}},
         TaskStatus::Faulted,
         1},
        {"a fault beats an earlier cancellation", {{Kind::Cancel, 0}, {Kind::Fault, 1}}, TaskStatus::Faulted, 1},
        {"a cancellation", {{Kind::Value, 1}, {Kind::Cancel, 0}}, TaskStatus::Canceled, -1},
        {"nothing", {}, TaskStatus::RanToCompletion, -1},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TaskCompletionSource<int>> sources(c.inputs.size());
        std::vector<Task<int>> tasks;
        for (auto& source : sources) tasks.push_back(source.GetTask());
        Task<std::vector<int>> all = WhenAll(tasks);

        std::vector<std::exception_ptr> errors(c.inputs.size());
        // Each pass finishes the one input whose finishOrder equals step, so the orders in a row
        // must run from 0 to n-1 without gaps or repeats. With {2, 0, 1} input 1 finishes first,
        // then input 2, then input 0. The check at the top also shows that a fault or cancellation
        // does not end the joined task early.
        for (int step = 0; step < static_cast<int>(c.inputs.size()); ++step) {
            EXPECT_FALSE(all.IsCompleted());
            for (std::size_t i = 0; i < c.inputs.size(); ++i) {
                if (c.inputs[i].finishOrder != step) continue;
                switch (c.inputs[i].kind) {
                case Kind::Value:
                    // Values follow the list index, not the finishing order, so a result collected
                    // in order of completion would not match 0, 10, 20.
                    sources[i].SetResult(static_cast<int>(i) * 10);
                    break;
                case Kind::Fault:
                    // The pointer is kept so that the later comparison is by exception object, not
                    // by message.
                    errors[i] = std::make_exception_ptr(std::runtime_error("fault " + std::to_string(i)));
                    sources[i].SetException(errors[i]);
                    break;
                case Kind::Cancel:
                    sources[i].SetCanceled();
                    break;
                }
            }
        }
        ASSERT_TRUE(all.IsCompleted());  // inside the call that finished the last one
        EXPECT_EQ(all.Status(), c.status);
        if (c.status == TaskStatus::RanToCompletion) {
            std::vector<int> expected;
            for (std::size_t i = 0; i < c.inputs.size(); ++i) expected.push_back(static_cast<int>(i) * 10);
            EXPECT_EQ(all.Result(), expected);
        }
        if (c.faultFrom >= 0) {
            EXPECT_EQ(all.Exception(), errors[c.faultFrom]);
        }
        if (c.status == TaskStatus::Canceled) {
            EXPECT_THROW(static_cast<void>(all.Result()), TaskCanceledException);
        }
    }
}

Task<> AwaitAll(Task<> all, std::shared_ptr<std::vector<std::string>> trace) {
    co_await all;
    trace->push_back("all done");
}

TEST_F(WhenAllTest, AwaiterOfTheCombinedTaskResumesInsideTheLastFinishingCall) {
    TaskCompletionSource<> a;
    TaskCompletionSource<std::string> b;
    auto trace = std::make_shared<std::vector<std::string>>();
    Task<> all = WhenAll(a.GetTask(), b.GetTask(), CompletedTask());  // mixed types: a Task<>
    Task<> waiter = AwaitAll(all, trace);
    b.SetResult("b");
    EXPECT_TRUE(trace->empty());
    a.SetResult();
    // Marks the moment after the finishing call; a waiter resumed later by the loop would not
    // appear before it.
    trace->push_back("SetResult returned");
    EXPECT_EQ(*trace, (std::vector<std::string>{"all done", "SetResult returned"}));
    EXPECT_TRUE(waiter.IsCompletedSuccessfully());
}

TEST_F(WhenAllTest, VariadicValuesAndNullTasks) {
    Task<std::vector<int>> values = WhenAll(FromResult(1), FromResult(2));
    EXPECT_EQ(values.Result(), (std::vector<int>{1, 2}));
    // A default-constructed Task is the null task, and one such entry is refused even when the
    // others have finished.
    EXPECT_THROW(Discard(WhenAll(std::vector<Task<int>>{FromResult(1), Task<int>()})), ArgumentException);
    EXPECT_THROW(Discard(WhenAll(CompletedTask(), Task<>())), ArgumentException);
}

TEST_F(WhenAllTest, SourcesThatNeverFinishLeaveNothingBehind) {
    auto source = std::make_unique<TaskCompletionSource<int>>();
    Task<std::vector<int>> all = WhenAll(source->GetTask(), FromResult(2));
    source.reset();  // the source's state dies unfinished with the join's watcher on it
    // An input that can no longer finish does not cancel or fault the join; it just stays pending.
    EXPECT_FALSE(all.IsCompleted());
}

} // namespace
