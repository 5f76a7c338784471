// The ability events: which components are handlers, the dispatch (one at a
// time, conditions per effect, a snapshot, the first failure ends it), when
// each event listens, the condition data and arguments each passes on, the
// area impacts and the clean-up.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/List.h"
#include "engine/core/Object.h"
#include "game/battle/ability/AbilityEndEvent.h"
#include "game/battle/ability/AbilityStartEvent.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/ability/DaggerAttachEvent.h"
#include "game/battle/ability/DaggerDetachEvent.h"
#include "game/battle/ability/DaggerPickupEvent.h"
#include "game/battle/ability/DealtDamageEvent.h"
#include "game/battle/ability/ProjectileAoeOverlapEvent.h"
#include "game/battle/ability/ProjectileAoeSpawnEvent.h"
#include "game/battle/ability/ProjectileEndMoveEvent.h"
#include "game/battle/ability/ProjectileGrindBeginEvent.h"
#include "game/battle/ability/ProjectileGrindEndEvent.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/ability/ProjectilePierceEvent.h"
#include "game/battle/ability/ProjectileStartMoveEvent.h"
#include "game/battle/ability/ProjectileTakeStepEvent.h"
#include "game/battle/ability/TurnBeginEvent.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

using Kind = PlayerAbilityTrigger;

// A plain effect of the start-move event, which universal effects never answer.
class StartMoveEffect : public DM::PlayerAbilityEffect, public DM::IProjectileStartMove {
public:
    // Records each projectile received, so a test can check both how often the effect ran and with
    // what.
    std::vector<Ref<DM::Projectile>> seen;
    Task<> OnProjectileStartMove(Ref<DM::Projectile> projectile) override {
        seen.push_back(projectile);
        return Engine::CompletedTask();
    }
};

// Gives the suite its own name and serves as the base of the dagger and area fixtures below.
class AbilityEventTest : public AbilityTest {};

// Initialize gathers the handlers and gives each its event and its conditions, so components have
// to be added before it is called. The list follows the order in which the components were added.
TEST_F(AbilityEventTest, HandlersAreTheOwnObjectsEffectsOfTheInterfaceInComponentOrder) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> first = AddRecorder(event, "first");
    // Placed between the two recorders to show that a component of another event's interface is
    // passed over without disturbing the order.
    Ref<StartMoveEffect> otherKind = event->gameObject()->AddComponent<StartMoveEffect>();
    Ref<RecordingEffect> second = AddRecorder(event, "second");
    Ref<FlagCondition> condition = AddCondition(event->gameObject(), true);
    // An effect and a condition on a child object; the sizes checked below would be off by one if
    // the search went down the hierarchy.
    Ref<GameObject> below = GameObject::New("Below");
    below->transform()->SetParent(event->transform());
    Ref<RecordingEffect> childEffect = below->AddComponent<RecordingEffect>();
    below->AddComponent<FlagCondition>();

    ability->Initialize(avatar, false);

    ASSERT_EQ(event->handlers.size(), 2u);
    EXPECT_EQ(event->handlers[0], first);
    EXPECT_EQ(event->handlers[1], second);
    EXPECT_EQ(first->abilityEvent, event);
    EXPECT_EQ(first->ability(), ability);
    ASSERT_EQ(first->conditions.size(), 1u);
    EXPECT_EQ(first->conditions[0], condition);
    // An effect that was not picked as a handler is not linked to the event either.
    EXPECT_FALSE(otherKind->abilityEvent.wasSet());
    EXPECT_FALSE(childEffect->abilityEvent.wasSet());
    EXPECT_TRUE(*event->eventInterfaceType() == typeid(DM::IAbilityStart));
}

// The first effect is held open by a gate, which makes the waiting visible: a dispatch that
// started all handlers together would write "second begin" before the gate opens.
TEST_F(AbilityEventTest, EachHandlerIsAwaitedBeforeTheNextStarts) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> first = AddRecorder(event, "first");
    AddRecorder(event, "second");
    first->gate = std::make_shared<Engine::TaskCompletionSource<>>();
    ability->Initialize(avatar, false);
    // Initialize alone does not connect this event to the avatar; without this call the raise
    // below would reach nobody.
    ability->StartListeners();

    Task<> raised = avatar->onAbilityStart->Invoke(ability);
    // The dispatch runs within Invoke up to its first unfinished wait, so the first line is there
    // without a frame being stepped.
    EXPECT_EQ(*trace, (Trace{"first begin"}));
    EXPECT_FALSE(raised.IsCompleted());

    // Opening the gate resumes the dispatch inside this call, and the second effect has finished
    // by the time it returns.
    first->gate->SetResult();
    EXPECT_TRUE(raised.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"first begin", "first end", "second begin", "second end"}));
}

