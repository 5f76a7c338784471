// The ability's variable modifiers: the id gate, the operations in 32-bit
// arithmetic, the operand sources and their order through the ability's
// calculation.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/AbilityVariableModifier.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/data/VariableReference.h"
#include "game/state/BeastStats.h"
#include "support/LogCapture.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

using DM::AbilityVariableModifier;
using Operation = DM::AbilityVariableModifier::Operation;
using Source = DM::AbilityVariableModifier::Modifier;

// Does nothing when started or stopped; the tests need only its type and the amount the avatar
// holds of it.
class MarkStatus : public DM::StatusEffect {
public:
    void StartListeners() override {}
    void StopListeners() override {}
};

// Puts modifiers on whatever the fixture's ability currently points to. A test that makes its own
// ability must assign it there before calling Modifier.
class VariableModifierTest : public AbilityTest {
protected:
    // A modifier on the ability's own object for `variable`, adding a fixed operand by default.
    Ref<AbilityVariableModifier> Modifier(const char* variable, Operation operation = Operation::Add,
                                          int32_t operand = 0, int32_t order = 0) {
        // Each call adds one more component to the same object, in call order. The equal orders
        // case relies on that order.
        Ref<AbilityVariableModifier> modifier = ability->gameObject()->AddComponent<AbilityVariableModifier>();
        modifier->variable = std::make_shared<DM::VariableReference>(Engine::String(variable));
        modifier->operation = operation;
        modifier->modifier = Source::Variable;
        // A reference made from a number is a fixed operand, while one made from a string names a
        // variable to look up.
        modifier->modifierVariable = std::make_shared<DM::VariableReference>(operand);
        modifier->order = order;
        return modifier;
    }
    // The value parameter is a local copy that ApplyModifier changes in place, so the caller's
    // number stays as it was and the result is returned.
    int32_t Apply(const Ref<AbilityVariableModifier>& modifier, const char* id, int32_t value) {
        // Goes to this one modifier directly, past the ability's calculation, so other modifiers
        // on the object have no say.
        modifier->ApplyModifier(Engine::String(id), value);
        return value;
    }
};

// Pins down the edges of the arithmetic: wrapping on overflow, division that cuts toward zero, and
// the two exceptions.
TEST_F(VariableModifierTest, OperationsUseThirtyTwoBitArithmeticTowardZero) {
    struct Case {
        Operation operation;
        int32_t value, operand, expected;
    };
    // INT_MAX times 2 is 4294967294, whose low 32 bits read as -2. Dividing -7 by 2 gives -3.5,
    // cut to -3 where rounding down would give -4. Signed overflow is undefined in C++, so the
    // wrapping has to be done on purpose and not left to a plain addition or product.
    const std::vector<Case> cases = {
        {Operation::Set, 5, -3, -3},           {Operation::Add, 5, 2, 7},
        {Operation::Add, INT_MAX, 1, INT_MIN},  // wraps
        {Operation::Multiply, 5, 3, 15},       {Operation::Multiply, INT_MAX, 2, -2},
        {Operation::Divide, -7, 2, -3},        {Operation::Divide, 7, -2, -3},
        {Operation::Divide, 7, 2, 3},
    };
    for (const Case& c : cases) {
        // Modifiers pile up on the ability from case to case, but Apply reaches only the one it is
        // given.
        Ref<AbilityVariableModifier> modifier = Modifier("plain", c.operation, c.operand);
        EXPECT_EQ(Apply(modifier, "plain", c.value), c.expected)
            << "operation " << static_cast<int32_t>(c.operation) << " of " << c.value << " by " << c.operand;
    }
    // Integer division by zero is undefined in C++, so the exception depends on the operand being
    // tested before the division.
    EXPECT_THROW(Apply(Modifier("plain", Operation::Divide, 0), "plain", 4), Engine::DivideByZeroException);
    // 4 is none of the four operations used above. The operand 1 is a valid one, so the failure
    // can only come from the operation.
    EXPECT_THROW(Apply(Modifier("plain", static_cast<Operation>(4), 1), "plain", 4), Engine::NotImplementedException);
}

