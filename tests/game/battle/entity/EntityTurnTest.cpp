/*
 * Checks what happens when one entity starts or ends a turn, how the set of enabled entities is
 * ordered, and how a walk gives the members of a team their turns one after another. The walk
 * tests put one handler on both turn events: it writes the entity's label to the trace, runs an
 * optional action, then completes or waits on a gate. A test therefore sets holding and actions
 * before it starts a walk, and reads the trace as the order of visits. The trace, the settings and
 * the Make and Watch helpers come from the fixture.
 */
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "support/battle/RedirectEntityDouble.h"

#include "EntityFixture.h"

namespace EntityTests {
namespace {

using Engine::TaskCompletionSource;

// Keeps the set's iteration order and does not sort, so comparing the result checks order as well
// as membership.
std::vector<std::string> EnabledNames() {
    std::vector<std::string> names;
    for (const Ref<Entity>& entity : Entity::enabledEntities()) names.push_back(entity->name().str());
    return names;
}

// --- one entity's turn ---

struct BlockCase {
    const char* name;
    bool removeBlock;
    int32_t blockSeen;
};

class EntityStartTurn : public EntityFixture, public ::testing::WithParamInterface<BlockCase> {};

// The handler samples the block while the turn starts, so the value shows whether removal came
// first: of the 3 block given to Make it sees 3 with the setting off and 0 with it on.
TEST_P(EntityStartTurn, BlockExpiresBeforeTheTurnHandlers) {
    // Whatever its name suggests, this setting acts in StartTurn; EndTurnRaisesOnlyTheTurnEnd
    // shows that EndTurn leaves the block alone.
    settings->removeBlockAtEndOfTurn = GetParam().removeBlock;
    Ref<Entity> entity = Make("t", 5, 3);
    // Neither case expects -1, so a handler that did not run fails the comparison.
    int32_t seen = -1;
    entity->onTurnStart->Add(Entity::TurnEvent::SyncHandler::Bind(this, [&seen, entity]() { seen = entity->block()->amount(); }));

    Task<> turn = entity->StartTurn();

    ASSERT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_EQ(seen, GetParam().blockSeen);
}

INSTANTIATE_TEST_SUITE_P(Settings, EntityStartTurn,
                         ::testing::Values(BlockCase{"Kept", false, 3}, BlockCase{"Removed", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityFixture, StartTurnWithoutGameSettingsFails) {
    DM::SettingsManager::I()->game = nullptr;  // and nothing to load: the lookup finds no asset
    Ref<Entity> entity = Make("t", 5);
    Watch(entity);

    Task<> turn = entity->StartTurn();

    // The failure is stored in the task and not thrown out of StartTurn, so it must be rethrown to
    // check its type. The empty trace below shows that it comes before any watched event is
    // raised.
    ASSERT_TRUE(turn.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(turn.Exception()), Engine::NullReferenceException);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EntityFixture, EndTurnRaisesOnlyTheTurnEnd) {
    // Removal is switched on, so the 3 block left at the end proves that EndTurn does not apply
    // it.
    settings->removeBlockAtEndOfTurn = true;
    Ref<Entity> entity = Make("t", 5, 3);
    Watch(entity);
    Task<> turn = entity->EndTurn();
    ASSERT_TRUE(turn.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"t onTurnEnd"}));
    EXPECT_EQ(entity->block()->amount(), 3);
}

// --- the set of enabled entities ---

// The runtime's set order: an addition after removals takes the slot freed last.
TEST_F(EntityFixture, EnabledEntitiesKeepTheSetOrder) {
    Ref<Entity> a = Make("a", 1), b = Make("b", 1), c = Make("c", 1), d = Make("d", 1);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"a", "b", "c", "d"}));
    b->enabled(false);
    // Deactivating the object takes its entity out of the set just as disabling the component
    // does.
    c->gameObject()->SetActive(false);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"a", "d"}));
    // b freed slot 1, then c freed slot 2. The slot freed last is reused first, so e takes 2 and b
    // returns to 1, giving a, b, e, d.
    Ref<Entity> e = Make("e", 1);
    b->enabled(true);
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"a", "b", "e", "d"}));
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(a->gameObject()));
    EXPECT_EQ(EnabledNames(), (std::vector<std::string>{"b", "e", "d"}));
}

// --- team walks ---

// Each entity's turn-start handler holds until released, and may act first.
class TeamWalk : public EntityFixture {
protected:
    // Start and end share one handler and one label, so the trace cannot tell them apart; a test
    // that runs both walks has to clear it or count entries.
    Ref<Entity> Member(const char* name, EntityTeam team = EntityTeam::Beast) {
        Ref<Entity> entity = Make(name, 1, 0, team);
        std::string label = name;
        auto hold = [this, label]() -> Task<> {
            // The label is written before the action runs, so a visit whose action throws still
            // shows in the trace.
            trace.push_back(label);
            if (auto act = actions.find(label); act != actions.end()) act->second();
            if (!holding) return Engine::CompletedTask();
            // A new source for each call, since a completed one cannot be completed again. A test
            // must let the handler run before it calls SetResult, or indexing the map completes a
            // source that nothing waits on.
            gates[label] = TaskCompletionSource<>();
            return gates[label].task();
        };
        entity->onTurnStart->Add(Entity::TurnEvent::AsyncHandler::Bind(this, hold));
        entity->onTurnEnd->Add(Entity::TurnEvent::AsyncHandler::Bind(this, hold));
        return entity;
    }