TEST_F(AbilityEventTest, ADispatchWalksTheHandlersItStartedWith) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> first = AddRecorder(event, "first");
    AddRecorder(event, "second");
    ability->Initialize(avatar, false);
    ability->StartListeners();
    // Empties the live list while the first effect is running. The second one still runs, because
    // the dispatch walks a copy taken at its start.
    first->hook = [event] { event->handlers.clear(); };

    Task<> raised = avatar->onAbilityStart->Invoke(ability);

    EXPECT_TRUE(raised.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"first begin", "first end", "second begin", "second end"}));
}

// The first recorder keeps the default mode, All. It checks "yes", then "no", and is skipped; the
// second, set to Any, is satisfied by "yes" and runs. The conditions are evaluated again for each
// effect, not once per dispatch.
TEST_F(AbilityEventTest, EffectsShareTheConditionsButEachUsesItsOwnMode) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> all = AddRecorder(event, "all");
    Ref<RecordingEffect> any = AddRecorder(event, "any");
    any->conditionMode = DM::ConditionMode::Any;
    AddCondition(event->gameObject(), true, "yes");
    AddCondition(event->gameObject(), false, "no");
    ability->Initialize(avatar, false);
    ability->StartListeners();

    Task<> raised = avatar->onAbilityStart->Invoke(ability);

    EXPECT_TRUE(raised.IsCompletedSuccessfully());
    EXPECT_TRUE(all->calls.empty());
    EXPECT_EQ(any->calls.size(), 1u);
    // All stops at the first false; Any at the first true.
    EXPECT_EQ(*trace, (Trace{"yes check", "no check", "yes check", "any begin", "any end"}));
}

// The two events are called directly, so StartListeners is not needed; Initialize has already
// gathered handlers and conditions. Callers may await the result in both cases, as it is a
// completed task.
TEST_F(AbilityEventTest, NoHandlersOrNonePassingCompletesAtOnce) {
    Ref<DM::AbilityStartEvent> empty = AddEvent<DM::AbilityStartEvent>("Empty");
    Ref<DM::AbilityStartEvent> blocked = AddEvent<DM::AbilityStartEvent>("Blocked");
    Ref<RecordingEffect> effect = AddRecorder(blocked, "blocked");
    AddCondition(blocked->gameObject(), false);
    ability->Initialize(avatar, false);

    Task<> none = empty->OnAbilityStart(ability);
    Task<> failing = blocked->OnAbilityStart(ability);

    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_TRUE(failing.IsCompletedSuccessfully());
    EXPECT_TRUE(effect->calls.empty());
}

TEST_F(AbilityEventTest, TheFirstFailureEndsTheDispatchAndReachesTheRaiser) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> first = AddRecorder(event, "first");
    Ref<RecordingEffect> second = AddRecorder(event, "second");
    // The hook throws from inside the effect. The exception does not leave Invoke; it is kept in
    // the returned task, which is why the test looks at the task's state.
    first->hook = [] { throw std::runtime_error("effect failed"); };
    ability->Initialize(avatar, false);
    ability->StartListeners();

    Task<> raised = avatar->onAbilityStart->Invoke(ability);

    ASSERT_TRUE(raised.IsFaulted());
    // The task holds an exception pointer, so it is thrown again here to check its type.
    EXPECT_THROW(std::rethrow_exception(raised.Exception()), std::runtime_error);
    EXPECT_TRUE(second->calls.empty());
}

// StrayHandler has the event's interface and so is gathered as a handler, but it cannot be cast to
// an effect. The cast fails when its turn comes, which ends the dispatch before the recorder after
// it.
TEST_F(AbilityEventTest, AHandlerThatIsNoEffectFailsTheDispatch) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    event->gameObject()->AddComponent<StrayHandler>();
    Ref<RecordingEffect> after = AddRecorder(event, "after");
    ability->Initialize(avatar, false);

    Task<> raised = event->OnAbilityStart(ability);

    ASSERT_TRUE(raised.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(raised.Exception()), Engine::InvalidCastException);
    EXPECT_TRUE(after->calls.empty());
}

