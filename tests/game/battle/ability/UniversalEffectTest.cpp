// The universal effect: each handler's kind and arguments, the two Execute
// operations and their failures, and the authoring check of where an effect
// may sit.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/AbilityEndEvent.h"
#include "game/battle/ability/DamageEffect.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/ability/ProjectileStartMoveEvent.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

using Kind = PlayerAbilityTrigger;

// Overrides the argument-free Execute only.
class PlainEffect : public DM::UniversalPlayerAbilityEffect {
public:
    // Counts entries into Execute, failed ones included, since it is raised before the fail check.
    int32_t runs = 0;
    bool fail = false;
    Task<> Execute() override {
        ++runs;
        // Execute is a plain function and not a coroutine, so this exception leaves it before any
        // task exists. The calling side has to turn it into a faulted task.
        if (fail) throw std::runtime_error("plain effect failed");
        return Engine::CompletedTask();
    }
};

// Holds one object of each sort a handler can be given, so the tests can check that the very same
// object comes out at the effect's end.
class UniversalEffectTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        shot = MakeShot();
        // The impact hits nobody: the tests here compare the record by identity and never look at
        // its hits.
        impact = MakeImpact(shot, {});
        path = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
        area = GameObject::New<DM::AreaOfEffect>("Area")->GetComponent<DM::AreaOfEffect>();
        // The area spawn handler is handed the shot and the area but no impact, so the impact its
        // row expects has to travel through this field.
        area->impact = impact;  // the impact the projectile flashed it for
        // Goes to the two dagger handlers alone, whose rows expect no projectile, impact, path or
        // area.
        entity = MakeTarget("Stuck", 1);
    }

    // One row per handler: how to call it, the kind the effect must see, which arguments must
    // arrive and the step count.
    struct HandlerCase {
        const char* name;
        // Takes the base class by reference, so the same row can drive a recording effect, a bare
        // one and a plain override.
        std::function<Task<>(DM::UniversalPlayerAbilityEffect&)> call;
        Kind kind;
        // False is a demand too: the argument must then arrive unset or null.
        bool projectile, impact, path, area;
        int32_t steps;
    };
    // Builds the rows from the fixture's current objects, so it is called after SetUp. It returns
    // fifteen rows; adding one also changes the run count expected of the plain effect.
    std::vector<HandlerCase> Handlers() {
        // Naming a member inside a [=] lambda would capture this and not the member. The local
        // copies give each row its own handle.
        auto p = shot;
        auto i = impact;
        auto m = path;
        auto a = area;
        auto e = entity;
        using U = DM::UniversalPlayerAbilityEffect;
        // The four flags stand in the order projectile, impact, path, area. "take step" reads
        // true, false, true, false, 3: shot and path arrive, impact and area stay empty, and the 3
        // passed in the call comes out as the steps moved.
        return {
            {"ability end", [](U& u) { return u.OnAbilityEnd(); }, Kind::AbilityEnd, false, false, false, false, 0},
            {"ability start", [](U& u) { return u.OnAbilityStart(); }, Kind::AbilityStart, false, false, false, false,
             0},
            {"dealt damage", [=](U& u) { return u.OnDealtDamage(p, i); }, Kind::DealtDamage, true, true, false, false,
             0},
            {"area overlap", [=](U& u) { return u.OnProjectileAoeOverlap(p, i); }, Kind::ProjectileAoeOverlap, true,
             true, false, false, 0},
            {"area spawn", [=](U& u) { return u.OnProjectileAoeSpawn(p, a); }, Kind::ProjectileAoeSpawn, true, true,
             false, true, 0},
            {"end move", [=](U& u) { return u.OnProjectileEndMove(p, m); }, Kind::ProjectileEndMove, true, false, true,
             false, 0},
            {"impact", [=](U& u) { return u.OnProjectileImpact(p, i, m); }, Kind::ProjectileImpact, true, true, true,
             false, 0},
            {"take step", [=](U& u) { return u.OnProjectileTakeStep(p, 3, m); }, Kind::ProjectileTakeStep, true, false,
             true, false, 3},
            {"pierce", [=](U& u) { return u.OnProjectilePierce(p, i, m); }, Kind::ProjectilePierce, true, true, true,
             false, 0},
            {"grind begin", [=](U& u) { return u.OnProjectileGrindBegin(p, m); }, Kind::ProjectileGrindBegin, true,
             false, true, false, 0},
            {"grind end", [=](U& u) { return u.OnProjectileGrindEnd(p, m); }, Kind::ProjectileGrindEnd, true, false,
             true, false, 0},
            {"dagger attach", [=](U& u) { return u.OnDaggerAttach(e); }, Kind::DaggerAttach, false, false, false, false,
             0},
            {"dagger detach", [=](U& u) { return u.OnDaggerDetach(e); }, Kind::DaggerDetach, false, false, false, false,
             0},
            {"dagger pickup", [](U& u) { return u.OnDaggerPickup(); }, Kind::DaggerPickup, false, false, false, false,
             0},
            {"turn begin", [](U& u) { return u.OnTurnBegin(); }, Kind::TurnBegin, false, false, false, false, 0},
        };
    }

    Ref<DM::Projectile> shot;
    std::shared_ptr<ImpactRecord> impact;
    std::shared_ptr<MovePath> path;
    Ref<DM::AreaOfEffect> area;
    Ref<Entity> entity;
};

