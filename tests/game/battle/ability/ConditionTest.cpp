// The effect conditions: Compare, the condition modes, the projectile rule
// (no projectile or a destroyed one passes), the live projectile state they
// read and the impact conditions.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "game/battle/ability/AbilityStartEvent.h"
#include "game/battle/ability/BlockAmountCondition.h"
#include "game/battle/ability/BounceCountCondition.h"
#include "game/battle/ability/ImpactArenaCondition.h"
#include "game/battle/ability/ImpactAttackingCoreCondition.h"
#include "game/battle/ability/ImpactCoreCondition.h"
#include "game/battle/ability/ImpactNonDamageableCondition.h"
#include "game/battle/ability/ImpactScaleCondition.h"
#include "game/battle/ability/IsGrindingCondition.h"
#include "game/battle/ability/ProjectileTag.h"
#include "game/battle/ability/StepsTakenCondition.h"
#include "game/battle/ability/VariableCounterCondition.h"
#include "game/battle/fight/GameSettings.h"
#include "game/data/VariableReference.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

using DM::CompareOp;
using DM::PlayerAbilityEffectCondition;

// Each ordering operator is tried on both sides of its boundary, so mixing up a strict and an
// inclusive one flips a case. DivisibleBy asks for a remainder of zero, which makes signs
// harmless: 7 against -7 leaves 0 and passes, -7 against 2 leaves -1 and fails. The out-of-range
// operators pass with operands that are smaller, larger and equal, so the result cannot come from
// a comparison.
TEST(CompareTest, ComparesByOperatorAndPassesUnknownOperators) {
    struct Case {
        CompareOp op;
        int32_t measured, value;
        bool expected;
    };
    const std::vector<Case> cases = {
        {CompareOp::LessThan, 2, 3, true},          {CompareOp::LessThan, 3, 3, false},
        {CompareOp::LessOrEqual, 3, 3, true},       {CompareOp::LessOrEqual, 4, 3, false},
        {CompareOp::GreaterThan, 4, 3, true},       {CompareOp::GreaterThan, 3, 3, false},
        {CompareOp::GreaterOrEqual, 3, 3, true},    {CompareOp::GreaterOrEqual, 2, 3, false},
        {CompareOp::Equal, -3, -3, true},           {CompareOp::Equal, 3, -3, false},
        {CompareOp::DivisibleBy, 0, 4, true},       {CompareOp::DivisibleBy, 12, 4, true},
        {CompareOp::DivisibleBy, -12, 4, true},     {CompareOp::DivisibleBy, 13, 4, false},
        {CompareOp::DivisibleBy, -7, 2, false},     {CompareOp::DivisibleBy, 7, -7, true},
        {CompareOp::DivisibleBy, INT_MIN, 2, true}, {static_cast<CompareOp>(6), 1, 9, true},
        {static_cast<CompareOp>(-1), 9, 1, true},   {static_cast<CompareOp>(99), 0, 0, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerAbilityEffectCondition::Compare(c.op, c.measured, c.value), c.expected)
            << "op " << static_cast<int32_t>(c.op) << ", " << c.measured << " against " << c.value;
    }
    // A zero divisor has to raise the engine's exception before the remainder is taken, because
    // integer remainder by zero is undefined behaviour in C++.
    EXPECT_THROW(PlayerAbilityEffectCondition::Compare(CompareOp::DivisibleBy, 5, 0), Engine::DivideByZeroException);
}

// Puts one start event and one recording effect on the same object under the ability. Tests add
// their conditions to that object first and initialise the ability afterwards, since
// initialisation is what fills the effect's condition list.
class ConditionTest : public AbilityTest {
protected:
    // The base set-up must run first: AddEvent parents its object to the ability, and AddRecorder
    // hands over the shared trace, both of which are created there.
    void SetUp() override {
        AbilityTest::SetUp();
        event = AddEvent<DM::AbilityStartEvent>();
        effect = AddRecorder(event, "effect");
    }
    template <class C>
    Ref<C> Add() {
        // The recorder sits on the event's object too, so a condition added here belongs to
        // `effect`.
        return event->gameObject()->AddComponent<C>();
    }
    // The effect's verdict once initialised with whatever conditions its object carries.
    bool Check(const CheckConditionData& data) {
        // Initialises on each call and without the upgrade, so it suits tests that ask once. Tests
        // that ask repeatedly initialise the ability themselves and then call the effect directly.
        ability->Initialize(avatar, false);
        return effect->CheckConditions(data);
    }
    // The move path is left null; a test that needs one builds its own CheckConditionData. Passing
    // {} as the projectile gives a null reference, which stands for "no shot".
    CheckConditionData Data(const Ref<DM::Projectile>& projectile, std::shared_ptr<ImpactRecord> impact = nullptr) {
        return CheckConditionData(ability, projectile, std::move(impact), nullptr);
    }