TEST_F(AbilityEventTest, TheAvatarEventsConditionsSeeTheAbilityTheAvatarNames) {
    Ref<DM::AbilityEndEvent> event = AddEvent<DM::AbilityEndEvent>();
    AddRecorder(event, "end");
    Ref<FlagCondition> condition = AddCondition(event->gameObject(), true);
    ability->Initialize(avatar, false);
    ability->StartListeners();
    // A second ability that does not own the event. Raising the avatar's event with it tells apart
    // the ability that was named from the one the event sits under.
    Ref<DM::SwordShieldAbility> other = MakeAbility<DM::SwordShieldAbility>(nullptr, DM::AbilityMovementType::None);

    Task<> raised = avatar->onAbilityEnd->Invoke(Ref<DM::PlayerAbility>(other));

    ASSERT_TRUE(raised.IsCompletedSuccessfully());
    EXPECT_EQ(condition->last.ability, other);
    // An avatar event has no projectile, impact or path to offer, so conditions that read those
    // fields must cope with them being empty.
    EXPECT_FALSE(condition->last.projectile.wasSet());
    EXPECT_EQ(condition->last.impact, nullptr);
    EXPECT_EQ(condition->last.movePath, nullptr);
}

// The avatar's start and end and the ability's dealt damage reach effects only while the ability is readied.
TEST_F(AbilityEventTest, CycleAndDealtDamageEventsListenOnlyWhileReadied) {
    Ref<DM::AbilityStartEvent> start = AddEvent<DM::AbilityStartEvent>("Start");
    Ref<DM::AbilityEndEvent> end = AddEvent<DM::AbilityEndEvent>("End");
    Ref<DM::DealtDamageEvent> dealt = AddEvent<DM::DealtDamageEvent>("Dealt");
    Ref<RecordingEffect> onStart = AddRecorder(start, "start");
    Ref<RecordingEffect> onEnd = AddRecorder(end, "end");
    Ref<RecordingEffect> onDealt = AddRecorder(dealt, "dealt");
    Ref<FlagCondition> dealtCondition = AddCondition(dealt->gameObject(), true);
    // Without a trace the condition still records its data but writes no check lines, which leaves
    // the effects' own lines for the comparison below.
    dealtCondition->trace = nullptr;
    ability->Initialize(avatar, false);
    Ref<DM::Projectile> shot = MakeShot();
    auto impact = MakeImpact(shot, {});

    // Raises all three sources and requires each to complete, whether or not anything is listening
    // at that moment.
    auto raiseAll = [&] {
        Task<> a = avatar->onAbilityStart->Invoke(ability);
        Task<> b = avatar->onAbilityEnd->Invoke(ability);
        Task<> c = ability->onDealtDamage->Invoke(shot, impact);
        EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully());
    };
    // Initialized but not readied: the events have their handlers, yet they are not connected to
    // their sources.
    raiseAll();
    EXPECT_TRUE(trace->empty());

    ability->StartListeners();
    raiseAll();
    // The ability's own end handler cleans its events up before the ability-end effects run.
    EXPECT_EQ(*trace, (Trace{"start begin", "start end", "start cleanup", "end cleanup", "dealt cleanup", "end begin",
                             "end end", "dealt begin", "dealt end"}));
    // Dealt damage hands the effect the very projectile and impact it was raised with, and the
    // condition is given the same pair together with the owning ability.
    EXPECT_EQ(onDealt->calls[0].kind, Kind::DealtDamage);
    EXPECT_EQ(onDealt->calls[0].projectile, shot);
    EXPECT_EQ(onDealt->calls[0].impact, impact);
    EXPECT_EQ(dealtCondition->last.ability, ability);
    EXPECT_EQ(dealtCondition->last.projectile, shot);
    EXPECT_EQ(dealtCondition->last.impact, impact);
    EXPECT_EQ(dealtCondition->last.movePath, nullptr);

    // Disconnects what StartListeners connected. The counts of 1 below show that only the middle
    // of the three rounds got through.
    ability->StopListeners();
    trace->clear();
    raiseAll();
    EXPECT_TRUE(trace->empty());
    EXPECT_EQ(onStart->calls.size(), 1u);
    EXPECT_EQ(onEnd->calls.size(), 1u);
}

