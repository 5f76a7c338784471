// Promises: states, synchronous handlers, chains, rejection passing through,
// settled promises, the static helpers.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/promise/Promise.h"

using namespace Engine;

namespace {

// The exception object behind a pointer (to check identity).
const std::exception* Object(const std::exception_ptr& ex) {
    // An exception_ptr gives no direct access to its object, so it is thrown again and caught by
    // reference, which avoids slicing. The pointer passed in must not be null, and an exception
    // not derived from std::exception would leave this function.
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        return &e;
    }
}

// The text is copied into a string, so callers can keep it after the exception is gone.
std::string MessageOf(const std::exception_ptr& ex) { return Object(ex)->what(); }

// Carries a number beside the message, so a test can tell that the derived type and its data came
// through a chain intact.
class RegionComplete : public Exception {
public:
    explicit RegionComplete(int condition) : Exception("region complete"), condition(condition) {}
    int condition;
};

} // namespace

TEST(PromiseTest, HandlersRunSynchronouslyWhenSettledInOrder) {
    auto p = std::make_shared<Promise<>>();
    std::vector<std::string> log;
    // Both handlers are added while the promise is pending, so they are only stored here. The
    // empty log below proves that nothing ran early.
    p->Then([&] { log.push_back("first"); });
    p->Then([&] { log.push_back("second"); });
    EXPECT_EQ(p->CurState(), PromiseState::Pending);
    EXPECT_TRUE(log.empty());
    p->Resolve();
    EXPECT_EQ(p->CurState(), PromiseState::Resolved);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    // Already settled: a new handler runs at once.
    p->Then([&] { log.push_back("late"); });
    EXPECT_EQ(log.back(), "late");
}

TEST(PromiseTest, ChainsRunStepByStep) {
    auto source = std::make_shared<Promise<>>();
    auto inner = std::make_shared<Promise<>>();
    std::vector<std::string> log;
    // Each Then returns a new promise, and end is the one from the last step. It can settle only
    // after all three handlers have run.
    auto end = source->Then([&] { log.push_back("a"); })
                   ->Then([&] {
                       log.push_back("b");
                       return inner;  // the chain waits for this one
                   })
                   ->Then([&] { log.push_back("c"); });
    // This one call runs "a" and "b". The second handler returned the still pending inner, so "c"
    // has not run and end stays pending.
    source->Resolve();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(end->CurState(), PromiseState::Pending);
    // Settling inner releases the rest of the chain, and "c" runs before this call returns.
    inner->Resolve();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(end->CurState(), PromiseState::Resolved);
}

TEST(PromiseTest, RejectionPassesThroughThenUnchanged) {
    auto source = std::make_shared<Promise<>>();
    bool thenRan = false;
    std::exception_ptr caught;
    // The variable holds the promise made by Catch, not the source. Both Then handlers share one
    // flag, so either of them running would show.
    auto caughtPromise = source->Then([&] { thenRan = true; })->Then([&] { thenRan = true; })->Catch([&](std::exception_ptr ex) {
        caught = ex;
    });
    auto original = std::make_exception_ptr(RegionComplete(3));
    // The rejection travels through both Then promises and reaches the Catch handler inside this
    // call, so caught can be checked straight away.
    source->Reject(original);
    EXPECT_FALSE(thenRan);
    // This has to stop the test on failure, because Object below must not be given a null pointer.
    ASSERT_TRUE(caught);
    EXPECT_EQ(Object(caught), Object(original));  // the same exception object
    EXPECT_EQ(dynamic_cast<const RegionComplete*>(Object(caught))->condition, 3);
    EXPECT_EQ(caughtPromise->CurState(), PromiseState::Resolved);  // Catch recovers
}

TEST(PromiseTest, CatchOnAResolvedSourceResolvesWithoutTheHandler) {
    bool handled = false;
    // There is no error to handle, so the promise from Catch just takes over the resolved state.
    auto p = Promise<>::Resolved()->Catch([&](std::exception_ptr) { handled = true; });
    EXPECT_FALSE(handled);
    EXPECT_EQ(p->CurState(), PromiseState::Resolved);
}

