// The status base: merging a second application, the turn-start tick (newest
// first, removal at 0), the hooks a status leaves when destroyed, and the
// HUD row of status icons.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/StatusEffectView.h"
#include "game/battle/avatar/StymiedStatus.h"
#include "game/battle/avatar/ToxinStatus.h"
#include "game/core/ResourceView.h"
#include "kelmo/pools/PrefabPool.h"
#include "StatusFixture.h"

namespace StatusTests {
namespace {

// A status that notes its ticks in a shared trace.
class TracingStatus : public DM::DazedStatus {
public:
    std::string label;
    // Shared by all statuses of a test, so the entries show their relative order. It must be set
    // before the first turn start, since the tick uses it unchecked.
    std::shared_ptr<std::vector<std::string>> trace;
    // Notes the value before the base class ticks, so a status at 2 writes 2 although it ends the
    // turn at 1.
    Task<> OnPlayerTurnStart() override {
        trace->push_back(label + " " + std::to_string(value()->amount()));
        return DM::DazedStatus::OnPlayerTurnStart();
    }
};
// A separate type without code of its own, so the avatar can hold it beside a TracingStatus
// instead of merging the two.
class OtherTracingStatus : public TracingStatus {};

// A value view that only keeps its resource.
class ValueViewDouble : public DM::ResourceView {
public:
    // Keeps the pointer itself, so a test can check that the view was given the status's own
    // value.
    void SetResource(std::shared_ptr<DM::Resource> value) override { resource(std::move(value)); }
    void ClearResource() override { resource(nullptr); }
};

struct MergeCase {
    const char* name;
    DuplicateBehavior merge;
    int32_t first;
    int32_t second;
    int32_t expected;
};

class MergeTest : public StatusTest, public ::testing::WithParamInterface<MergeCase> {};

// Applies the same prefab twice and expects the second call to hand back the first instance with a
// merged value. Afterwards the status's own OnDuplicateAdded is called directly with the same
// amount.
TEST_P(MergeTest, ASecondApplicationMergesIntoTheFirstInstance) {
    const MergeCase& c = GetParam();
    Ref<DM::DazedStatus> prefab = Prefab<DM::DazedStatus>("Dazed", c.merge);
    Ref<DM::DazedStatus> first = Add(prefab, c.first);
    Ref<DM::DazedStatus> second = Add(prefab, c.second);
    EXPECT_EQ(second, first) << "never a second instance";
    EXPECT_EQ(avatar->statusEffects.Count(), 1);
    EXPECT_EQ(first->value()->amount(), c.expected);
    // The status's own merge rule agrees with the avatar's.
    first->OnDuplicateAdded(c.second);
    // Only Add grows again: 3 + 2 = 5 becomes 7. Under KeepHigher the second amount can no longer
    // exceed the value, and the unlisted behavior keeps its 3.
    const int32_t again = c.merge == DuplicateBehavior::Add ? c.expected + c.second : c.expected;
    EXPECT_EQ(first->value()->amount(), again);
}

// The cast of 7 stands for a behavior that is not handled: the first amount stays even though 9 is
// higher. The names become test name suffixes, so they may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Rules, MergeTest,
                         ::testing::Values(MergeCase{"KeepHigherLower", DuplicateBehavior::KeepHigher, 3, 2, 3},
                                           MergeCase{"KeepHigherHigher", DuplicateBehavior::KeepHigher, 3, 5, 5},
                                           MergeCase{"AddAdds", DuplicateBehavior::Add, 3, 2, 5},
                                           MergeCase{"OtherKeeps", static_cast<DuplicateBehavior>(7), 3, 9, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TickCase {
    const char* name;
    int32_t amount;
    // Not always equal to the amount, because a status at 0 still needs one tick before it is
    // removed.
    int32_t ticksToRemove;
};

class TickTest : public StatusTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, EachTurnStartLosesOneAndTheStatusGoesAtZero) {
    const TickCase& c = GetParam();
    Ref<DM::DazedStatus> status = Add(Prefab<DM::DazedStatus>("Dazed"), c.amount);
    // An amount of 3 reads 2, 1, 0 and the status leaves the list on the third tick. An amount of
    // 0 would reach -1, and the max expects it to stay at 0.
    for (int32_t tick = 1; tick <= c.ticksToRemove; ++tick) {
        TurnStart();
        const bool gone = tick == c.ticksToRemove;
        EXPECT_EQ(avatar->statusEffects.Contains(status), !gone) << c.name << " after tick " << tick;
        // Still readable on the tick that removes the status, because its object is destroyed only
        // in the Step after the loop.
        EXPECT_EQ(status->value()->amount(), std::max(0, c.amount - tick)) << "never below 0";
    }
    Step();
    EXPECT_FALSE(status) << "its object is destroyed";
    int32_t hooked = 0;
    // Removed handlers can leave blank slots in the list, so only live ones are counted.
    for (const auto& slot : fight->onPlayerTurnStart->callbacks) hooked += slot.isRemoved() ? 0 : 1;
    EXPECT_EQ(hooked, 0) << "its tick is unhooked";
}

INSTANTIATE_TEST_SUITE_P(Amounts, TickTest,
                         ::testing::Values(TickCase{"Zero", 0, 1}, TickCase{"One", 1, 1}, TickCase{"Three", 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, TheNewestStatusTicksFirst) {
    auto trace = std::make_shared<std::vector<std::string>>();
    Ref<TracingStatus> older = Add(Prefab<TracingStatus>("Older"), 2).As<TracingStatus>();
    Ref<OtherTracingStatus> newer = Add(Prefab<OtherTracingStatus>("Newer"), 1).As<OtherTracingStatus>();
    // Label and trace are set on the instances the avatar holds, and before the turn start that
    // reads them.
    older->label = "older";
    older->trace = trace;
    newer->label = "newer";
    newer->trace = trace;
    // The newer status is at 1 and is removed during this very turn start; the older one must
    // still get its tick.
    TurnStart();
    EXPECT_EQ(*trace, (std::vector<std::string>{"newer 1", "older 2"}));
}

// The arguments are requested again after the tick and must follow the value from 4 to 3.
TEST_F(StatusTest, TheTooltipArgumentIsTheCurrentValue) {
    Ref<DM::StymiedStatus> status = Add(Prefab<DM::StymiedStatus>("Stymied"), 4);
    EXPECT_EQ(status->GetTooltipVariables()->value, 4);
    TurnStart();
    EXPECT_EQ(status->GetTooltipVariables()->value, 3);
}

// The HUD row: a pool of views, each a value text and an icon.
class StatusRowTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        std::shared_ptr<GameObject> viewAsset =
            GameObject::NewAsset<Engine::Image, ValueViewDouble, DM::StatusEffectView>("StatusView");
        // The fixture's list keeps the asset alive after SetUp returns, since the local pointer
        // ends there and the pool needs the prefab later.
        prefabs.push_back(viewAsset);
        Ref<DM::StatusEffectView> view = viewAsset->GetComponent<DM::StatusEffectView>();
        view->iconImage = viewAsset->GetComponent<Engine::Image>();
        view->valueView = viewAsset->GetComponent<ValueViewDouble>();
        Ref<GameObject> poolObject = GameObject::New<Kelmo::PrefabPool>("Pool");
        pool = poolObject->GetComponent<Kelmo::PrefabPool>();
        pool->prefab = view;
        // The prefab is an asset and not an object in the scene, so the pool is told so.
        pool->prefabInScene = false;
        row = GameObject::New<DM::StatusEffectListView>("Row")->GetComponent<DM::StatusEffectListView>();
        row->viewPool = pool;
    }
    Ref<Kelmo::PrefabPool> pool;
    Ref<DM::StatusEffectListView> row;
};

TEST_F(StatusRowTest, OneIconPerStatusAddedAfterTheAvatarWasSet) {
    // Add makes the second application change the value, 2 + 3 = 5, which the tooltip below has to
    // show.
    Ref<DM::DazedStatus> dazedPrefab = Prefab<DM::DazedStatus>("Dazed", DuplicateBehavior::Add);
    dazedPrefab->displayName = "Dazed";
    dazedPrefab->description = "No bounce preview for {0} turns.";
    Ref<DM::StymiedStatus> early = Add(Prefab<DM::StymiedStatus>("Stymied"), 1);
    // The row follows additions and removals from here on and does not look at what the avatar
    // already has.
    row->SetAvatar(avatar);
    EXPECT_EQ(row->views.Count(), 0) << "statuses already present are not shown";

    Ref<DM::DazedStatus> dazed = Add(dazedPrefab, 2);
    Add(dazedPrefab, 3);
    ASSERT_EQ(row->views.Count(), 1) << "a merge adds no second icon";
    Ref<DM::StatusEffectView> view = row->views[0];
    EXPECT_EQ(view->statusEffect(), Ref<StatusEffect>(dazed));
    // View and status share one resource, so a later merge or tick reaches the icon without a new
    // view.
    EXPECT_EQ(view->valueView->resource(), dazed->value());
    EXPECT_EQ(view->GetTooltipTitleString(), Engine::String("Dazed"));
    // The placeholder is filled when the text is requested: the icon was made at 2, the text says
    // 5.
    EXPECT_EQ(view->GetTooltipDescriptionString(), Engine::String("No bounce preview for 5 turns."));

    // This status was added before the row knew the avatar, so there is no view to find and the
    // row must leave the others alone.
    avatar->RemoveStatusEffect(early);
    EXPECT_EQ(row->views.Count(), 1) << "a status without an icon removes nothing";
    avatar->RemoveStatusEffect(dazed);
    EXPECT_EQ(row->views.Count(), 0);
    EXPECT_EQ(pool->active.Count(), 0) << "the view went back to the pool";
}

} // namespace
} // namespace StatusTests