// Puts a dagger ability in place of the base fixture's ability, since the dagger events hook
// delegates that a dagger ability has.
class DaggerEventTest : public AbilityEventTest {
protected:
    void SetUp() override {
        AbilityEventTest::SetUp();
        dagger = MakeAbility<DM::DaggerAbility>(MakeData({}), DM::AbilityMovementType::Projectile, "Daggers");
        ability = dagger;  // the events are placed under it
    }
    // The same object as ability, held by its own type so that tests can reach the dagger
    // delegates.
    Ref<DM::DaggerAbility> dagger;
};

// Never readied: a dagger's pickup, attach and detach and every avatar turn still reach the effects.
TEST_F(DaggerEventTest, DaggerAndTurnEventsListenFromInitializeUntilDestroyed) {
    Ref<DM::DaggerAttachEvent> attach = AddEvent<DM::DaggerAttachEvent>("Attach");
    Ref<DM::DaggerDetachEvent> detach = AddEvent<DM::DaggerDetachEvent>("Detach");
    Ref<DM::DaggerPickupEvent> pickup = AddEvent<DM::DaggerPickupEvent>("Pickup");
    Ref<DM::TurnBeginEvent> turn = AddEvent<DM::TurnBeginEvent>("Turn");
    Ref<RecordingEffect> onAttach = AddRecorder(attach, "attach");
    Ref<RecordingEffect> onDetach = AddRecorder(detach, "detach");
    Ref<RecordingEffect> onPickup = AddRecorder(pickup, "pickup");
    Ref<RecordingEffect> onTurn = AddRecorder(turn, "turn");
    Ref<FlagCondition> attachCondition = AddCondition(attach->gameObject(), true);
    attachCondition->trace = nullptr;
    // StartListeners is deliberately left out: these four events connect during Initialize.
    dagger->Initialize(avatar, false);
    Ref<Entity> stuck = MakeTarget("Stuck", 3);

    // Attach and detach are raised with the entity concerned, pickup and the turn without
    // arguments. The first three come from the dagger, the last from the avatar.
    auto raiseAll = [&] {
        Task<> a = dagger->onDaggerAttach->Invoke(stuck);
        Task<> b = dagger->onDaggerDetach->Invoke(stuck);
        Task<> c = dagger->onDaggerPickup->Invoke();
        Task<> d = avatar->onResolveTurn->Invoke();
        EXPECT_TRUE(a.IsCompletedSuccessfully() && b.IsCompletedSuccessfully() && c.IsCompletedSuccessfully() &&
                    d.IsCompletedSuccessfully());
    };
    raiseAll();
    EXPECT_EQ(*trace, (Trace{"attach begin", "attach end", "detach begin", "detach end", "pickup begin", "pickup end",
                             "turn begin", "turn end"}));
    EXPECT_EQ(onAttach->calls[0].kind, Kind::DaggerAttach);
    EXPECT_EQ(onDetach->calls[0].kind, Kind::DaggerDetach);
    EXPECT_EQ(onPickup->calls[0].kind, Kind::DaggerPickup);
    EXPECT_EQ(onTurn->calls[0].kind, Kind::TurnBegin);
    // The condition data names the owning dagger ability; the entity raised with the attach is not
    // passed as a projectile.
    EXPECT_EQ(attachCondition->last.ability, dagger);
    EXPECT_FALSE(attachCondition->last.projectile.wasSet());

    // Destroying the event objects is what ends their listening, because no StopListeners call is
    // involved here.
    for (GameObject* go : {attach->gameObject(), detach->gameObject(), pickup->gameObject(), turn->gameObject()})
        Engine::Object::Destroy(Ref<Engine::Object>(go));
    // Destroy takes effect as the frame is processed, so a step is needed before the sources are
    // raised again.
    Step();
    // Cleared after the step so that the check covers the second round of raises and nothing
    // written before it.
    trace->clear();
    raiseAll();
    EXPECT_TRUE(trace->empty());
}

// Here ability is the base fixture's, which is no dagger ability. The event hooks its source
// during Initialize, so the failed cast surfaces there and not at some later raise.
TEST_F(AbilityEventTest, ADaggerEventOnAnotherAbilityCannotHookItsSource) {
    AddEvent<DM::DaggerPickupEvent>();
    EXPECT_THROW(ability->Initialize(avatar, false), Engine::InvalidCastException);
}