TEST(PromiseTest, ThrowingHandlersRejectTheirPromise) {
    auto source = std::make_shared<Promise<>>();
    // The exception thrown here becomes the rejection of afterThen.
    auto afterThen = source->Then([] { throw std::runtime_error("then failed"); });
    std::string seen;
    auto afterCatch = afterThen->Catch([&](std::exception_ptr ex) {
        seen = MessageOf(ex);
        // A Catch that throws does not recover. Its new exception replaces the old one and rejects
        // afterCatch.
        throw InvalidOperationException("catch failed");
    });
    // Source itself resolves normally. Neither handler's exception escapes from this call; each
    // ends up in the promise its handler belongs to.
    source->Resolve();
    EXPECT_EQ(afterThen->CurState(), PromiseState::Rejected);
    EXPECT_EQ(seen, "then failed");
    EXPECT_EQ(afterCatch->CurState(), PromiseState::Rejected);
    std::string last;
    // The promise is already rejected, so this handler runs during the Catch call and last is
    // filled before the next line.
    afterCatch->Catch([&](std::exception_ptr ex) { last = MessageOf(ex); });
    EXPECT_EQ(last, "catch failed");
}

TEST(PromiseTest, SettlingTwiceIsAnError) {
    auto p = std::make_shared<Promise<>>();
    p->Resolve();
    // A settled promise refuses both a second Resolve and a Reject, so the first outcome stands.
    EXPECT_THROW(p->Resolve(), PromiseStateException);
    EXPECT_THROW(p->Reject(InvalidOperationException()), PromiseStateException);
    auto q = std::make_shared<Promise<int>>();
    q->Reject(InvalidOperationException("no"));
    // The rule holds the other way round too: a rejected promise cannot be resolved later, even
    // with a value.
    EXPECT_THROW(q->Resolve(1), PromiseStateException);
    // The promise from the static helper counts as settled like any other.
    EXPECT_THROW(Promise<>::Resolved()->Resolve(), PromiseStateException);
    // This promise is still pending, so the null exception pointer is what raises the error, and
    // it is a different type from the one for settling twice.
    EXPECT_THROW(std::make_shared<Promise<>>()->Reject(std::exception_ptr()), ArgumentNullException);
}

TEST(PromiseTest, TheReactionWaitPattern) {
    // A flag set by Then, an exception stored by Catch on the promise Then returned.
    struct Wait {
        bool resolved = false;
        std::exception_ptr error;
    };
    for (bool reject : {false, true}) {
        auto p = std::make_shared<Promise<>>();
        auto state = std::make_shared<Wait>();
        // The handlers copy the shared pointer, so they keep the state alive themselves. On
        // success only the first one runs. On rejection the Then handler is skipped and the error
        // passes through its promise to Catch.
        p->Then([state] { state->resolved = true; })->Catch([state](std::exception_ptr ex) { state->error = ex; });
        if (reject) {
            p->Reject(RegionComplete(2));
        } else {
            p->Resolve();
        }
        // Exactly one of the two fields is set in each round: the flag when resolved, the error
        // when rejected.
        EXPECT_EQ(state->resolved, !reject);
        EXPECT_EQ(static_cast<bool>(state->error), reject);
    }
}

TEST(PromiseTest, ValuePromises) {
    auto choice = std::make_shared<Promise<int>>();
    auto value = std::make_shared<Promise<int>>();
    std::vector<int> seen;
    // A choice, then a value asked for the chosen slot.
    auto done = choice->Then([&](int index) {
                          seen.push_back(index);
                          // Returning a promise makes the chain wait for it and pass on its
                          // result, so the next handler receives a plain int and not a promise.
                          return value;
                      })
                    ->Then([&](int amount) { seen.push_back(amount); });
    // This hangs on value directly, so it does not depend on choice. One promise can feed several
    // chains.
    auto doubled = value->Then([](int v) { return v * 2; });
    // The first handler records 1 and returns value, which is still pending, so done has to wait.
    choice->Resolve(1);
    EXPECT_EQ(done->CurState(), PromiseState::Pending);
    // The 12 goes both to the waiting chain, which records it, and to the doubling handler, which
    // yields 24. The stored value itself stays 12.
    value->Resolve(12);
    EXPECT_EQ(seen, (std::vector<int>{1, 12}));
    EXPECT_EQ(done->CurState(), PromiseState::Resolved);
    EXPECT_EQ(doubled->Value(), 24);
    EXPECT_EQ(value->Value(), 12);

    auto rejected = Promise<int>::Rejected(std::make_exception_ptr(std::runtime_error("hidden")));
    // A handler that returns an int supplies a replacement value, so the recovered promise holds
    // -1.
    auto recovered = rejected->Catch([](std::exception_ptr) { return -1; });
    EXPECT_EQ(recovered->Value(), -1);
    // A handler that returns nothing still recovers the chain. The same rejected promise can be
    // caught more than once.
    auto plain = rejected->Catch([](std::exception_ptr) {});
    EXPECT_EQ(plain->CurState(), PromiseState::Resolved);
    // Reading the value of a pending promise throws; it does not wait.
    EXPECT_THROW(std::make_shared<Promise<int>>()->Value(), InvalidOperationException);
}