// A single effect serves all rows, so a value left over from an earlier handler would show up in a
// later row that expects none.
TEST_F(UniversalEffectTest, EachHandlerPassesItsKindAndArgumentsInFixedPlaces) {
    Ref<RecordingEffect> effect = GameObject::New("Effect")->AddComponent<RecordingEffect>();
    for (const HandlerCase& c : Handlers()) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the size check below counts this handler's runs alone.
        effect->calls.clear();
        ASSERT_TRUE(c.call(*effect).IsCompletedSuccessfully());
        // Fatal because the next line indexes the first call. It also catches a handler that runs
        // the effect twice.
        ASSERT_EQ(effect->calls.size(), 1u);
        const RecordingEffect::Call& call = effect->calls[0];
        EXPECT_EQ(call.kind, c.kind);
        // Compared in both directions: a projectile turning up in a row that expects none fails as
        // well.
        EXPECT_EQ(call.projectile.wasSet(), c.projectile);
        if (c.projectile) {
            EXPECT_EQ(call.projectile, shot);
        }
        // Shared pointers compare by address, so a copy of the record would not pass.
        EXPECT_EQ(call.impact, c.impact ? impact : nullptr);
        EXPECT_EQ(call.movePath, c.path ? path : nullptr);
        EXPECT_EQ(call.area.wasSet(), c.area);
        if (c.area) {
            EXPECT_EQ(call.area, area);
        }
        EXPECT_EQ(call.stepsMoved, c.steps);
    }
}

// The bare effect overrides neither Execute, so its handlers have to finish through the base
// class's own behaviour. The plain one shows that the argument-free override is reached from
// handlers that do carry arguments.
TEST_F(UniversalEffectTest, ABareEffectCompletesAtOnceAndAPlainOverrideRunsForEveryKind) {
    Ref<DM::UniversalPlayerAbilityEffect> bare =
        GameObject::New("Bare")->AddComponent<DM::UniversalPlayerAbilityEffect>();
    Ref<PlainEffect> plain = GameObject::New("Plain")->AddComponent<PlainEffect>();
    for (const HandlerCase& c : Handlers()) {
        // Read straight after the call with no frame stepped, so a handler that put its work off
        // to a later frame would fail.
        EXPECT_TRUE(c.call(*bare).IsCompletedSuccessfully()) << c.name;
        EXPECT_TRUE(c.call(*plain).IsCompletedSuccessfully()) << c.name;
    }
    // One run for each row of Handlers().
    EXPECT_EQ(plain->runs, 15);
}

