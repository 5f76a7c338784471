// The studio counter: clamping, the order of its callbacks for every
// operation, and the maximum's modes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kelmo/ui/Resource.h"

namespace {

using Kelmo::Resource;
using Kelmo::ResourceChangeRecord;
using Kelmo::ResourceMaxBehaviour;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes the name of every callback a resource raises, in order.
class ResourceCallbacks : public ::testing::Test {
protected:
    // The callbacks are attached after construction, so the log covers operations on the resource
    // and not its set-up. The handlers capture this fixture, so the resource must not raise
    // anything once the fixture is gone. A max of -1 gives a counter without a maximum.
    std::shared_ptr<Resource> Make(int32_t start, int32_t max, bool pastMax = false, bool negative = false) {
        auto r = std::make_shared<Resource>(start, max, pastMax, negative);
        Watch(r->onGainFromZero, "gainFromZero");
        Watch(r->onGain, "gain");
        Watch(r->onLose, "lose");
        Watch(r->onChange, "change");
        Watch(r->onBecomeMax, "becomeMax");
        Watch(r->onBecomeZero, "becomeZero");
        Watch(r->onPushMax, "pushMax");
        Watch(r->onPushZero, "pushZero");
        // This event carries two integers instead of a record, so it is logged with both values,
        // old first: "maxChange 10>6". It leaves `last` untouched.
        r->onMaxChange += Engine::Delegate<void(int32_t, int32_t)>::Bind(this, [this](int32_t a, int32_t b) {
            log.push_back("maxChange " + std::to_string(a) + ">" + std::to_string(b));
        });
        return r;
    }
    // The name is captured by value because the handler runs long after this call has returned.
    // Each handler also overwrites `last`, so after an operation it holds the record of the last
    // callback that passed one.
    void Watch(Engine::Action<Resource::Record>& event, std::string name) {
        event += Engine::Delegate<void(Resource::Record)>::Bind(&event, [this, name](Resource::Record record) {
            log.push_back(name);
            last = record;
        });
    }
    // Empties the log as it copies it, so a check sees just the callbacks since the previous Take.
    // Skipping a Take carries the earlier names into the next comparison.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    std::vector<std::string> log;
    Resource::Record last;
};

TEST_F(ResourceCallbacks, AGainPastTheMaximumFillsItThenOnlyPushes) {
    auto r = Make(8, 10);
    // 8 + 5 = 13 is cut to 10. The amount still moved, so Gain returns true, and the 3 that did
    // not fit raise pushMax at the end.
    EXPECT_TRUE(r->Gain(5));
    EXPECT_EQ(r->amount(), 10);
    EXPECT_THAT(Take(), ElementsAre("gain", "change", "becomeMax", "pushMax"));
    EXPECT_EQ(last->changeAmount, 5) << "the change keeps what was asked";
    EXPECT_EQ(last->resultAmount, 10);
    // At 10 of 10 nothing can move: the result is false and the change callbacks stay silent, but
    // the push is still reported.
    EXPECT_FALSE(r->Gain(5));
    EXPECT_THAT(Take(), ElementsAre("pushMax"));
}

TEST_F(ResourceCallbacks, AGainFromZeroIsReportedFirst) {
    // Starting at 0 adds gainFromZero ahead of the ordinary gain. With no maximum, ToString prints
    // the bare amount instead of the "4/4" form.
    auto r = Make(0, -1);
    EXPECT_TRUE(r->Gain(3));
    EXPECT_THAT(Take(), ElementsAre("gainFromZero", "gain", "change"));
    EXPECT_FALSE(r->hasMax());
    EXPECT_EQ(r->ToString(), "3");
}

TEST_F(ResourceCallbacks, ALossBelowZeroEmptiesThenOnlyPushes) {
    auto r = Make(3, 10);
    // 3 - 4 = -1 is held at 0, so the amount moves by 3 and the missing 1 becomes a pushZero.
    EXPECT_TRUE(r->Lose(4));
    EXPECT_EQ(r->amount(), 0);
    EXPECT_THAT(Take(), ElementsAre("lose", "change", "becomeZero", "pushZero"));
    EXPECT_FALSE(r->Lose(1));
    EXPECT_THAT(Take(), ElementsAre("pushZero"));
}

TEST_F(ResourceCallbacks, ANegativeCounterGoesBelowZero) {
    auto r = Make(3, 10, false, true);
    // With negatives allowed, 3 - 5 = -2 is kept. The amount passes zero without resting on it, so
    // becomeZero is absent, yet pushZero is still raised.
    EXPECT_TRUE(r->Lose(5));
    EXPECT_EQ(r->amount(), -2);
    EXPECT_THAT(Take(), ElementsAre("lose", "change", "pushZero"));
}

TEST_F(ResourceCallbacks, SetAmountReportsTheChangeFirst) {
    auto r = Make(10, 10);
    // SetAmount raises change before lose, the reverse of Lose, so a listener on both events must
    // not rely on one fixed order.
    r->SetAmount(7);
    EXPECT_EQ(r->amount(), 7);
    EXPECT_EQ(last->changeAmount, -3);
    EXPECT_THAT(Take(), ElementsAre("change", "lose"));
    r->SetAmount(7);
    EXPECT_THAT(Take(), IsEmpty()) << "a request equal to the amount stops early";
    r->SetAmount(10);
    Take();
    // The early exit compares the request, not the clamped value: 12 differs from 10, so the call
    // goes on and reports change and becomeMax although the amount ends where it began.
    r->SetAmount(12);  // clamped back to the full amount
    EXPECT_EQ(r->amount(), 10);
    EXPECT_THAT(Take(), ElementsAre("change", "becomeMax"));
}

TEST_F(ResourceCallbacks, SetMaxClampsThenReportsTheMaximum) {
    auto r = Make(8, 10);
    // Cutting 8 to 6 counts as a loss, and 6 of 6 counts as reaching the maximum. The maxChange
    // callback comes last, after those about the amount.
    r->SetMax(6, ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(r->amount(), 6);
    EXPECT_THAT(Take(), ElementsAre("change", "lose", "becomeMax", "maxChange 10>6"));
}

TEST_F(ResourceCallbacks, SetMaxModes) {
    auto r = Make(5, 10);
    // The maximum grows by 2, so the amount grows by 2 as well: 5 becomes 7.
    r->SetMax(12, ResourceMaxBehaviour::GainDifference);
    EXPECT_EQ(r->amount(), 7);
    EXPECT_THAT(Take(), ElementsAre("gain", "change", "maxChange 10>12"));
    r->SetMax(20, ResourceMaxBehaviour::SetToMax);
    EXPECT_EQ(r->amount(), 20);
    r->SetMax(30, ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(r->amount(), 20) << "a larger maximum leaves the amount";
    // 30 - 50 would be -20, but the maximum stops at 0 and does not slip into the negative range
    // that stands for no maximum. Clamping then takes the amount from 20 to 0.
    r->LoseMax(50, ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(r->max(), 0);
    EXPECT_EQ(r->amount(), 0);
    r->GainMax(4, ResourceMaxBehaviour::GainDifference);
    EXPECT_EQ(r->max(), 4);
    EXPECT_EQ(r->amount(), 4);
    EXPECT_EQ(r->ToString(), "4/4");
}

TEST_F(ResourceCallbacks, APastMaxCounterKeepsItsExcess) {
    auto r = Make(8, 10, true);
    // 13 stands past the maximum instead of on it, so pushMax is raised without becomeMax.
    EXPECT_TRUE(r->Gain(5));
    EXPECT_EQ(r->amount(), 13);
    EXPECT_THAT(Take(), ElementsAre("gain", "change", "pushMax"));
    // Even the Clamp mode leaves the excess here: 13 is not cut to 6.
    r->SetMax(6, ResourceMaxBehaviour::Clamp);
    EXPECT_EQ(r->amount(), 13);
    r->FillToMax();
    EXPECT_EQ(r->amount(), 13) << "already past the maximum";
}

TEST_F(ResourceCallbacks, FillToMaxWithoutAMaximumLeavesTheAmount) {
    auto r = Make(5, -1);
    // Without a maximum there is no target to fill to, so the call changes nothing and raises
    // nothing.
    r->FillToMax();
    EXPECT_EQ(r->amount(), 5);
    EXPECT_THAT(Take(), IsEmpty());
    auto bounded = Make(2, 9);
    bounded->FillToMax();
    EXPECT_EQ(bounded->amount(), 9);
    EXPECT_TRUE(bounded->isAtMax());
}

TEST(ResourceRecord, ReportsPushesAgainstThePresentMaximum) {
    auto r = std::make_shared<Resource>(4, 5, false, false);
    // The record works from the amount it is given and the resource's maximum: 4 + 3 = 7 is held
    // to 5, an actual change of 1. Building it does not alter the resource.
    ResourceChangeRecord up(r, 4, 3);
    EXPECT_EQ(up.resultAmount, 5);
    EXPECT_TRUE(up.didPushMax());
    EXPECT_TRUE(up.didBecomeMax());
    EXPECT_EQ(up.CalculateChangeAmount(), 1);
    // Starts from 1 although the resource stands at 4, so 1 - 2 = -1 is held to 0. The resource
    // still reads 4 below.
    ResourceChangeRecord down(r, 1, -2);
    EXPECT_TRUE(down.didPushZero());
    EXPECT_TRUE(down.didBecomeZero());
    EXPECT_EQ(static_cast<int32_t>(*r), 4);
    EXPECT_TRUE(r->CanAfford(4));
    EXPECT_FALSE(r->CanAfford(5));
    EXPECT_FLOAT_EQ(r->percent(), 0.8f);
}

} // namespace