    Ref<DM::AbilityStartEvent> event;
    Ref<RecordingEffect> effect;
};

TEST_F(ConditionTest, ModesCombineTheConditionsInOrderAndStopEarly) {
    struct Case {
        const char* name;
        DM::ConditionMode mode;
        std::vector<bool> answers;
        bool expected;
        int32_t asked;  // conditions checked before the answer
    };
    // With no conditions even the unknown mode 7 passes, so the empty list is settled before the
    // mode is looked at. The same kind of mode throws once there is a condition to combine, as the
    // next test shows.
    const std::vector<Case> cases = {
        {"no conditions, All", DM::ConditionMode::All, {}, true, 0},
        {"no conditions, Any", DM::ConditionMode::Any, {}, true, 0},
        {"no conditions, unknown mode", static_cast<DM::ConditionMode>(7), {}, true, 0},
        {"All, all true", DM::ConditionMode::All, {true, true}, true, 2},
        {"All, one false", DM::ConditionMode::All, {false, true}, false, 1},
        {"Any, all false", DM::ConditionMode::Any, {false, false}, false, 2},
        {"Any, one true", DM::ConditionMode::Any, {true, false}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object per case keeps the conditions of earlier cases out of this one's list and
        // counts.
        Ref<GameObject> go = GameObject::New("Effect");
        Ref<RecordingEffect> subject = go->AddComponent<RecordingEffect>();
        subject->conditionMode = c.mode;
        std::vector<Ref<FlagCondition>> conditions;
        for (bool answer : c.answers) conditions.push_back(AddCondition(go, answer));
        // Comes after the conditions are added, because the effect collects them from its object
        // here.
        subject->Initialize(event);
        EXPECT_EQ(subject->CheckConditions(Data({})), c.expected);
        // The total also proves the order. For All with {false, true}, starting at the second
        // condition would get a true and have to go on, giving 2 checks instead of 1.
        int32_t asked = 0;
        for (const auto& condition : conditions) asked += condition->checks;
        EXPECT_EQ(asked, c.asked);
    }
}

TEST_F(ConditionTest, AnUnknownModeWithConditionsFails) {
    AddCondition(event->gameObject(), true);
    effect->conditionMode = static_cast<DM::ConditionMode>(2);
    ability->Initialize(avatar, false);
    // Called directly, the effect throws to its caller at once; raised through the event below,
    // the same failure arrives stored in the returned task.
    EXPECT_THROW(effect->CheckConditions(Data({})), Engine::NotImplementedException);
    // Raised through the event, the failure reaches the raiser.
    Task<> raised = event->OnAbilityStart(ability);
    // Must stop the test when it fails, since rethrowing a null exception pointer is undefined. No
    // Step is needed beforehand: the task has already faulted when the call returns.
    ASSERT_TRUE(raised.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(raised.Exception()), Engine::NotImplementedException);
}

// Each projectile condition is set up to fail when it looks at the shot: with no
// shot, or a destroyed one, it passes without looking.
TEST_F(ConditionTest, ProjectileConditionsPassWithoutALiveProjectile) {
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const std::vector<Case> cases = {
        {"block",
         [&] {
             // The threshold of 1000 is far above the block the avatar has here, so the condition
             // fails whenever it really compares.
             auto c = Add<DM::BlockAmountCondition>();
             c->comparison = CompareOp::GreaterThan;
             c->value = 1000;
         }},
        {"bounces",
         [&] {
             auto c = Add<DM::BounceCountCondition>();
             c->comparison = CompareOp::GreaterThan;
             c->value = std::make_shared<DM::VariableReference>(1000);
         }},
        {"arena", [&] { Add<DM::ImpactArenaCondition>(); }},
        {"attacking core", [&] { Add<DM::ImpactAttackingCoreCondition>(); }},
        {"core", [&] { Add<DM::ImpactCoreCondition>(); }},
        {"scale", [&] { Add<DM::ImpactScaleCondition>(); }},
        {"grinding", [&] { Add<DM::IsGrindingCondition>(); }},
        {"tag", [&] { Add<DM::ProjectileTag>()->tag = "Never"; }},
        {"steps",
         [&] {
             auto c = Add<DM::StepsTakenCondition>();
             c->comparison = CompareOp::GreaterThan;
             c->value = 1000;
         }},
    };
    for (const Case& c : cases) c.add();
    Ref<DM::Projectile> shot = MakeShot();
    // The bounce condition reads the shot's own path and throws when there is none, so the live
    // check needs this one.
    shot->movePath = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
    auto wall = MakeImpact(shot, {});  // hit nothing: no arena, no core, no scale

    ability->Initialize(avatar, false);
    EXPECT_FALSE(effect->CheckConditions(Data(shot, wall))) << "the live shot is looked at";
    // One failing condition is enough to make the combined verdict false, so each is also asked
    // alone to prove that it fails by itself.
    for (const auto& condition : effect->conditions) {
        Ref<RecordingEffect> alone = GameObject::New("Alone")->AddComponent<RecordingEffect>();
        // The list is assigned directly, so this effect needs no Initialize and shares the
        // condition already set up above.
        alone->conditions = {condition};
        EXPECT_FALSE(alone->CheckConditions(Data(shot, wall))) << condition->GetType().Name().str();
        // Only the projectile differs from the line before; the impact is still passed, so the
        // missing shot alone turns the verdict.
        EXPECT_TRUE(alone->CheckConditions(Data({}, wall))) << condition->GetType().Name().str();
    }

    // `shot` still holds its reference after this, so the conditions have to notice a destroyed
    // object and not just a null one.
    Engine::Object::Destroy(Ref<Engine::Object>(shot->gameObject()));
    Step();
    EXPECT_TRUE(effect->CheckConditions(Data(shot, wall)));
}

TEST_F(ConditionTest, ImpactConditionsPassWithoutAnImpact) {
    Add<DM::ImpactArenaCondition>();
    Add<DM::ImpactAttackingCoreCondition>();
    Add<DM::ImpactCoreCondition>();
    Add<DM::ImpactScaleCondition>();
    Add<DM::ImpactNonDamageableCondition>();
    // The shot is alive, so the projectile rule cannot be what lets these pass; it is the null
    // impact.
    EXPECT_TRUE(Check(Data(MakeShot(), nullptr)));
}

TEST_F(ConditionTest, ProjectileConditionsReadTheLiveShotNotTheEventsPath) {
    Ref<DM::Projectile> shot = MakeShot();
    shot->movePath = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
    shot->movePath->bounceCount(1);
    shot->stepsMoved = 4;
    shot->isGrinding = true;
    shot->gameObject()->tag("Piercer");
    // Passed as the data's path with 5 bounces while the shot's own path has 1. The condition
    // wants exactly 1, so reading the wrong path would fail the check.
    auto stale = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
    stale->bounceCount(5);

    auto bounces = Add<DM::BounceCountCondition>();
    bounces->comparison = CompareOp::Equal;
    bounces->value = std::make_shared<DM::VariableReference>(1);
    auto steps = Add<DM::StepsTakenCondition>();
    steps->comparison = CompareOp::DivisibleBy;
    steps->value = 2;
    Add<DM::IsGrindingCondition>();
    Add<DM::ProjectileTag>()->tag = "Piercer";
    ability->Initialize(avatar, false);

    EXPECT_TRUE(effect->CheckConditions(CheckConditionData(ability, shot, nullptr, stale)));
    // Changed without initialising again, so the verdict can only turn if the steps are read at
    // check time: 4 divides by 2, 5 leaves 1. The other conditions still hold, which shows that
    // one failure is enough in the effect's default mode.
    shot->stepsMoved = 5;
    EXPECT_FALSE(effect->CheckConditions(CheckConditionData(ability, shot, nullptr, stale)));
}

TEST_F(ConditionTest, ABounceConditionOnAShotNeverFiredFails) {
    auto bounces = Add<DM::BounceCountCondition>();
    bounces->value = std::make_shared<DM::VariableReference>(1);
    // MakeShot assigns no move path. A live shot without one is an error and does not pass the way
    // a missing shot does.
    EXPECT_THROW(Check(Data(MakeShot())), Engine::NullReferenceException);
}

TEST_F(ConditionTest, BlockAndVariableConditionsReadTheAbilitysAvatarAndNumbers) {
    auto block = Add<DM::BlockAmountCondition>();
    block->comparison = CompareOp::GreaterOrEqual;
    block->value = 2;
    auto counter = Add<DM::VariableCounterCondition>();
    // Built from a string, the reference names one of the ability's variables; built from a
    // number, as in the bounce tests, it stands for that number.
    counter->variable = std::make_shared<DM::VariableReference>(Engine::String("plain"));
    counter->comparison = CompareOp::Equal;
    counter->value = 9;  // the upgraded base
    // The upgrade flag selects the second number of "plain" from the fixture's data, 9 instead of
    // 7.
    ability->Initialize(avatar, true);
    Ref<DM::Projectile> shot = MakeShot();

    EXPECT_FALSE(effect->CheckConditions(Data(shot)));
    // Gained after initialisation, so the condition must read the avatar's current block. The
    // counter already matched, which leaves the block as the reason for the earlier false.
    static_cast<void>(avatar->entity()->block()->Gain(2));
    EXPECT_TRUE(effect->CheckConditions(Data(shot)));
    // The variable condition is asked even with no projectile.
    counter->value = 7;
    // Without a shot the block condition passes, so this false comes from the counter alone: the
    // variable is still 9 and is now compared with 7.
    EXPECT_FALSE(effect->CheckConditions(Data({})));
}

TEST_F(ConditionTest, ImpactConditionsByWhatWasHit) {
    const int32_t core = 12, scale = 13, breakable = 17, other = 0;
    Ref<DM::Projectile> shot = MakeShot();
    struct Case {
        const char* name;
        std::vector<int32_t> layers;  // one hit entity per layer
        bool arena;
        bool destroyFirst;
        bool expectCore, expectScale, expectArena, expectNonDamageable;
    };
    // The core case puts another entity first, so a condition that looked only at the first hit
    // would miss it. Non-damageable holds only when neither the arena nor a living entity was hit,
    // which is why a core destroyed since then counts like hitting nothing.
    const std::vector<Case> cases = {
        {"nothing hit", {}, false, false, false, false, false, true},
        {"only an arena wall", {}, true, false, false, false, true, false},
        {"a core", {other, core}, false, false, true, false, false, false},
        {"a scale", {scale}, false, false, false, true, false, false},
        {"a breakable", {breakable}, false, false, false, false, false, false},
        {"a core destroyed since", {core}, false, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto impact = MakeImpact(shot, {});
        impact->didHitArena = c.arena;
        for (int32_t layer : c.layers) impact->AddEntity(MakeTarget("Hit", 1, 0, layer));
        // Indexing the first hit requires a case with at least one layer. The immediate form takes
        // effect before the conditions are asked, with no Step between.
        if (c.destroyFirst) Engine::Object::DestroyImmediate(Ref<Engine::Object>(impact->hitEntities[0]->gameObject()));
        // The pointer argument only carries the condition's type and is never dereferenced. Each
        // condition is new and asked directly, without an effect or any initialisation, so one
        // verdict cannot influence another.
        auto ask = [&](auto* tag) {
            using C = std::remove_pointer_t<decltype(tag)>;
            Ref<C> condition = GameObject::New("Condition")->AddComponent<C>();
            return condition->CheckCondition(Data(shot, impact));
        };
        EXPECT_EQ(ask(static_cast<DM::ImpactCoreCondition*>(nullptr)), c.expectCore);
        EXPECT_EQ(ask(static_cast<DM::ImpactScaleCondition*>(nullptr)), c.expectScale);
        EXPECT_EQ(ask(static_cast<DM::ImpactArenaCondition*>(nullptr)), c.expectArena);
        EXPECT_EQ(ask(static_cast<DM::ImpactNonDamageableCondition*>(nullptr)), c.expectNonDamageable);
    }
}

} // namespace
} // namespace AbilityTests
