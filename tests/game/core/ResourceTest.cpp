/*
 * Exercises a bounded number that announces its changes through awaitable events. The fixture
 * records every event as a text line, and parameter tables compare whole traces for gains, losses,
 * direct sets and changes of the maximum. Separate tests hold an event open with a gate or make a
 * handler throw, to show which steps are awaited and which are detached. Handlers run from newest
 * to oldest, so one added by a test acts before the recording handler and can delay or suppress
 * its line.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Debug.h"
#include "game/core/Resource.h"
#include "game/core/ResourceChangeRecord.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include "event_probes.h"

using DM::Resource;
using DM::ResourceChangeRecord;
using DM::ResourceMaxBehaviour;
using Engine::Task;
using GameCoreTests::Boom;

namespace {

using Record = std::shared_ptr<ResourceChangeRecord>;
using ChangeEvent = Resource::ChangeEvent;
using Trace = std::vector<std::string>;

// The numbers are read when the handler runs, so a record altered between two events would show up
// in the later line.
std::string Line(const char* name, const Record& r) {
    return std::string(name) + " " + std::to_string(r->previousAmount) + " " + std::to_string(r->resultAmount) + " " +
           std::to_string(r->changeAmount);
}

// Records every event of the resources it watches, in raise order:
// "onGain 8 10 5" (previous, result, change), "onMaxChange 10 6".
class ResourceTest : public Testing::EngineTest {
protected:
    // The starting amount is taken as given, even above the maximum; several cases rely on this to
    // begin at 12 of 10.
    std::shared_ptr<Resource> Make(int start, int max, bool canGoPastMax) {
        auto resource = std::make_shared<Resource>(start, max, canGoPastMax);
        // These recorders are attached first and are therefore the oldest handlers. Anything a
        // test adds later runs before them, so a missing line can mean that the event was raised
        // but stopped early.
        Watch(*resource, "onGainFromZero", resource->onGainFromZero);
        Watch(*resource, "onGain", resource->onGain);
        Watch(*resource, "onLose", resource->onLose);
        Watch(*resource, "onChange", resource->onChange);
        Watch(*resource, "onBecomeMax", resource->onBecomeMax);
        Watch(*resource, "onBecomeZero", resource->onBecomeZero);
        Watch(*resource, "onPushMax", resource->onPushMax);
        Watch(*resource, "onPushZero", resource->onPushZero);
        // This event carries two integers, the old and new maximum, instead of a record, so it
        // cannot go through the shared helper.
        resource->onMaxChange->Add(Resource::MaxChangeEvent::SyncHandler::Bind(this, [this](int32_t from, int32_t to) {
            trace.push_back("onMaxChange " + std::to_string(from) + " " + std::to_string(to));
        }));
        return resource;
    }

    void Watch(Resource&, const char* name, const std::shared_ptr<ChangeEvent>& event) {
        // Only the pointer to the name is captured, so callers must pass text that outlives the
        // resource, such as a literal.
        event->Add(ChangeEvent::SyncHandler::Bind(this, [this, name](Record r) { trace.push_back(Line(name, r)); }));
    }

    // An async handler (added newest, so it runs first) that holds until released.
    void Hold(const std::shared_ptr<ChangeEvent>& event, Engine::TaskCompletionSource<> gate) {
        // The handler keeps its own copy of the gate, and completing the test's copy releases it,
        // because both stand for one task.
        event->Add(ChangeEvent::AsyncHandler::Bind(&gate, [gate](Record) { return gate.task(); }));
    }

    Trace trace;
};

// --- Gain, Lose and LoseAll ---

struct StepCase {
    const char* name;
    int start, max;
    bool canGoPastMax;
    bool gain;  // else Lose
    int n;
    // Compared with the operation's result, which tells whether the amount moved, not whether an
    // event was raised: a push on a full resource raises one and still gives false.
    bool changed;
    int amount;
    Trace events;
};

class ResourceStepTest : public ResourceTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ResourceStepTest, RaisesItsEventsInOrderWithOneRecord) {
    const StepCase& c = GetParam();
    auto resource = Make(c.start, c.max, c.canGoPastMax);
    Task<bool> step = c.gain ? resource->Gain(c.n) : resource->Lose(c.n);
    // With synchronous handlers only, the whole operation finishes inside the call. Checking this
    // first matters because the next line reads the result.
    ASSERT_TRUE(step.IsCompletedSuccessfully());
    EXPECT_EQ(step.Result(), c.changed);
    EXPECT_EQ(resource->amount(), c.amount);
    EXPECT_EQ(trace, c.events);
}

// The third number is the requested change, not the applied one. Gaining 5 at 8 of 10 aims at 13,
// is cut to 10 and reports "8 10 5"; onBecomeMax applies because the result equals the maximum,
// onPushMax because 13 exceeds it. Gaining exactly 2 reaches 10 without a push. Clamping to the
// maximum belongs to gains alone: from 12 of 10, losing 1 gives 11, while gaining 1 drops the
// amount to 10 and still counts as a gain.
INSTANTIATE_TEST_SUITE_P(
    Steps, ResourceStepTest,
    ::testing::Values(
        StepCase{"GainOnAFullResourceOnlyPushes", 10, 10, false, true, 3, false, 10, {"onPushMax 10 10 3"}},
        StepCase{"GainUpToTheMaximumIsCut", 8, 10, false, true, 5, true, 10,
                 {"onGain 8 10 5", "onChange 8 10 5", "onBecomeMax 8 10 5", "onPushMax 8 10 5"}},
        StepCase{"GainExactlyToTheMaximum", 8, 10, false, true, 2, true, 10,
                 {"onGain 8 10 2", "onChange 8 10 2", "onBecomeMax 8 10 2"}},
        StepCase{"GainFromZeroComesFirst", 0, -1, false, true, 3, true, 3,
                 {"onGainFromZero 0 3 3", "onGain 0 3 3", "onChange 0 3 3"}},
        StepCase{"GainPastTheMaximumWhenAllowed", 8, 10, true, true, 5, true, 13,
                 {"onGain 8 13 5", "onChange 8 13 5", "onPushMax 8 13 5"}},
        StepCase{"GainOfZero", 5, 10, false, true, 0, false, 5, {}},
        StepCase{"LoseOfZero", 5, 10, false, false, 0, false, 5, {}},
        StepCase{"GainOfZeroAboveTheMaximumPushes", 12, 10, false, true, 0, false, 12, {"onPushMax 12 12 0"}},
        StepCase{"LoseBelowZeroIsFloored", 3, 10, false, false, 5, true, 0,
                 {"onLose 3 0 -5", "onChange 3 0 -5", "onBecomeZero 3 0 -5", "onPushZero 3 0 -5"}},
        StepCase{"LoseExactlyToZero", 3, -1, false, false, 3, true, 0,
                 {"onLose 3 0 -3", "onChange 3 0 -3", "onBecomeZero 3 0 -3"}},
        StepCase{"LoseOnEmptyOnlyPushes", 0, 10, false, false, 2, false, 0, {"onPushZero 0 0 -2"}},
        StepCase{"LoseAboveTheMaximumIsNotClamped", 12, 10, false, false, 1, true, 11,
                 {"onLose 12 11 -1", "onChange 12 11 -1"}},
        StepCase{"GainAboveTheMaximumIsCutToIt", 12, 10, false, true, 1, true, 10,
                 {"onGain 12 10 1", "onChange 12 10 1", "onBecomeMax 12 10 1", "onPushMax 12 10 1"}},
        StepCase{"NegativeGainMovesDownAsAGain", 5, -1, false, true, -3, true, 2, {"onGain 5 2 -3", "onChange 5 2 -3"}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceTest, LoseAllLosesTheWholeAmount) {
    auto empty = Make(0, 10, false);
    // Losing everything from zero is a loss of 0, which does not go below the floor, so not even
    // onPushZero is raised.
    Task<bool> none = empty->LoseAll();
    EXPECT_FALSE(none.Result());
    EXPECT_TRUE(trace.empty());

    auto some = Make(4, 10, false);
    // The loss equals the amount, 4 - 4 = 0, so zero is reached without being pushed past.
    Task<bool> all = some->LoseAll();
    EXPECT_TRUE(all.Result());
    EXPECT_EQ(trace, (Trace{"onLose 4 0 -4", "onChange 4 0 -4", "onBecomeZero 4 0 -4"}));
}

TEST_F(ResourceTest, AmountIsWrittenBeforeTheFirstAwaitAndLaterOperationsStartFromIt) {
    auto resource = Make(8, 10, false);
    Engine::TaskCompletionSource<> gate;
    // The gate stops the gain at its first event, leaving its onChange and onPushMax still to
    // come.
    Hold(resource->onGain, gate);

    resource->canGoPastMax(true);  // for this one call only
    Task<bool> gain = resource->Gain(5);
    resource->canGoPastMax(false);
    EXPECT_FALSE(gain.IsCompleted());
    EXPECT_EQ(resource->amount(), 13) << "the clamp and the write happen inside the call";

    // Nothing holds onLose or onChange, so this loss finishes while the earlier gain is still
    // waiting. Its lines therefore come first in the trace although it was called second.
    Task<bool> lose = resource->Lose(1);  // not serialised: reads 13 at once
    EXPECT_TRUE(lose.Result());
    EXPECT_EQ(resource->amount(), 12);

    // The rest of the gain runs inside this call. Its record still says 8 to 13, although the
    // amount has since become 12.
    gate.SetResult();
    EXPECT_TRUE(gain.Result());
    EXPECT_EQ(trace, (Trace{"onLose 13 12 -1", "onChange 13 12 -1", "onGain 8 13 5", "onChange 8 13 5",
                            "onPushMax 8 13 5"}))
        << "onPushMax reads the maximum at its turn; onBecomeMax never applied (13 != 10)";
}

TEST_F(ResourceTest, EachConditionIsTestedWhenItsTurnComes) {
    auto resource = Make(8, 10, false);
    int marker = 0;
    // Runs before the recorder of onGain, after the amount was already cut to 10 by the old
    // maximum. The later conditions then use 20: 10 is not equal to it, and 8 + 5 = 13 does not
    // exceed it.
    resource->onGain->Add(ChangeEvent::SyncHandler::Bind(&marker, [&](Record r) { r->resource->max(20); }));
    Task<bool> gain = resource->Gain(5);
    EXPECT_TRUE(gain.Result());
    EXPECT_EQ(resource->amount(), 10);
    EXPECT_EQ(trace, (Trace{"onGain 8 10 5", "onChange 8 10 5"}))
        << "with the maximum raised to 20 by onGain, neither onBecomeMax nor onPushMax applies";
}

TEST_F(ResourceTest, AHandlerFailureEndsTheOperationWithTheAmountKept) {
    auto resource = Make(8, 10, false);
    int marker = 0;
    // Being the newest onChange handler, it throws before the recorder of that event runs, so the
    // trace ends with onGain.
    resource->onChange->Add(ChangeEvent::SyncHandler::Bind(&marker, [](Record) { throw Boom("change"); }));
    Task<bool> gain;
    // The failure travels in the returned task and surfaces when its result is read, so a caller
    // that drops the task would miss it.
    ASSERT_NO_THROW(gain = resource->Gain(5));
    ASSERT_TRUE(gain.IsFaulted());
    EXPECT_THROW(gain.Result(), Boom);
    EXPECT_EQ(resource->amount(), 10);
    EXPECT_EQ(trace, (Trace{"onGain 8 10 5"})) << "the failing handler was newest; nothing after it ran";

    trace.clear();
    // The throwing onChange handler is still attached here. Lowering the amount from 10 to 6
    // triggers it again, this time on the detached path.
    Task<> setMax = resource->SetMax(6, ResourceMaxBehaviour::Clamp);
    // SetAmount's onChange is detached, so its failure does not stop SetMax.
    EXPECT_TRUE(setMax.IsCompletedSuccessfully());
    EXPECT_EQ(resource->max(), 6);

    int other = 0;
    resource->onLose->Add(ChangeEvent::SyncHandler::Bind(&other, [](Record) { throw Boom("lose"); }));
    // onLose is awaited, unlike onChange, so its failure reaches this task. Both the maximum and
    // the amount were written before the events and are not rolled back.
    Task<> lowered = resource->SetMax(3, ResourceMaxBehaviour::Clamp);
    EXPECT_TRUE(lowered.IsFaulted());
    EXPECT_EQ(resource->max(), 3) << "the new maximum stays";
    EXPECT_EQ(resource->amount(), 3);
}

// --- SetAmount ---

struct SetCase {
    const char* name;
    int start, max;
    bool canGoPastMax;
    // The requested value; the field after it is what remains once the limits have been applied.
    int value;
    int amount;
    Trace events;
};

class ResourceSetAmountTest : public ResourceTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(ResourceSetAmountTest, RaisesChangeThenTheEventsThatApply) {
    const SetCase& c = GetParam();
    auto resource = Make(c.start, c.max, c.canGoPastMax);
    // The events start with onChange here, before onLose or onGain, the reverse of the order used
    // by gains and losses.
    Task<> set = resource->SetAmount(c.value);
    ASSERT_TRUE(set.IsCompletedSuccessfully());
    EXPECT_EQ(resource->amount(), c.amount);
    EXPECT_EQ(trace, c.events);
}

// The request is compared with the current amount before clamping. Asking for 15 at 10 of 10 is
// thus a change, cut back to 10, and raises onChange with 0 and onBecomeMax but neither onGain nor
// onLose. The record holds the applied change: 5 to 15 becomes 5 to 10 with change 5, and since 5
// + 5 does not exceed 10 there is no onPushMax, unlike a gain. When passing the maximum is
// allowed, 5 + 10 = 15 does push.
INSTANTIATE_TEST_SUITE_P(
    Values, ResourceSetAmountTest,
    ::testing::Values(SetCase{"SameValueRaisesNothing", 7, 10, false, 7, 7, {}},
                      SetCase{"Down", 7, 10, false, 4, 4, {"onChange 7 4 -3", "onLose 7 4 -3"}},
                      SetCase{"AboveAFullMaximumClampsBack", 10, 10, false, 15, 10,
                              {"onChange 10 10 0", "onBecomeMax 10 10 0"}},
                      SetCase{"BelowAnEmptyFloorClampsBack", 0, 10, false, -3, 0,
                              {"onChange 0 0 0", "onBecomeZero 0 0 0"}},
                      SetCase{"UpIsCutToTheMaximum", 5, 10, false, 15, 10,
                              {"onChange 5 10 5", "onGain 5 10 5", "onBecomeMax 5 10 5"}},
                      SetCase{"UpPastTheMaximumWhenAllowed", 5, 10, true, 15, 15,
                              {"onChange 5 15 10", "onGain 5 15 10", "onPushMax 5 15 10"}},
                      SetCase{"ToZero", 4, 10, false, 0, 0, {"onChange 4 0 -4", "onLose 4 0 -4", "onBecomeZero 4 0 -4"}},
                      SetCase{"FromZeroNeverGainsFromZero", 0, -1, false, 3, 3, {"onChange 0 3 3", "onGain 0 3 3"}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceTest, SetAmountStartsOnChangeWithoutAwaitingIt) {
    auto resource = Make(7, 10, false);
    Engine::TaskCompletionSource<> gate;
    // The gate sits in front of the recorder, so onChange starts but cannot leave its line until
    // released.
    Hold(resource->onChange, gate);
    Task<> set = resource->SetAmount(4);
    EXPECT_TRUE(set.IsCompletedSuccessfully()) << "the later events do not wait for onChange";
    EXPECT_EQ(trace, (Trace{"onLose 7 4 -3"})) << "onChange stopped at its newest, waiting handler";
    // Releasing the gate resumes the event with the older recorder, which is why its line lands
    // after onLose although the event started first.
    gate.SetResult();
    EXPECT_EQ(trace, (Trace{"onLose 7 4 -3", "onChange 7 4 -3"}));
}

TEST_F(ResourceTest, AFailedDetachedChangeIsLoggedAsAWarningAndTheLaterEventsStillFollow) {
    Testing::LogCapture log;
    auto resource = Make(7, 10, false);
    int marker = 0;
    resource->onChange->Add(ChangeEvent::SyncHandler::Bind(&marker, [](Record) { throw Boom("at once"); }));
    Task<> set = resource->SetAmount(4);
    EXPECT_TRUE(set.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"onLose 7 4 -3"}));
    // The detached failure appears in the log alone: the returned task succeeds, so a caller has
    // no other sign of it.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "at once"), 1);
    EXPECT_EQ(log.ErrorCount(), 0);

    // A failure after a wait is logged when it happens; stopping play is not a failure.
    Engine::TaskCompletionSource<> later;
    // This newer handler waits ahead of the throwing one, so no second warning appears until its
    // gate fails. The failure then ends the event, and the older handler is not reached.
    Hold(resource->onChange, later);
    Task<> again = resource->SetAmount(5);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    later.SetException(Boom("after a wait"));
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "after a wait"), 1);

    resource->onChange = resource->onChange - ChangeEvent::SyncHandler::Bind(&marker, [](Record) {});
    Engine::TaskCompletionSource<> halted;
    // Added newest, it runs ahead of the handler whose gate has already failed. The halt ends the
    // event there, so the old failure cannot add a warning of its own.
    Hold(resource->onChange, halted);
    Task<> third = resource->SetAmount(6);
    halted.SetException(Engine::PlayHaltedException());
    // The two warnings are the immediate failure from setting 4 and the delayed one from setting
    // 5; the halted run adds none.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// --- the maximum ---

struct MaxCase {
    const char* name;
    int start, max;
    bool canGoPastMax;
    // A callable rather than a behaviour value, because the rows go through four different
    // methods: SetMax, GainMax, LoseMax and FillToMax.
    std::function<Task<>(Resource&)> call;
    int amount, newMax;
    Trace events;
};

class ResourceMaxTest : public ResourceTest, public ::testing::WithParamInterface<MaxCase> {};

TEST_P(ResourceMaxTest, AdjustsTheAmountThenRaisesTheMaximumChange) {
    const MaxCase& c = GetParam();
    auto resource = Make(c.start, c.max, c.canGoPastMax);
    Task<> call = c.call(*resource);
    ASSERT_TRUE(call.IsCompletedSuccessfully());
    EXPECT_EQ(resource->amount(), c.amount);
    EXPECT_EQ(resource->max(), c.newMax);
    EXPECT_EQ(trace, c.events);
}

using B = ResourceMaxBehaviour;

// Event order shows the route taken. A clamp sets the amount, so onChange leads; GainDifference on
// a rise gains 12 - 10 = 2, so onGain leads and 7 becomes 9. onMaxChange comes last and is left
// out when the maximum stays the same. LoseMax by 15 from 10 stops at 0 rather than reaching -5,
// because a negative maximum means none; an amount of 0 then equals both limits and raises both
// onBecomeMax and onBecomeZero. Without a maximum, GainMax, LoseMax and FillToMax do nothing.
INSTANTIATE_TEST_SUITE_P(
    Maximum, ResourceMaxTest,
    ::testing::Values(
        MaxCase{"ClampLowersTheAmount", 8, 10, false, [](Resource& r) { return r.SetMax(6, B::Clamp); }, 6, 6,
                {"onChange 8 6 -2", "onLose 8 6 -2", "onBecomeMax 8 6 -2", "onMaxChange 10 6"}},
        MaxCase{"ClampKeepsAnAmountAllowedPastIt", 8, 10, true, [](Resource& r) { return r.SetMax(6, B::Clamp); }, 8, 6,
                {"onMaxChange 10 6"}},
        MaxCase{"GainDifferenceGainsTheRise", 7, 10, false, [](Resource& r) { return r.SetMax(12, B::GainDifference); },
                9, 12, {"onGain 7 9 2", "onChange 7 9 2", "onMaxChange 10 12"}},
        MaxCase{"GainDifferenceOnAFallClamps", 8, 10, false,
                [](Resource& r) { return r.SetMax(6, B::GainDifference); }, 6, 6,
                {"onChange 8 6 -2", "onLose 8 6 -2", "onBecomeMax 8 6 -2", "onMaxChange 10 6"}},
        MaxCase{"SetToMaxWithTheSameMaximum", 4, 10, false, [](Resource& r) { return r.SetMax(10, B::SetToMax); }, 10,
                10, {"onChange 4 10 6", "onGain 4 10 6", "onBecomeMax 4 10 6"}},
        MaxCase{"UnknownBehaviourOnlySetsTheMaximum", 8, 10, false,
                [](Resource& r) { return r.SetMax(6, static_cast<B>(7)); }, 8, 6, {"onMaxChange 10 6"}},
        MaxCase{"GainMax", 8, 10, false, [](Resource& r) { return r.GainMax(5, B::Clamp); }, 8, 15,
                {"onMaxChange 10 15"}},
        MaxCase{"LoseMaxNeverRemovesTheMaximum", 8, 10, false, [](Resource& r) { return r.LoseMax(15, B::Clamp); }, 0,
                0, {"onChange 8 0 -8", "onLose 8 0 -8", "onBecomeMax 8 0 -8", "onBecomeZero 8 0 -8", "onMaxChange 10 0"}},
        MaxCase{"RemovingTheMaximumLeavesTheAmount", 8, 10, false, [](Resource& r) { return r.SetMax(-1, B::Clamp); },
                8, -1, {"onMaxChange 10 -1"}},
        MaxCase{"RemovingTheMaximumWithSetToMaxLeavesTheAmount", 8, 10, false,
                [](Resource& r) { return r.SetMax(-1, B::SetToMax); }, 8, -1, {"onMaxChange 10 -1"}},
        MaxCase{"GainDifferenceNeedsAnOldMaximum", 3, -1, false,
                [](Resource& r) { return r.SetMax(10, B::GainDifference); }, 3, 10, {"onMaxChange -1 10"}},
        MaxCase{"GainMaxWithoutAMaximumDoesNothing", 3, -1, false, [](Resource& r) { return r.GainMax(5, B::Clamp); },
                3, -1, {}},
        MaxCase{"LoseMaxWithoutAMaximumDoesNothing", 3, -1, false, [](Resource& r) { return r.LoseMax(5, B::Clamp); },
                3, -1, {}},
        MaxCase{"FillToMax", 4, 10, false, [](Resource& r) { return r.FillToMax(); }, 10, 10,
                {"onChange 4 10 6", "onGain 4 10 6", "onBecomeMax 4 10 6"}},
        MaxCase{"FillToMaxAboveAnAllowedMaximumDoesNothing", 12, 10, true, [](Resource& r) { return r.FillToMax(); },
                12, 10, {}},
        MaxCase{"FillToMaxWithoutAMaximumDoesNothing", 4, -1, false, [](Resource& r) { return r.FillToMax(); }, 4, -1,
                {}}),
    [](const ::testing::TestParamInfo<MaxCase>& info) { return std::string(info.param.name); });

TEST_F(ResourceTest, TheNewMaximumIsSetBeforeTheAmountEvents) {
    auto resource = Make(8, 10, false);
    int marker = 0;
    std::vector<int> seen;
    // Handlers of the amount events can rely on the new limit: although onMaxChange is raised
    // last, reading the maximum here already gives 6 instead of 10.
    resource->onLose->Add(
        ChangeEvent::SyncHandler::Bind(&marker, [&](Record r) { seen.push_back(r->resource->max()); }));
    Task<> set = resource->SetMax(6, ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(seen, (std::vector<int>{6}));
}

// --- values ---

TEST_F(ResourceTest, DerivedValuesAndText) {
    auto none = std::make_shared<Resource>(7, -1, false);
    EXPECT_FALSE(none->hasMax());
    EXPECT_FALSE(none->isAtMax());
    EXPECT_FLOAT_EQ(none->percent(), -7.0f) << "no guard: amount / -1";
    EXPECT_EQ(none->ToString(), "7");
    EXPECT_EQ(static_cast<int32_t>(*none), 7);
    EXPECT_EQ(none->startAmount(), 7);
    EXPECT_FALSE(none->canGoNegative());

    auto bounded = std::make_shared<Resource>(5, 10, false);
    EXPECT_TRUE(bounded->hasMax());
    EXPECT_FLOAT_EQ(bounded->percent(), 0.5f);
    EXPECT_EQ(bounded->ToString(), "5/10");
    // Affording means the amount covers the cost, so a cost equal to the whole amount passes.
    EXPECT_TRUE(bounded->CanAfford(5));
    EXPECT_FALSE(bounded->CanAfford(6));
    EXPECT_FALSE(bounded->isEmpty());
    Task<> fill = bounded->FillToMax();
    EXPECT_TRUE(bounded->isAtMax());

    auto zeroMax = std::make_shared<Resource>(3, 0, true);
    // The division is done in floating point, so a maximum of 0 does not throw: 3 / 0 gives
    // infinity and 0 / 0 gives a value that is not a number. Code that displays the percentage has
    // to allow for both.
    EXPECT_TRUE(std::isinf(zeroMax->percent()));
    auto emptyZeroMax = std::make_shared<Resource>(0, 0, false);
    EXPECT_TRUE(std::isnan(emptyZeroMax->percent()));
    EXPECT_TRUE(emptyZeroMax->isEmpty());
}

TEST_F(ResourceTest, NegativesWhenAllowed) {
    auto resource = Make(2, -1, false);
    // Negatives are off by default, so this must come before the loss. Then 2 - 5 = -3 stands as
    // it is, and neither zero event applies: the result is not 0 and there is no floor to push
    // against.
    resource->canGoNegative(true);
    Task<bool> lose = resource->Lose(5);
    EXPECT_TRUE(lose.Result());
    EXPECT_EQ(resource->amount(), -3);
    EXPECT_EQ(trace, (Trace{"onLose 2 -3 -5", "onChange 2 -3 -5"}));
}

TEST_F(ResourceTest, ARecordReadsTheResourceSettingsWhenAsked) {
    auto resource = std::make_shared<Resource>(0, 10, false);
    // The result is taken from the resource, which holds 0, not computed from the two arguments.
    // The push test does use them: 4 - 6 = -2 lies below the floor.
    ResourceChangeRecord record(resource, 4, -6);
    EXPECT_EQ(record.resultAmount, 0);
    EXPECT_TRUE(record.didPushZero());
    // The same record now answers differently, so its answers are not a snapshot and should be
    // read before settings change.
    resource->canGoNegative(true);
    EXPECT_FALSE(record.didPushZero());

    // Without a change argument the change is 0, even though the previous amount 9 differs from
    // the resource's 0.
    ResourceChangeRecord still(resource, 9);
    EXPECT_EQ(still.changeAmount, 0);
    still.resultAmount = 14;
    // The result of 14 is limited to the maximum first, so the change is 10 - 9 = 1 rather than 5.
    EXPECT_EQ(still.CalculateChangeAmount(), 1) << "a rise past the maximum is cut";
    EXPECT_TRUE(still.didBecomeMax());

    // The limits live in the resource, so a record that has lost it can no longer evaluate its
    // conditions.
    still.resource = nullptr;
    EXPECT_THROW(static_cast<void>(still.didBecomeMax()), Engine::NullReferenceException);
}

} // namespace