    // While false, the handlers complete at once and a whole walk finishes inside the call that
    // starts it.
    bool holding = false;
    std::map<std::string, TaskCompletionSource<>> gates;
    std::map<std::string, std::function<void()>> actions;
};

TEST_F(TeamWalk, VisitsEnabledEntitiesOfTheTeamOneAtATime) {
    holding = true;
    Member("a");
    Member("p", EntityTeam::Player);
    Member("b");
    Ref<Entity> off = Member("off");
    off->enabled(false);
    Ref<Entity> dead = Member("dead");
    // The walk does not look at isDead: this entity is still enabled, so it takes its turn.
    dead->isDead = true;

    Task<> walk = Entity::StartTurnForTeam(EntityTeam::Beast);

    EXPECT_EQ(trace, (Trace{"a"}));
    // SetResult runs the walk on to the next entity before it returns, so the trace can be checked
    // straight away.
    gates["a"].SetResult();
    EXPECT_EQ(trace, (Trace{"a", "b"}));
    gates["b"].SetResult();
    EXPECT_EQ(trace, (Trace{"a", "b", "dead"}));
    EXPECT_FALSE(walk.IsCompleted());
    gates["dead"].SetResult();
    EXPECT_TRUE(walk.IsCompletedSuccessfully());

    trace.clear();
    Task<> playerWalk = Entity::EndTurnForTeam(EntityTeam::Player);
    gates["p"].SetResult();
    EXPECT_TRUE(playerWalk.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"p"}));
}

// An entity enabled during a walk has no turn in it; it has one in the next.
TEST_F(TeamWalk, EntityEnabledDuringTheWalkWaitsForTheNext) {
    Member("a");
    Member("b");
    Ref<Entity> late = Member("late");
    late->enabled(false);
    // Runs inside a's visit, before b's, so late is already in the set while the walk still has
    // entities to visit.
    actions["a"] = [late] { late->enabled(true); };

    Task<> walk = Entity::StartTurnForTeam(EntityTeam::Beast);
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"a", "b"}));

    trace.clear();
    actions.clear();
    Task<> next = Entity::StartTurnForTeam(EntityTeam::Beast);
    ASSERT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"a", "b", "late"}));  // it took back the slot it had freed
}

// Disabled before its visit: skipped. Disabled and enabled again before it:
// visited once. Disabled after its visit: the walk goes on.
TEST_F(TeamWalk, EntitiesDisabledDuringTheWalk) {
    Ref<Entity> a = Member("a");
    Ref<Entity> b = Member("b");
    Ref<Entity> c = Member("c");
    Ref<Entity> d = Member("d");
    // c frees slot 2 after b frees slot 1, so it gets slot 2 back and the set reads a, c, d again.
    actions["a"] = [b, c] {
        b->enabled(false);
        c->enabled(false);
        c->enabled(true);
    };
    actions["c"] = [a] { a->gameObject()->SetActive(false); };

    Task<> walk = Entity::EndTurnForTeam(EntityTeam::Beast);

    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"a", "c", "d"}));
}

// The team is read when the walk reaches the entity.
TEST_F(TeamWalk, TeamMembershipIsReadAtTheVisit) {
    Ref<Entity> a = Member("a");
    Ref<Entity> leaves = Member("leaves");
    Ref<Entity> joins = Member("joins", EntityTeam::Player);
    // A walk that picked its members at the start would visit a and leaves here, not a and joins.
    actions["a"] = [leaves, joins] {
        leaves->team = EntityTeam::Player;
        joins->team = EntityTeam::Beast;
    };

    Task<> walk = Entity::StartTurnForTeam(EntityTeam::Beast);

    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"a", "joins"}));
}

TEST_F(TeamWalk, FailingTurnEndsTheWalk) {
    Member("a");
    Member("b");
    // The exception does not escape from StartTurnForTeam; it faults the walk's task, and b gets
    // no turn.
    actions["a"] = [] { throw std::runtime_error("turn failed"); };
    Task<> walk = Entity::StartTurnForTeam(EntityTeam::Beast);
    EXPECT_TRUE(walk.IsFaulted());
    EXPECT_EQ(trace, (Trace{"a"}));
}

// The walk calls each entity's own turn operations: a redirect takes none.
TEST_F(TeamWalk, WalkUsesTheVirtualTurnOperations) {
    Ref<Entity> body = Member("body");
    Ref<Testing::RedirectEntityDouble> tile =
        Engine::GameObject::New<Testing::RedirectEntityDouble>("tile")->GetComponent<Testing::RedirectEntityDouble>();
    tile->targetEntity = body;
    // Any turn event raised by the tile would now add to the trace. Both entries found at the end
    // are body's, one from each walk, while the tile's counters show that it was visited too.
    Watch(tile);

    Task<> start = Entity::StartTurnForTeam(EntityTeam::Beast);
    Task<> end = Entity::EndTurnForTeam(EntityTeam::Beast);

    ASSERT_TRUE(start.IsCompletedSuccessfully());
    ASSERT_TRUE(end.IsCompletedSuccessfully());
    EXPECT_EQ(tile->turnStarts, 1);
    EXPECT_EQ(tile->turnEnds, 1);
    EXPECT_EQ(trace, (Trace{"body", "body"}));
}

} // namespace
} // namespace EntityTests