// The modifier is spoilt in both its source and its operation, so touching either would throw. The
// two calls with foreign ids must come back with 5 unchanged.
TEST_F(VariableModifierTest, AnotherVariablesIdLeavesTheValueAloneWithoutReadingTheOperand) {
    Ref<AbilityVariableModifier> broken = Modifier("plain");
    broken->modifier = static_cast<Source>(42);  // would fail if read
    broken->operation = static_cast<Operation>(42);
    EXPECT_EQ(Apply(broken, "Plain", 5), 5);  // ordinal: case counts
    EXPECT_EQ(Apply(broken, "damage", 5), 5);
    // The matching id is the counter-check: it proves that the modifier really is broken and that
    // the id alone protected the two calls above.
    EXPECT_THROW(Apply(broken, "plain", 5), Engine::NotImplementedException);
}

// The lower order runs first. Starting from 5, adding first gives (5 + 2) * 3 = 21 and multiplying
// first gives 5 * 3 + 2 = 17. With equal orders the add, attached first, must stay first, so the
// ordering has to be stable.
TEST_F(VariableModifierTest, ModifiersApplyByOrderThroughTheAbilitysCalculation) {
    struct Case {
        const char* name;
        int32_t addOrder, multiplyOrder;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"add first", 1, 2, 21},
        {"multiply first", 2, 1, 17},
        {"equal orders keep component order", 0, 0, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Data and ability are new for each case, so modifiers of an earlier case cannot join in.
        auto data = MakeData({{"x", 5, 5, DM::VariableType::Generic}});
        Ref<DM::SwordShieldAbility> subject = MakeAbility<DM::SwordShieldAbility>(data, DM::AbilityMovementType::None);
        // Modifier attaches to the fixture's ability, so it must point at the new subject before
        // the two calls below.
        ability = subject;
        Modifier("x", Operation::Add, 2, c.addOrder);
        Modifier("x", Operation::Multiply, 3, c.multiplyOrder);
        // Comes after both modifiers are attached, so they are on the object when the ability sets
        // itself up.
        subject->Initialize(avatar, false);
        EXPECT_EQ(data->CalculateVariable(Engine::String("x"), false), c.expected);
    }
}

// Gives the avatar and the beast known amounts, then reads the operand from each source in turn
// through GetModifierValue, without applying any operation.
TEST_F(VariableModifierTest, OperandSources) {
    Ref<DM::FightManager> fight = MakeFight();
    Ref<DM::Battle::Beast> beast = GameObject::New<DM::Battle::Beast>("Beast")->GetComponent<DM::Battle::Beast>();
    // The last three numbers differ so that a mix-up of strength, defense and aggro shows: they
    // must come back as 11, 12 and 13.
    beast->stats(std::make_shared<DM::BeastStats>(5, 11, 12, 13));
    fight->beast(beast);
    std::shared_ptr<GameObject> statusAsset = GameObject::NewAsset<MarkStatus>("Mark");
    // The modifier names a status by a prefab's component, and the same prefab is later given to
    // the avatar.
    Ref<MarkStatus> statusPrefab = statusAsset->GetComponent<MarkStatus>();
    // Initialized as upgraded, which the first row depends on: it expects the upgraded value of
    // "plain", 9.
    ability->Initialize(avatar, true);
    // Raising the maximum to 6 with SetToMax fills health up as well, so the health row can expect
    // 6.
    Engine::Discard(avatar->entity()->health()->SetMax(6, DM::ResourceMaxBehaviour::SetToMax));
    static_cast<void>(avatar->entity()->block()->Gain(3));
    static_cast<void>(avatar->ammo()->SetAmount(2));
    static_cast<void>(avatar->charge()->Gain(9));

    struct Case {
        const char* name;
        // Changes only what differs from the helper's defaults. The strength row sets no stat at
        // all and so also shows that strength is the default.
        std::function<void(AbilityVariableModifier&)> set;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"a variable, upgraded",
         [](AbilityVariableModifier& m) {
             m.modifierVariable = std::make_shared<DM::VariableReference>(Engine::String("plain"));
         },
         9},
        {"a status the avatar lacks",
         [&](AbilityVariableModifier& m) {
             m.modifier = Source::StatusEffect;
             m.modifierStatusEffectType = statusPrefab;
         },
         0},
        {"health", [](AbilityVariableModifier& m) { m.modifier = Source::Health; }, 6},
        {"block", [](AbilityVariableModifier& m) { m.modifier = Source::Block; }, 3},
        {"beast strength", [](AbilityVariableModifier& m) { m.modifier = Source::BeastStat; }, 11},
        {"beast defense",
         [](AbilityVariableModifier& m) {
             m.modifier = Source::BeastStat;
             m.modifierBeastStat = DM::BeastStat::Defense;
         },
         12},
        {"beast aggro",
         [](AbilityVariableModifier& m) {
             m.modifier = Source::BeastStat;
             m.modifierBeastStat = DM::BeastStat::Aggro;
         },
         13},
        {"ammo", [](AbilityVariableModifier& m) { m.modifier = Source::Ammo; }, 2},
        {"charge", [](AbilityVariableModifier& m) { m.modifier = Source::Charge; }, 9},
    };
    for (const Case& c : cases) {
        Ref<AbilityVariableModifier> modifier = Modifier("plain", Operation::Set);
        c.set(*modifier);
        // Only the operand is read, so the Set operation passed above plays no part.
        EXPECT_EQ(modifier->GetModifierValue(), c.expected) << c.name;
    }

    Ref<AbilityVariableModifier> status = Modifier("plain", Operation::Set);
    status->modifier = Source::StatusEffect;
    status->modifierStatusEffectType = statusPrefab;
    // The table gave 0 for this status while the avatar lacked it. Now it holds 4, and the
    // modifier, made before the status arrived, must find it.
    avatar->AddStatusEffect(statusPrefab, 4);
    EXPECT_EQ(status->GetModifierValue(), 4);

    // The operand is read live, at each calculation.
    Ref<AbilityVariableModifier> ammo = Modifier("plain", Operation::Set);
    ammo->modifier = Source::Ammo;
    // Ammo stood at 2 when the modifier was made; an operand stored at that time would give 2 and
    // not 1.
    static_cast<void>(avatar->ammo()->SetAmount(1));
    EXPECT_EQ(ammo->GetModifierValue(), 1);

    Ref<AbilityVariableModifier> bad = Modifier("plain", Operation::Set);
    bad->modifier = Source::BeastStat;
    // A known source with a stat beyond the three tested above must throw, not fall back to one of
    // them.
    bad->modifierBeastStat = static_cast<DM::BeastStat>(3);
    EXPECT_THROW(bad->GetModifierValue(), Engine::NotImplementedException);
    bad->modifier = static_cast<Source>(8);
    EXPECT_THROW(bad->GetModifierValue(), Engine::NotImplementedException);
}