// The nine projectile events: hooked per registered projectile, with the
// arguments and condition data of their source.
TEST_F(AbilityEventTest, ProjectileEventsPassTheirArgumentsAndConditionData) {
    Ref<DM::Projectile> shot = MakeShot();
    auto impact = MakeImpact(shot, {});
    // Shared pointers compare by address, so the checks below require this very path to be handed
    // on; an equal copy would fail.
    auto path = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
    // One row per event: how to raise it, the kind the effect must report, and which arguments
    // must arrive.
    struct Case {
        const char* name;
        Ref<DM::PlayerAbilityEvent> event;
        // These lambdas capture the projectile, impact and path by reference, so the locals above
        // must outlive the table.
        std::function<Task<>()> raise;
        Kind kind;  // for the start-move event: unused
        bool passesImpact, passesPath;
        // Taking a step is the one source here that carries a count; the other rows expect the
        // call's step count to be 0.
        int32_t steps;
    };
    // Start-move stays out of the table because its effects use a separate interface. The two area
    // events have their own tests further down.
    Ref<DM::ProjectileStartMoveEvent> startMove = AddEvent<DM::ProjectileStartMoveEvent>("StartMove");
    Ref<StartMoveEffect> startMoveEffect = startMove->gameObject()->AddComponent<StartMoveEffect>();
    // Sits on the same object as the start-move effect but does not implement its interface, so it
    // must not be gathered or run.
    Ref<RecordingEffect> neverRun = AddRecorder(startMove, "universal beside start-move");
    std::vector<Case> cases = {
        {"take step", AddEvent<DM::ProjectileTakeStepEvent>("TakeStep"),
         [&] { return shot->onTakeStep->Invoke(shot, 5, path); }, Kind::ProjectileTakeStep, false, true, 5},
        {"impact", AddEvent<DM::ProjectileImpactEvent>("Impact"),
         [&] { return shot->onImpact->Invoke(shot, impact, path); }, Kind::ProjectileImpact, true, true, 0},
        {"pierce", AddEvent<DM::ProjectilePierceEvent>("Pierce"),
         [&] { return shot->onPierce->Invoke(shot, impact, path); }, Kind::ProjectilePierce, true, true, 0},
        {"grind begin", AddEvent<DM::ProjectileGrindBeginEvent>("GrindBegin"),
         [&] { return shot->onGrindBegin->Invoke(shot, path); }, Kind::ProjectileGrindBegin, false, true, 0},
        {"grind end", AddEvent<DM::ProjectileGrindEndEvent>("GrindEnd"),
         [&] { return shot->onGrindEnd->Invoke(shot, path); }, Kind::ProjectileGrindEnd, false, true, 0},
        {"end move", AddEvent<DM::ProjectileEndMoveEvent>("EndMove"),
         [&] { return shot->onEndMove->Invoke(shot, path); }, Kind::ProjectileEndMove, false, true, 0},
    };
    // Both lists run parallel to the table: entry i belongs to cases[i], so they have to be filled
    // in the same order.
    std::vector<Ref<RecordingEffect>> recorders;
    std::vector<Ref<FlagCondition>> conditions;
    for (const Case& c : cases) {
        recorders.push_back(AddRecorder(Ref<DM::PlayerAbilityEvent>(c.event), c.name));
        conditions.push_back(AddCondition(c.event->gameObject(), true));
    }
    Ref<FlagCondition> startMoveCondition = AddCondition(startMove->gameObject(), true);
    // Called after the loop, because the effects and conditions just added are gathered here.
    ability->Initialize(avatar, false);

    // Not registered: nothing listens.
    for (const Case& c : cases) EXPECT_TRUE(c.raise().IsCompletedSuccessfully()) << c.name;
    EXPECT_TRUE(shot->onStartMove->Invoke(shot).IsCompletedSuccessfully());
    EXPECT_TRUE(trace->empty());
    EXPECT_TRUE(startMoveEffect->seen.empty());

    // Connects the events to this one projectile. Registration is enough by itself; the ability is
    // not readied in this test.
    ability->RegisterProjectileEvents(shot);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.raise().IsCompletedSuccessfully());
        // A count of exactly 1 also shows that the earlier rows' raises did not reach this
        // recorder. It is an assertion because the next line reads the first call.
        ASSERT_EQ(recorders[i]->calls.size(), 1u);
        const RecordingEffect::Call& call = recorders[i]->calls[0];
        EXPECT_EQ(call.kind, c.kind);
        EXPECT_EQ(call.projectile, shot);
        EXPECT_EQ(call.impact, c.passesImpact ? impact : nullptr);
        EXPECT_EQ(call.movePath, path);
        EXPECT_EQ(call.stepsMoved, c.steps);
        EXPECT_FALSE(call.area.wasSet());
        const CheckConditionData& data = conditions[i]->last;
        EXPECT_EQ(data.ability, ability);
        EXPECT_EQ(data.projectile, shot);
        EXPECT_EQ(data.impact, c.passesImpact ? impact : nullptr);
        // Conditions are given the same path object as the effect, so both judge the same
        // movement.
        EXPECT_EQ(data.movePath, path);
    }
    ASSERT_TRUE(shot->onStartMove->Invoke(shot).IsCompletedSuccessfully());
    ASSERT_EQ(startMoveEffect->seen.size(), 1u);
    EXPECT_EQ(startMoveCondition->last.projectile, shot);
    EXPECT_EQ(startMoveCondition->last.impact, nullptr);
    // The recorder next to the start-move effect stayed silent, although the condition on that
    // object passes.
    EXPECT_TRUE(neverRun->calls.empty());

    // Disconnects the projectile again. The raises still complete, and the counts staying at 1
    // show that nothing was left hooked.
    ability->UnregisterProjectileEvents(shot);
    for (const Case& c : cases) EXPECT_TRUE(c.raise().IsCompletedSuccessfully()) << c.name;
    EXPECT_TRUE(shot->onStartMove->Invoke(shot).IsCompletedSuccessfully());
    for (const auto& recorder : recorders) EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(startMoveEffect->seen.size(), 1u);
}