TEST(PromiseTest, AHandlerMayDropTheLastOwner) {
    // The owner lets go of the promise inside its own handler.
    struct Popup {
        std::shared_ptr<Promise<int>> promise = std::make_shared<Promise<int>>();
    } popup;
    int got = 0;
    // This handler clears the owning pointer while Resolve is still going through the handlers.
    // The promise must survive until that call ends, or the second handler would be lost.
    popup.promise->Then([&](int v) { popup.promise.reset(); });
    popup.promise->Then([&](int v) { got = v; });
    popup.promise->Resolve(4);
    // The second handler still ran and received 4, although the owner was already empty by then.
    EXPECT_EQ(got, 4);
    EXPECT_EQ(popup.promise, nullptr);
}

TEST(PromiseTest, StaticHelpers) {
    EXPECT_EQ(Promise<>::Resolved()->CurState(), PromiseState::Resolved);
    // The two pointers are compared, not the states.
    EXPECT_EQ(Promise<>::Resolved(), Promise<>::Resolved());  // one shared promise
    EXPECT_EQ(Promise<>::Rejected(RegionComplete(4))->CurState(), PromiseState::Rejected);

    auto a = std::make_shared<Promise<>>();
    auto b = std::make_shared<Promise<>>();
    auto all = Promise<>::All({a, b});
    // One of two is done, so the combined promise keeps waiting. It resolves only with the last
    // one.
    a->Resolve();
    EXPECT_EQ(all->CurState(), PromiseState::Pending);
    b->Resolve();
    EXPECT_EQ(all->CurState(), PromiseState::Resolved);
    auto c = std::make_shared<Promise<>>();
    // One input is rejected from the start, so the result is rejected at once, without waiting for
    // c.
    auto failing = Promise<>::All({c, Promise<>::Rejected(RegionComplete(1))});
    EXPECT_EQ(failing->CurState(), PromiseState::Rejected);
    // The combined promise has already settled. Trying to settle it again here would throw, as a
    // second Resolve does.
    c->Resolve();  // later results change nothing
    // With nothing to wait for, the result is resolved immediately.
    EXPECT_EQ(Promise<>::All({})->CurState(), PromiseState::Resolved);
}

TEST(PromiseTest, SequenceRunsEachStepAfterThePreviousResolved) {
    std::vector<std::shared_ptr<Promise<>>> steps = {std::make_shared<Promise<>>(), std::make_shared<Promise<>>()};
    std::vector<int> started;
    std::vector<std::function<std::shared_ptr<Promise<>>()>> functions;
    for (int i = 0; i < 2; ++i) {
        // The index is captured by value because the functions run after the loop has ended. The
        // vectors are captured by reference and outlive the sequence.
        functions.push_back([&, i] {
            started.push_back(i);
            return steps[static_cast<std::size_t>(i)];
        });
    }
    functions.push_back([&] {
        started.push_back(2);
        return Promise<>::Rejected(RegionComplete(2));
    });
    // This step must never start, since the one before it rejects. A 3 in started would show that
    // the sequence went on.
    functions.push_back([&] {
        started.push_back(3);
        return Promise<>::Resolved();
    });
    auto sequence = Promise<>::Sequence(functions);
    EXPECT_EQ(started, (std::vector<int>{0}));  // the first runs inside the call
    // Resolving a step starts the next one inside the same call, so started can be checked right
    // after.
    steps[0]->Resolve();
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    // This starts step 2, which returns an already rejected promise, so the whole sequence is
    // settled before the call returns.
    steps[1]->Resolve();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));  // a rejection ends it
    EXPECT_EQ(sequence->CurState(), PromiseState::Rejected);
    // An empty list has no step to wait for and resolves at once.
    EXPECT_EQ(Promise<>::Sequence({})->CurState(), PromiseState::Resolved);
}
