/*
 * Exercises AsyncCallback, a list of synchronous and asynchronous handler slots, through recording
 * probes that write to one shared trace. The fixture adds probes to an event; a test then raises
 * it with Invoke, which walks from newest to oldest and awaits each handler, or with
 * InvokeParallel, which starts handlers in list order and then awaits them together. Removing a
 * handler only blanks its slot, and a later sequential pass drops the blank, so many tests check
 * slot counts as well as call order. Held probes stop a pass at their gate, which lets a test
 * change the list, raise the event again or inject a failure in the middle of a pass.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/core/AsyncCallback.h"
#include "support/EngineTest.h"
#include "event_probes.h"

using namespace GameCoreTests;
using DM::AsyncCallback;
using Engine::Task;
using Mode = Probe::Mode;

namespace {

using Event = AsyncCallback<>;

// Gives each test a fresh event and trace. The Add helpers append to the event, so the order of
// the calls in a test is the list order: the first probe added sits in slot 0 and is the last one
// a sequential pass reaches.
class AsyncCallbackTest : public Testing::EngineTest {
protected:
    // Handed to every probe the tests make, so one list shows how calls and completions of
    // different handlers interleave.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
    // Held by shared_ptr because the + and - operators take and return the event in that form.
    std::shared_ptr<Event> event = std::make_shared<Event>();

    // The returned probe can be asked for its handler again later, and that fresh delegate still
    // finds this slot for removal. It also gives access to the probe's gate, action, mode and call
    // count.
    std::shared_ptr<Probe> AddSync(const std::string& name, Mode mode = Mode::Complete) {
        auto probe = Probe::Make(name, trace, mode);
        event->Add(probe->SyncHandler());
        return probe;
    }
    std::shared_ptr<Probe> AddAsync(const std::string& name, Mode mode = Mode::Complete) {
        auto probe = Probe::Make(name, trace, mode);
        event->Add(probe->AsyncHandler());
        return probe;
    }
    // Counts slots that were removed but not yet pruned. The list's Count() includes them, so it
    // alone cannot tell a blank from a live handler.
    int Blanks() const {
        int blanks = 0;
        for (const auto& slot : event->callbacks.items()) blanks += slot.isRemoved() ? 1 : 0;
        return blanks;
    }
};

// --- order and completion ---

TEST_F(AsyncCallbackTest, NoSlotsOrOnlyBlankSlots) {
    Task<> empty = event->Invoke();
    EXPECT_TRUE(empty.IsCompletedSuccessfully());

    auto a = AddSync("a");
    auto b = AddAsync("b");
    // Removal leaves both slots in place as blanks, which is why the count below is still 2.
    ASSERT_TRUE(event->Remove(a->SyncHandler()));
    ASSERT_TRUE(event->Remove(b->AsyncHandler()));
    ASSERT_EQ(event->callbacks.Count(), 2);

    // The parallel form has to run first: the sequential pass empties the list, and nothing would
    // be left to show that the parallel form keeps blanks.
    Task<> parallel = event->InvokeParallel();
    EXPECT_TRUE(parallel.IsCompletedSuccessfully());
    EXPECT_EQ(event->callbacks.Count(), 2) << "the parallel form never prunes";

    Task<> sequential = event->Invoke();
    EXPECT_TRUE(sequential.IsCompletedSuccessfully());
    EXPECT_EQ(event->callbacks.Count(), 0) << "the sequential form prunes what it passes";
    EXPECT_TRUE(trace->empty());
}

TEST_F(AsyncCallbackTest, InvokeRunsNewestFirstAndSynchronousPassesEndInsideTheCall) {
    AddSync("a");
    AddAsync("b");
    AddSync("c");
    // No engine step runs between the raise and the check, so the pass must have finished within
    // the Invoke call itself, even with an asynchronous handler in the middle.
    Task<> pass = event->Invoke();
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"c", "b", "a"}));

    trace->clear();
    Task<> parallel = event->InvokeParallel();
    EXPECT_TRUE(parallel.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"a", "b", "c"}));
}

// Opens the gates one at a time. Each SetResult resumes the pass inline: opening c's gate writes
// "c done" and calls b before SetResult returns. The pass completes only once a, the oldest, is
// done.
TEST_F(AsyncCallbackTest, InvokeAwaitsEachHandlerBeforeCallingTheNext) {
    auto a = AddAsync("a", Mode::Hold);
    auto b = AddAsync("b", Mode::Hold);
    auto c = AddAsync("c", Mode::Hold);
    Task<> pass = event->Invoke();
    EXPECT_EQ(*trace, (Trace{"c"}));
    c->gate.SetResult();
    EXPECT_EQ(*trace, (Trace{"c", "c done", "b"}));
    b->gate.SetResult();
    EXPECT_FALSE(pass.IsCompleted());
    a->gate.SetResult();
    EXPECT_EQ(*trace, (Trace{"c", "c done", "b", "b done", "a", "a done"}));
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
}

TEST_F(AsyncCallbackTest, InvokeParallelStartsEveryHandlerBeforeAwaitingAny) {
    auto a = AddAsync("a", Mode::Hold);
    AddSync("b");
    auto c = AddAsync("c", Mode::Hold);
    Task<> all = event->InvokeParallel();
    EXPECT_EQ(*trace, (Trace{"a", "b", "c"}));
    // Gates are opened in a different order from the starts. With c finished and a still held, the
    // combined task must stay pending.
    c->gate.SetResult();
    EXPECT_FALSE(all.IsCompleted());
    a->gate.SetResult();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
}

TEST_F(AsyncCallbackTest, EveryArityHandsTheSameArgumentsToEveryHandler) {
    // Only the address of id matters: it is the identity the delegates are bound to. Both rounds
    // of the loop bind the same identity, so each event holds two equal handlers and every
    // argument set is expected twice.
    int id = 0;
    std::vector<std::string> seen;

    auto one = std::make_shared<AsyncCallback<int>>();
    auto two = std::make_shared<AsyncCallback<int, std::string>>();
    auto three = std::make_shared<AsyncCallback<int, std::string, float>>();
    for (int i = 0; i < 2; ++i) {
        one->Add(AsyncCallback<int>::SyncHandler::Bind(&id, [&](int x) { seen.push_back(std::to_string(x)); }));
        two->Add(AsyncCallback<int, std::string>::AsyncHandler::Bind(&id, [&](int x, std::string s) {
            seen.push_back(std::to_string(x) + s);
            return Engine::CompletedTask();
        }));
        three->Add(AsyncCallback<int, std::string, float>::SyncHandler::Bind(
            &id, [&](int x, std::string s, float f) { seen.push_back(std::to_string(x) + s + std::to_string(f)); }));
    }
    Task<> t1 = one->Invoke(7);
    Task<> t2 = two->InvokeParallel(8, "x");
    // std::to_string prints a float with six decimals, so 0.5f shows up as "0.500000" in the
    // expected list.
    Task<> t3 = three->Invoke(9, "y", 0.5f);
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "7", "8x", "8x", "9y0.500000", "9y0.500000"}));
}

TEST_F(AsyncCallbackTest, ARecordChangedByOneHandlerIsSeenByTheHandlersAfterIt) {
    struct Note {
        int value = 0;
    };
    using NoteEvent = AsyncCallback<std::shared_ptr<Note>>;
    auto noteEvent = std::make_shared<NoteEvent>();
    // The two variables serve as distinct identities; their values are never read. The handler
    // bound to newer is added last and so runs first: it writes 5 into the shared note, and the
    // older handler then reads 5 instead of 0.
    int older = 1, newer = 2;
    std::vector<int> seen;
    noteEvent->Add(NoteEvent::SyncHandler::Bind(&older, [&](std::shared_ptr<Note> n) { seen.push_back(n->value); }));
    noteEvent->Add(NoteEvent::SyncHandler::Bind(&newer, [&](std::shared_ptr<Note> n) { n->value = 5; }));
    auto note = std::make_shared<Note>();
    Task<> pass = noteEvent->Invoke(note);
    EXPECT_EQ(seen, (std::vector<int>{5}));
}

// --- changes to the list during a pass ---

TEST_F(AsyncCallbackTest, AHandlerRemovedBeforeItsTurnIsSkippedAndPruned) {
    auto a = AddSync("a");
    auto b = AddSync("b");
    auto c = AddSync("c");
    // The action runs inside b's turn, when c has been called and a has not. Raw pointers are
    // enough here because the local shared_ptrs outlive both passes.
    b->action = [this, a = a.get(), c = c.get()] {
        event->Remove(a->SyncHandler());  // not yet called: skipped, pruned
        event->Remove(c->SyncHandler());  // already called: stays blank
    };
    Task<> pass = event->Invoke();
    EXPECT_EQ(*trace, (Trace{"c", "b"}));
    // The list went from [a, b, c] to [blank, b, blank] during b's call. The pass then dropped
    // slot 0 on its way down, leaving [b, blank], so c's blank is now at index 1.
    ASSERT_EQ(event->callbacks.Count(), 2);
    EXPECT_TRUE(event->callbacks[1].isRemoved()) << "c's slot waits for the next pass";

    b->action = nullptr;
    Task<> next = event->Invoke();
    EXPECT_EQ(event->callbacks.Count(), 1);
    EXPECT_EQ(*trace, (Trace{"c", "b", "b"}));
}

TEST_F(AsyncCallbackTest, AHandlerAddedDuringAPassRunsFromTheNextPassFirst) {
    auto a = AddSync("a");
    auto b = AddAsync("b", Mode::Hold);
    auto late = Probe::Make("late", trace);
    // The new slot goes to the end of the list, above the position the running pass has already
    // reached, so that pass cannot meet it. The next pass starts from the end and calls it first.
    b->action = [this, late = late.get()] { event->Add(late->SyncHandler()); };
    Task<> pass = event->Invoke();
    b->action = nullptr;
    b->gate.SetResult();
    EXPECT_TRUE(pass.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"b", "b done", "a"}));

    trace->clear();
    // b's gate is already open from the first pass, so this pass runs to its end without waiting.
    Task<> next = event->Invoke();
    EXPECT_EQ(*trace, (Trace{"late", "b", "b done", "a"}));
}

TEST_F(AsyncCallbackTest, AHandlerThatRemovesItselfLeavesABlankForTheNextPass) {
    auto a = AddSync("a");
    auto self = AddSync("self");
    // Captures a raw pointer because a probe whose own action held a shared_ptr to itself would
    // keep itself alive.
    self->action = [this, self = self.get()] { event->Remove(self->SyncHandler()); };
    Task<> pass = event->Invoke();
    EXPECT_EQ(*trace, (Trace{"self", "a"}));
    EXPECT_EQ(Blanks(), 1);
    Task<> next = event->Invoke();
    EXPECT_EQ(Blanks(), 0);
    EXPECT_EQ(*trace, (Trace{"self", "a", "a"}));
}

// A pass raised again while it waits: the second pass prunes blank slots below
// the first pass's position; the first pass must go on with the slot it meant.
TEST_F(AsyncCallbackTest, ARaiseWhileAPassWaitsKeepsTheFirstPassOnItsSlots) {
    auto a = AddSync("a");
    auto b = AddSync("b");
    auto x = AddAsync("x", Mode::Hold);
    event->Remove(a->SyncHandler());  // [blank, b, x]

    Task<> first = event->Invoke();  // waits in x
    // Affects only calls made from here on. The first call of x is already waiting at the gate,
    // while the second pass gets through x at once.
    x->mode = Mode::Complete;
    Task<> second = event->Invoke();  // x, b, prunes the blank
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(event->callbacks.Count(), 2);

    // The first pass stopped at index 2 of [blank, b, x], but the list is now [b, x]. Simply
    // stepping down to index 1 would call x again; the pass has to find b at index 0.
    x->gate.SetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"x", "x", "b", "x done", "b"})) << "the first pass calls b once and x never again";
}

TEST_F(AsyncCallbackTest, ARaiseThatPrunesEverythingBelowTheFirstPassNeverOverrunsTheList) {
    auto a = AddSync("a");
    auto b = AddSync("b");
    auto x = AddAsync("x", Mode::Hold);
    event->Remove(a->SyncHandler());
    event->Remove(b->SyncHandler());  // [blank, blank, x]

    // The pass waits at index 2. The second raise prunes both blanks and leaves [x], so the next
    // index down, 1, would lie past the end of the list. The first pass must end without touching
    // a slot.
    Task<> first = event->Invoke();
    x->mode = Mode::Complete;
    Task<> second = event->Invoke();
    ASSERT_EQ(event->callbacks.Count(), 1);

    x->gate.SetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"x", "x", "x done"}));
}

TEST_F(AsyncCallbackTest, AHandlerThatRaisesItsOwnEventAgainKeepsBothPassesInStep) {
    auto a = AddSync("a");
    auto b = AddSync("b");
    auto x = AddSync("x");
    bool nested = false;
    Task<> inner;
    x->action = [&, a = a.get()] {
        // Stops the recursion: the inner pass calls x again, and without this flag that call would
        // raise the event once more, without end.
        if (nested) return;
        nested = true;
        event->Remove(a->SyncHandler());
        inner = event->Invoke();  // x (does nothing now), b, prunes a
    };
    Task<> outer = event->Invoke();
    EXPECT_TRUE(inner.IsCompletedSuccessfully());
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
    // The first x comes from the outer pass, the second x and the first b from the inner one, and
    // the last b from the outer pass going on. The inner pass shrank [blank, b, x] to [b, x]
    // underneath it.
    EXPECT_EQ(*trace, (Trace{"x", "x", "b", "b"}));
    EXPECT_EQ(event->callbacks.Count(), 2);
}

// --- adding, removing and identity ---

TEST_F(AsyncCallbackTest, DuplicatesRunTwiceAndEachRemovalBlanksOnlyTheNewestSlot) {
    auto a = Probe::Make("a", trace);
    auto other = AddSync("other");
    event->Add(a->SyncHandler());
    event->Add(a->SyncHandler());
    Task<> twice = event->Invoke();
    EXPECT_EQ(*trace, (Trace{"a", "a", "other"}));

    // The list is [other, a, a]. This blanks index 2, the Remove further down blanks index 1, and
    // a third attempt finds no live match and returns false.
    event = event - a->SyncHandler();
    ASSERT_EQ(event->callbacks.Count(), 3);
    EXPECT_FALSE(event->callbacks[1].isRemoved());
    EXPECT_TRUE(event->callbacks[2].isRemoved());
    EXPECT_TRUE(event->Remove(a->SyncHandler()));
    EXPECT_FALSE(event->Remove(a->SyncHandler()));

    auto stranger = Probe::Make("stranger", trace);
    auto before = event;
    event = event - stranger->SyncHandler();
    // Compares pointers: subtracting a handler that is not in the list hands back the same event
    // and blanks nothing.
    EXPECT_EQ(event, before);
    EXPECT_EQ(Blanks(), 2);
}

TEST_F(AsyncCallbackTest, RebuiltHandlersMatchByTargetAndOperationAndNeverAcrossKinds) {
    auto a = Probe::Make("a", trace);
    auto b = Probe::Make("b", trace);
    event->Add(a->SyncHandler());
    event->Add(a->AsyncHandler());

    EXPECT_FALSE(event->Remove(b->SyncHandler())) << "another target";
    Event::SyncHandler rebuilt(a, &Probe::Sync);  // a fresh delegate from the same pair
    EXPECT_TRUE(event->Remove(rebuilt));
    EXPECT_TRUE(event->callbacks[0].isRemoved());
    EXPECT_FALSE(event->callbacks[1].isRemoved());

    // A sync and an async delegate with one identity never match each other's slots.
    int id = 0;
    auto sameId = std::make_shared<Event>();
    sameId->Add(Event::AsyncHandler::Bind(&id, [] { return Engine::CompletedTask(); }));
    EXPECT_FALSE(sameId->Remove(Event::SyncHandler::Bind(&id, [] {})));
    // This lambda is a different closure from the one added, so the match rests on the bound
    // identity and the delegate kind, not on the function body.
    EXPECT_TRUE(sameId->Remove(Event::AsyncHandler::Bind(&id, [] { return Engine::CompletedTask(); })));
}

TEST_F(AsyncCallbackTest, OperatorsWorkOnAnAbsentEventAndReturnTheSameObject) {
    auto a = Probe::Make("a", trace);
    std::shared_ptr<Event> absent;
    // Subtracting from a null event yields null, while adding to one creates the event. Callers
    // can therefore start from an unset field.
    EXPECT_EQ(absent - a->SyncHandler(), nullptr);

    std::shared_ptr<Event> created = absent + a->SyncHandler();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->callbacks.Count(), 1);

    auto same = created + a->AsyncHandler();
    EXPECT_EQ(same, created);
    EXPECT_EQ(created->callbacks.Count(), 2);

    std::shared_ptr<Event> field;
    field += a->AsyncHandler();
    ASSERT_NE(field, nullptr);
    // Remembers the object itself, since -= assigns to field. Removing the only handler must leave
    // the same event with a blank slot, not reset the field to null.
    const Event* held = field.get();
    field -= a->AsyncHandler();
    EXPECT_EQ(field.get(), held);
    EXPECT_TRUE(field->callbacks[0].isRemoved());
}

TEST_F(AsyncCallbackTest, EmptyDelegatesAddNothingAndRemoveNothing) {
    auto a = AddSync("a");
    event->Remove(a->SyncHandler());
    // The list already holds one blank, so a count that stays at 1 shows that empty delegates get
    // no slot of their own.
    event->Add(Event::SyncHandler());
    event->Add(Event::AsyncHandler());
    EXPECT_EQ(event->callbacks.Count(), 1);
    EXPECT_FALSE(event->Remove(Event::SyncHandler())) << "an empty delegate never matches a blank slot";
}

TEST_F(AsyncCallbackTest, InvokingABlankSlotDirectlyIsANullReference) {
    // A default-constructed slot is in the same state as a removed one. Passes skip such slots, so
    // the exception appears only when one is invoked directly.
    DM::Callback<> blank;
    EXPECT_TRUE(blank.isRemoved());
    EXPECT_THROW(static_cast<void>(blank.Invoke()), Engine::NullReferenceException);
}

// --- failures ---

enum class Failure { SyncThrows, AsyncThrowsBeforeItsTask, AsyncReturnsNoTask, AsyncFaultsLater, AsyncCancelledLater };

struct FailureCase {
    Failure failure;
    const char* name;
};

// Runs the tests below once for each way a handler can fail. The failing handler sits in the
// middle, so whichever direction a pass walks, one handler comes before it and one after. A test
// must call Build before using the probes.
class AsyncCallbackFailureTest : public AsyncCallbackTest, public ::testing::WithParamInterface<FailureCase> {
protected:
    // [older, failing, newer]
    void Build() {
        older = AddSync("older");
        switch (GetParam().failure) {
        case Failure::SyncThrows: failing = AddSync("failing", Mode::Throw); break;
        case Failure::AsyncThrowsBeforeItsTask: failing = AddAsync("failing", Mode::Throw); break;
        case Failure::AsyncReturnsNoTask: failing = AddAsync("failing", Mode::NoTask); break;
        case Failure::AsyncFaultsLater:
        case Failure::AsyncCancelledLater: failing = AddAsync("failing", Mode::Hold); break;
        }
        // Held in every case, so a sequential pass, which starts here, does not reach the failing
        // handler until the test opens this gate.
        newer = AddAsync("newer", Mode::Hold);
    }
    // True when the failing handler has returned a pending task, so the failure happens only when
    // the test calls FailLater. In the other cases it happens during the call to the handler.
    bool Later() const {
        return GetParam().failure == Failure::AsyncFaultsLater || GetParam().failure == Failure::AsyncCancelledLater;
    }
    void FailLater() {
        if (GetParam().failure == Failure::AsyncFaultsLater)
            failing->gate.SetException(Boom("later"));
        else
            failing->gate.SetCanceled();
    }
    // The ASSERT leaves only this helper, not the calling test. A cancelled handler must show as a
    // cancelled task rather than a faulted one, and a handler that returns no task must surface as
    // a null reference.
    void ExpectFailure(const Task<>& task) {
        ASSERT_TRUE(task.IsCompleted());
        switch (GetParam().failure) {
        case Failure::SyncThrows:
        case Failure::AsyncThrowsBeforeItsTask:
        case Failure::AsyncFaultsLater:
            EXPECT_TRUE(task.IsFaulted());
            EXPECT_THROW(task.Result(), Boom);
            break;
        case Failure::AsyncReturnsNoTask:
            EXPECT_TRUE(task.IsFaulted());
            EXPECT_THROW(task.Result(), Engine::NullReferenceException);
            break;
        case Failure::AsyncCancelledLater: EXPECT_TRUE(task.IsCanceled()); break;
        }
    }

    std::shared_ptr<Probe> older, failing, newer;
};

TEST_P(AsyncCallbackFailureTest, InvokeStopsAtTheFirstFailureAndReportsItThroughItsTask) {
    Build();
    Task<> pass;
    // Even a handler that throws synchronously must not throw out of Invoke; the error has to
    // travel in the returned task.
    ASSERT_NO_THROW(pass = event->Invoke());
    newer->gate.SetResult();
    if (Later()) {
        EXPECT_FALSE(pass.IsCompleted());
        FailLater();
    }
    ExpectFailure(pass);
    EXPECT_EQ(older->calls, 0) << "the handlers after the failure are not called";
    // There is no "failing done" entry, and "older" is absent because the sequential walk ends at
    // the failure.
    EXPECT_EQ(*trace, (Trace{"newer", "newer done", "failing"}));
}

TEST_P(AsyncCallbackFailureTest, InvokeParallelReportsItsFailureThroughItsTask) {
    Build();
    Task<> all;
    ASSERT_NO_THROW(all = event->InvokeParallel());
    if (Later()) {
        EXPECT_EQ(newer->calls, 1);
        FailLater();
        EXPECT_FALSE(all.IsCompleted()) << "the others still run to completion first";
        newer->gate.SetResult();
    } else {
        // In list order older is started, then failing fails on the spot, so newer is never
        // reached. Its gate stays closed, yet the task checked below must already be complete.
        EXPECT_EQ(newer->calls, 0) << "a failure while starting ends the start phase";
    }
    EXPECT_EQ(older->calls, 1);
    ExpectFailure(all);
}

// The last argument turns each case's name into the test name suffix. GoogleTest requires these to
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, AsyncCallbackFailureTest,
    ::testing::Values(FailureCase{Failure::SyncThrows, "SyncThrows"},
                      FailureCase{Failure::AsyncThrowsBeforeItsTask, "AsyncThrowsBeforeItsTask"},
                      FailureCase{Failure::AsyncReturnsNoTask, "AsyncReturnsNoTask"},
                      FailureCase{Failure::AsyncFaultsLater, "AsyncFaultsLater"},
                      FailureCase{Failure::AsyncCancelledLater, "AsyncCancelledLater"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The handlers end in the order c, b, a: a fault, a cancellation, a fault. The reported error must
// still be a's, since list order decides and not the time of failure.
TEST_F(AsyncCallbackTest, InvokeParallelFaultsWithTheFirstFailureInListOrder) {
    auto a = AddAsync("a", Mode::Hold);
    auto b = AddAsync("b", Mode::Hold);
    auto c = AddAsync("c", Mode::Hold);
    Task<> all = event->InvokeParallel();
    c->gate.SetException(Boom("c"));
    b->gate.SetCanceled();
    a->gate.SetException(Boom("a"));
    ASSERT_TRUE(all.IsFaulted());
    // Written as try and catch because the message has to be read to tell a's Boom from c's. FAIL
    // is reached only if Result does not throw.
    try {
        all.Result();
        FAIL();
    } catch (const Boom& e) {
        EXPECT_STREQ(e.what(), "a");
    }
}

// A handler that changes the list while the parallel form starts handlers
// faults the invocation at the walk's next step, also when it was the last.
struct ListChange {
    const char* name;
    int changer;   // index of the handler that changes the list
    bool adds;     // adds a handler, else removes itself
};

class AsyncCallbackParallelChangeTest : public AsyncCallbackTest, public ::testing::WithParamInterface<ListChange> {};

TEST_P(AsyncCallbackParallelChangeTest, FaultsWithInvalidOperationAndStartsNothingAfterTheChanger) {
    std::vector<std::shared_ptr<Probe>> probes;
    for (int i = 0; i < 3; ++i) probes.push_back(AddSync("p" + std::to_string(i)));
    auto extra = Probe::Make("extra", trace);
    // A raw pointer, since the probe captures it in its own action; the probes vector keeps the
    // object alive during the call.
    Probe* changer = probes[GetParam().changer].get();
    if (GetParam().adds)
        changer->action = [this, extra = extra.get()] { event->Add(extra->SyncHandler()); };
    else
        changer->action = [this, changer] { event->Remove(changer->SyncHandler()); };

    Task<> all;
    ASSERT_NO_THROW(all = event->InvokeParallel());
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_THROW(all.Result(), Engine::InvalidOperationException);
    // With changer 1, p0 and p1 are called once and p2 not at all. Handlers started up to and
    // including the changer are not undone.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(probes[i]->calls, i <= GetParam().changer ? 1 : 0) << i;
    EXPECT_EQ(extra->calls, 0);
}

// The two cases with index 2 change the list in the last handler, where no further handler would
// be started. They show that the walk checks for changes before it accepts that it has reached the
// end.
INSTANTIATE_TEST_SUITE_P(Changes, AsyncCallbackParallelChangeTest,
                         ::testing::Values(ListChange{"LastRemovesItself", 2, false},
                                           ListChange{"LastAdds", 2, true},
                                           ListChange{"MiddleRemovesItself", 1, false},
                                           ListChange{"FirstAdds", 0, true}),
                         [](const ::testing::TestParamInfo<ListChange>& info) { return std::string(info.param.name); });

} // namespace