// Covers two ways to fail: an exception thrown while Execute is being called, and a task that
// fails only after the handler has returned.
TEST_F(UniversalEffectTest, FailuresOfEitherExecuteTravelThroughTheHandler) {
    Ref<PlainEffect> plain = GameObject::New("Plain")->AddComponent<PlainEffect>();
    plain->fail = true;
    // The call itself must not throw; the exception has to be stored in the returned task, from
    // which the rethrow below takes it.
    Task<> failed = plain->OnProjectileImpact(shot, impact, path);
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(failed.Exception()), std::runtime_error);

    Ref<RecordingEffect> contextual = GameObject::New("Contextual")->AddComponent<RecordingEffect>();
    // The gate keeps the effect's task open, so the handler returns a task that is still pending.
    contextual->gate = std::make_shared<Engine::TaskCompletionSource<>>();
    Task<> pending = contextual->OnTurnBegin();
    EXPECT_FALSE(pending.IsCompleted());
    // No frame is stepped before the next check, so the failure must have passed through the
    // handler's task by the time SetException returns.
    contextual->gate->SetException(Engine::InvalidOperationException("late failure"));
    ASSERT_TRUE(pending.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(pending.Exception()), Engine::InvalidOperationException);
}

TEST_F(UniversalEffectTest, AnAreaSpawnWithoutItsAreaFailsBeforeTheEffectRuns) {
    Ref<RecordingEffect> effect = GameObject::New("Effect")->AddComponent<RecordingEffect>();
    // Destroyed at once and not at the end of a frame, so the handler below already meets a dead
    // area from which it should take the impact.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(area->gameObject()));
    Task<> failed = effect->OnProjectileAoeSpawn(shot, area);
    EXPECT_TRUE(failed.IsFaulted());
    // The recorder notes its runs in calls; an empty list places the failure ahead of the effect.
    EXPECT_TRUE(effect->calls.empty());
}

TEST_F(UniversalEffectTest, WhereAnEffectMaySit) {
    Ref<DM::ProjectileImpactEvent> impactEvent = AddEvent<DM::ProjectileImpactEvent>("Impact");
    Ref<DM::AbilityEndEvent> endEvent = AddEvent<DM::AbilityEndEvent>("End");
    Ref<DM::ProjectileStartMoveEvent> startMove = AddEvent<DM::ProjectileStartMoveEvent>("StartMove");
    Ref<GameObject> loose = GameObject::New("Loose");
    Ref<GameObject> nested = GameObject::New("Nested");
    // The nested object carries no event of its own, so its effect can only be valid through the
    // parent set here.
    nested->transform()->SetParent(impactEvent->transform());

    EXPECT_TRUE(impactEvent->gameObject()->AddComponent<DM::DamageEffect>()->IsParentValid());
    EXPECT_TRUE(nested->AddComponent<DM::DamageEffect>()->IsParentValid()) << "the nearest event above counts";
    // An event above is not enough for the damage effect: it is refused on the ability's end, and
    // equally on the loose object with no event at all.
    EXPECT_FALSE(endEvent->gameObject()->AddComponent<DM::DamageEffect>()->IsParentValid());
    EXPECT_FALSE(loose->AddComponent<DM::DamageEffect>()->IsParentValid());
    // The same loose object is accepted for the recording effect, so the limit belongs to the
    // damage effect and not to universal effects in general.
    EXPECT_TRUE(loose->AddComponent<RecordingEffect>()->IsParentValid());
    // Valid by kind, though the start-move event will never run it.
    EXPECT_TRUE(startMove->gameObject()->AddComponent<RecordingEffect>()->IsParentValid());
    // Run once the effect is in place, so the empty handler list shows that the event passed over
    // an effect it had on its object.
    ability->Initialize(avatar, false);
    EXPECT_TRUE(startMove->handlers.empty());
}

} // namespace
} // namespace AbilityTests