// Gives the projectile a known place and heading, from which the events have to fill in the area
// impacts.
class AreaEventTest : public AbilityEventTest {
protected:
    void SetUp() override {
        AbilityEventTest::SetUp();
        shot = MakeShot();
        shot->transform()->position(Vector3(10.0f, 20.0f, 0.0f));
        shot->moveDir = Vector2(0.0f, 1.0f);
    }
    // An area impact is built from the projectile: its position, its heading as both the direction
    // before and after, and the opposite as the normal, so (0, 1) gives (0, -1). A failed
    // assertion here leaves just this helper; the calling test goes on.
    static void ExpectAreaImpact(const std::shared_ptr<ImpactRecord>& impact, const Ref<DM::Projectile>& shot,
                                 const std::vector<Ref<Entity>>& entities) {
        ASSERT_NE(impact, nullptr);
        EXPECT_EQ(impact->projectile, shot);
        EXPECT_TRUE(impact->isAreaOfEffect);
        EXPECT_FALSE(impact->isPierce);
        EXPECT_FALSE(impact->isGrind);
        EXPECT_FALSE(impact->isBounce);
        EXPECT_FALSE(impact->didHitArena);
        EXPECT_EQ(impact->pos, Vector2(10.0f, 20.0f));
        EXPECT_EQ(impact->preImpactDir, Vector2(0.0f, 1.0f));
        EXPECT_EQ(impact->postImpactDir, Vector2(0.0f, 1.0f));
        EXPECT_EQ(impact->normalDir, Vector2(0.0f, -1.0f));
        EXPECT_EQ(impact->hitCount, static_cast<int32_t>(entities.size()));
        // An assertion, since the loop below indexes the list by the expected count.
        ASSERT_EQ(impact->hitEntities.Count(), static_cast<int32_t>(entities.size()));
        for (std::size_t i = 0; i < entities.size(); ++i)
            EXPECT_EQ(impact->hitEntities[static_cast<int32_t>(i)], entities[i]);
    }
    Ref<DM::Projectile> shot;
};