// Inertia reads the hammer's combo. On another ability it counts as 0 and logs a warning, so a
// misplaced modifier does not break the calculation.
TEST_F(VariableModifierTest, InertiaIsTheHammersComboAndNothingElsewhere) {
    auto data = MakeData({{"x", 1, 1, DM::VariableType::Generic}});
    Ref<DM::HammerAbility> hammer = MakeAbility<DM::HammerAbility>(data, DM::AbilityMovementType::None, "Hammer");
    ability = hammer;
    Ref<AbilityVariableModifier> onHammer = Modifier("x", Operation::Set);
    onHammer->modifier = Source::Inertia;
    hammer->Initialize(avatar, false);
    // Gained after Initialize, and the operand must follow it to 3.
    static_cast<void>(hammer->combo()->Gain(3));
    EXPECT_EQ(onHammer->GetModifierValue(), 3);

    // The modifier below has to land on the sword, so the fixture's ability is switched again. The
    // sword is read without being initialized.
    ability = MakeAbility<DM::SwordShieldAbility>(MakeData({}), DM::AbilityMovementType::None, "Sword");
    Ref<AbilityVariableModifier> onSword = Modifier("x", Operation::Set);
    onSword->modifier = Source::Inertia;
    // Must exist before the operand is read, since it counts what is logged from here on.
    Testing::LogCapture log;
    EXPECT_EQ(onSword->GetModifierValue(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

TEST_F(VariableModifierTest, AModifierFindsOnlyTheAbilityOnItsOwnObject) {
    Ref<AbilityVariableModifier> own = Modifier("plain");
    Ref<GameObject> below = GameObject::New("Below");
    // Parented before the modifier is added, so the ability is already above it when the component
    // wakes. That it still finds none shows the search does not climb.
    below->transform()->SetParent(ability->transform());
    Ref<AbilityVariableModifier> child = below->AddComponent<AbilityVariableModifier>();
    // Set without any call to Initialize: being added to the ability's object is enough.
    EXPECT_EQ(own->ability, ability);
    EXPECT_FALSE(child->ability.wasSet());
}

} // namespace
} // namespace AbilityTests