// Hitting nobody is still an event: effects run with an impact whose hit count is 0 and whose list
// is empty, not null, so they can read it without a special case.
TEST_F(AreaEventTest, AnEmptyOverlapStillDispatchesWithAnEmptyAreaImpactMadeAnewEachTime) {
    Ref<DM::ProjectileAoeOverlapEvent> event = AddEvent<DM::ProjectileAoeOverlapEvent>();
    Ref<RecordingEffect> effect = AddRecorder(event, "overlap");
    Ref<FlagCondition> condition = AddCondition(event->gameObject(), true);
    ability->Initialize(avatar, false);
    ability->RegisterProjectileEvents(shot);

    auto none = std::make_shared<DM::Projectile::EntityList>();
    ASSERT_TRUE(shot->onAoeOverlap->Invoke(shot, none).IsCompletedSuccessfully());
    ASSERT_TRUE(shot->onAoeOverlap->Invoke(shot, none).IsCompletedSuccessfully());

    ASSERT_EQ(effect->calls.size(), 2u);
    EXPECT_EQ(effect->calls[0].kind, Kind::ProjectileAoeOverlap);
    ExpectAreaImpact(effect->calls[0].impact, shot, {});
    EXPECT_FALSE(effect->calls[0].area.wasSet());
    // Both impacts are kept by the recorded calls, so two different pointers prove two objects;
    // one effect's changes to its impact cannot show up in the next raise.
    EXPECT_NE(effect->calls[0].impact, effect->calls[1].impact);
    // Conditions and effect share one impact within a dispatch; it is not built a second time for
    // the check.
    EXPECT_EQ(condition->last.impact, effect->calls[1].impact);
    EXPECT_EQ(condition->last.movePath, nullptr);
}

TEST_F(AreaEventTest, AnOverlapListsItsEntitiesInOrder) {
    Ref<DM::ProjectileAoeOverlapEvent> event = AddEvent<DM::ProjectileAoeOverlapEvent>();
    Ref<RecordingEffect> effect = AddRecorder(event, "overlap");
    ability->Initialize(avatar, false);
    ability->RegisterProjectileEvents(shot);
    Ref<Entity> a = MakeTarget("A", 2);
    Ref<Entity> b = MakeTarget("B", 2);
    auto entities = std::make_shared<DM::Projectile::EntityList>();
    // Added in the reverse of their creation order, so that a list rebuilt or sorted in some other
    // way would fail the check.
    entities->Add(b);
    entities->Add(a);

    ASSERT_TRUE(shot->onAoeOverlap->Invoke(shot, entities).IsCompletedSuccessfully());

    ASSERT_EQ(effect->calls.size(), 1u);
    ExpectAreaImpact(effect->calls[0].impact, shot, {b, a});
}

// Effect and conditions get different data here. The effect receives the area itself and no
// impact, while the conditions receive an impact listing the entities in the area at the time of
// the raise.
TEST_F(AreaEventTest, ASpawnHandsOverTheAreaWhileItsConditionsSeeTheAreasEntities) {
    Ref<DM::ProjectileAoeSpawnEvent> event = AddEvent<DM::ProjectileAoeSpawnEvent>();
    Ref<RecordingEffect> effect = AddRecorder(event, "spawn");
    Ref<FlagCondition> condition = AddCondition(event->gameObject(), true);
    ability->Initialize(avatar, false);
    ability->RegisterProjectileEvents(shot);
    Ref<DM::AreaOfEffect> area = GameObject::New<DM::AreaOfEffect>("Area")->GetComponent<DM::AreaOfEffect>();
    Ref<Entity> inside = MakeTarget("Inside", 2);
    // Put into the area's list by hand, so the test does not depend on an overlap being detected.
    area->entities()->Add(inside);

    ASSERT_TRUE(shot->onAoeSpawn->Invoke(shot, area).IsCompletedSuccessfully());

    ASSERT_EQ(effect->calls.size(), 1u);
    EXPECT_EQ(effect->calls[0].kind, Kind::ProjectileAoeSpawn);
    EXPECT_EQ(effect->calls[0].area, area);
    EXPECT_EQ(effect->calls[0].impact, nullptr);
    ExpectAreaImpact(condition->last.impact, shot, {inside});
}

// Clean-up is more lenient than a dispatch: the same kind of handler that makes a dispatch fail is
// skipped here, and the effect after it is still cleaned up.
TEST_F(AbilityEventTest, CleanupReachesTheEffectsInOrderAndPassesOverOtherHandlers) {
    Ref<DM::AbilityStartEvent> event = AddEvent<DM::AbilityStartEvent>();
    Ref<RecordingEffect> first = AddRecorder(event, "first");
    event->gameObject()->AddComponent<StrayHandler>();
    Ref<RecordingEffect> second = AddRecorder(event, "second");
    ability->Initialize(avatar, false);

    // Called directly with the ability itself as the one that ended, so no listeners have to be
    // started.
    ability->OnAvatarAbilityEnd(ability);

    EXPECT_EQ(*trace, (Trace{"first cleanup", "second cleanup"}));
}

} // namespace
} // namespace AbilityTests
