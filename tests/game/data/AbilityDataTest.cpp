// Ability variables, counters, the calculation callback, frozen values,
// variable references, tooltips and glyph lookups.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "engine/core/Exceptions.h"
#include "game/data/AbilityData.h"
#include "game/data/ArcaneGlyphsData.h"
#include "game/data/VariableReference.h"

namespace DataTests {
namespace {

using namespace DM;
using Engine::Ref;

// Checks how an ability's numbers are resolved: a VariableReference reads a frozen value first,
// and otherwise gets what CalculateVariable gives, which is the last callback answer or, with no
// subscriber, the base value for the upgraded flag. The fixture builds a fresh ability for each
// test, so a test may freeze variables, reset counters or replace lists freely. Answer objects
// play the subscribers; changing their value after subscribing shows whether a number was stored
// or is worked out again. The later tests cover failed lookups, the steps variable, upgraded texts
// and glyphs.
std::shared_ptr<AbilityVariable> Variable(const char* id, int32_t base, int32_t upgraded = -1,
                                          VariableType type = VariableType::Generic) {
    auto v = std::make_shared<AbilityVariable>();
    v->id = id;
    v->baseValue = base;
    v->upgradedBaseValue = upgraded;
    v->type = type;
    return v;
}

// Shared with the callback through a shared_ptr, so a test can change value or read calls after
// subscribing. Answer{10} fills the members in order, so value must stay first.
struct Answer {
    int32_t value;
    int32_t calls = 0;
    // The variable passed in is ignored: one Answer gives the same number for "damage" and
    // "bounces".
    int32_t Calculate(const std::shared_ptr<AbilityVariable>&) {
        ++calls;
        return value;
    }
};

class AbilityDataTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        ability = Make<AbilityData>("Volley");
        ability->displayName = "Volley";
        // "damage" has no upgraded value, "bounces" goes from 3 to 5, and "steps" stands last, so
        // a search for the Steps type must pass two Generic entries.
        ability->variables = {Variable("damage", 3), Variable("bounces", 3, 5), Variable("steps", 6, 8, VariableType::Steps)};
        auto counter = std::make_shared<AbilityCounter>();
        counter->id = "hits";
        // The start value is not yet the current value; the counter reads 0 until Reset copies the
        // 2 over.
        counter->startValue = 2;
        ability->counters = {counter};
    }

    // Returns the callback so that the caller can hand it to -= later.
    VariableCalculationCallback Subscribe(const std::shared_ptr<Answer>& answer) {
        VariableCalculationCallback callback(answer, &Answer::Calculate);
        ability->onCalculateVariable += callback;
        return callback;
    }

    Ref<AbilityData> ability;
};

TEST_F(AbilityDataTest, BaseValuesFollowTheUpgradedFlagOnlyWhenAnUpgradedValueIsSet) {
    EXPECT_EQ(ability->CalculateVariable("damage", false), 3);
    EXPECT_EQ(ability->CalculateVariable("damage", true), 3);  // -1: the base value serves
    EXPECT_EQ(ability->CalculateVariable("bounces", false), 3);
    EXPECT_EQ(ability->CalculateVariable("bounces", true), 5);
    EXPECT_EQ(ability->GetVariable("bounces")->GetBaseValue(true), 5);
}

// Each calculation runs both subscribers and keeps the later answer, so the 10 is worked out and
// dropped. Two calculations give each Answer two calls.
TEST_F(AbilityDataTest, TheLastSubscribersAnswerWinsOverBothBaseValues) {
    auto first = std::make_shared<Answer>(Answer{10});
    auto last = std::make_shared<Answer>(Answer{20});
    Subscribe(first);
    VariableCalculationCallback lastCallback = Subscribe(last);
    EXPECT_EQ(ability->CalculateVariable("damage", false), 20);
    EXPECT_EQ(ability->CalculateVariable("bounces", true), 20);
    EXPECT_EQ(first->calls, 2);  // every subscriber is called
    EXPECT_EQ(last->calls, 2);

    ability->onCalculateVariable -= lastCallback;
    EXPECT_EQ(ability->CalculateVariable("damage", false), 10);
    // A new callback on the same object and method equals the subscribed one, so removal does not
    // need the original. With no subscriber left, the base value 3 is back.
    ability->onCalculateVariable -= VariableCalculationCallback(first, &Answer::Calculate);
    EXPECT_EQ(ability->CalculateVariable("damage", false), 3);
}

TEST_F(AbilityDataTest, FreezeFixesTheValueReferencesReadUntilUnfrozen) {
    auto answer = std::make_shared<Answer>(Answer{7});
    Subscribe(answer);
    auto damage = ability->GetVariable("damage");
    VariableReference reference("damage");
    // Freeze asks the callback at once and stores its 7; the later change to 9 does not reach the
    // stored number.
    damage->Freeze(ability, false);
    ASSERT_TRUE(damage->frozenValue().has_value());

    answer->value = 9;
    EXPECT_EQ(reference.GetValue(ability, false), 7);
    EXPECT_EQ(ability->CalculateVariable("damage", false), 9);  // not consulted here

    damage->Unfreeze();
    EXPECT_EQ(reference.GetValue(ability, false), 9);
    EXPECT_EQ(ability->CalculateVariable("damage", false), 9);
}

// Stored zero and nothing stored must stay distinct. If 0 were taken as unset, the reference would
// ask the callback again and read 4.
TEST_F(AbilityDataTest, AFrozenZeroIsStillAFrozenValue) {
    auto answer = std::make_shared<Answer>(Answer{0});
    Subscribe(answer);
    auto damage = ability->GetVariable("damage");
    damage->Freeze(ability, true);
    answer->value = 4;
    EXPECT_EQ(VariableReference("damage").GetValue(ability, true), 0);
}

TEST_F(AbilityDataTest, FreezeWithoutACallbackTakesTheBaseValueForTheUpgradedFlag) {
    auto bounces = ability->GetVariable("bounces");
    bounces->Freeze(ability, true);
    // The flag given to Freeze decides: 5 was stored for upgraded, and the false passed here no
    // longer matters. Unfrozen, this read would give 3.
    EXPECT_EQ(VariableReference("bounces").GetValue(ability, false), 5);
}

TEST_F(AbilityDataTest, VariableReferencesReadFixedValuesVariablesAndCounters) {
    EXPECT_EQ(VariableReference(4).GetValue(nullptr, false), 4);  // no ability needed
    EXPECT_EQ(VariableReference("bounces").GetValue(ability, true), 5);

    // Constructing from a mode sets no id, so the id is assigned separately.
    VariableReference counter(VariableReference::Mode::Counter);
    counter.id = "hits";
    EXPECT_EQ(counter.GetValue(ability, false), 0);  // never reset
    ability->GetCounter("hits")->Reset();
    EXPECT_EQ(counter.GetValue(ability, false), 2);
    ability->GetCounter("hits")->value(5);
    EXPECT_EQ(counter.GetValue(ability, false), 5);

    EXPECT_THROW(VariableReference("damage").GetValue(nullptr, false), Engine::NullReferenceException);
    EXPECT_THROW(counter.GetValue(nullptr, false), Engine::NullReferenceException);
}

TEST_F(AbilityDataTest, VariableReferenceConstructorsSetTheirModes) {
    EXPECT_EQ(VariableReference().GetMode(), VariableReference::Mode::Variable);
    EXPECT_TRUE(VariableReference().GetId().IsNull());
    EXPECT_EQ(VariableReference("x").GetMode(), VariableReference::Mode::Variable);
    EXPECT_EQ(VariableReference("x").GetId(), "x");
    // A literal 0 must pick the number constructor and not be taken for a null id.
    EXPECT_EQ(VariableReference(0).GetMode(), VariableReference::Mode::Value);
    EXPECT_EQ(VariableReference(VariableReference::Mode::Counter).GetMode(), VariableReference::Mode::Counter);
}

TEST_F(AbilityDataTest, AnUnknownModeIsNotImplementedAndNamesTheMode) {
    // The cast produces a mode outside the three named ones, to reach the fallback of GetValue.
    VariableReference reference(static_cast<VariableReference::Mode>(7));
    try {
        reference.GetValue(ability, false);
        FAIL() << "expected NotImplementedException";
    } catch (const Engine::NotImplementedException& e) {
        EXPECT_NE(std::string(e.what()).find('7'), std::string::npos) << e.what();
    }
}

TEST_F(AbilityDataTest, UnknownIdsAreArgumentErrorsNamingTheId) {
    // The unary plus turns each captureless lambda into a plain function pointer. Without it the
    // lambdas have different types and the braced list has no common element type.
    for (auto lookup : {+[](AbilityData& a) { a.GetVariable("frost"); }, +[](AbilityData& a) { a.GetCounter("frost"); },
                        +[](AbilityData& a) { a.CalculateVariable("frost", false); },
                        +[](AbilityData& a) { VariableReference("frost").GetValue(Ref<AbilityData>(&a), false); }}) {
        try {
            lookup(*ability);
            ADD_FAILURE() << "expected ArgumentException";
        } catch (const Engine::ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find("'frost'"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(ability->GetVariable("Damage"), Engine::ArgumentException);  // exact match
}

TEST_F(AbilityDataTest, EmptyEntriesFailWhenTheSearchReachesThem) {
    // The list is now damage, null, bounces, steps: a search that stops at index 0 succeeds, one
    // that goes on meets the null at index 1.
    ability->variables.insert(ability->variables.begin() + 1, nullptr);
    EXPECT_EQ(ability->GetVariable("damage")->baseValue, 3);  // found before the gap
    EXPECT_THROW(ability->GetVariable("bounces"), Engine::NullReferenceException);
}

TEST_F(AbilityDataTest, TheStepsVariableIsTheFirstOfTypeSteps) {
    EXPECT_EQ(ability->GetStepsVariable()->id, "steps");
    ability->variables.push_back(Variable("range", 2, -1, VariableType::Steps));
    EXPECT_EQ(ability->GetStepsVariable()->id, "steps");
    // With no Steps variable the result is null, unlike GetVariable, which throws for an unknown
    // id.
    ability->variables = {Variable("damage", 1)};
    EXPECT_EQ(ability->GetStepsVariable(), nullptr);
}

TEST_F(AbilityDataTest, DisplayNamesAndTooltipTextsSwitchWhenUpgraded) {
    EXPECT_EQ(ability->GetDisplayName(false), "Volley");
    EXPECT_EQ(ability->GetDisplayName(true), Engine::String("Volley") + AbilityData::upgradedNameSuffix);
    EXPECT_NE(ability->GetDisplayName(true), ability->GetDisplayName(false));

    struct Case {
        const char* upgradedText;
        bool upgraded;
        const char* shown;
    };
    // The upgraded text is shown when the flag is set and the text holds more than whitespace;
    // null, empty and blank texts fall back to the normal one.
    for (const Case& c : {Case{"Hits twice.", true, "Hits twice."}, Case{"Hits twice.", false, "Hits once."},
                          Case{"   ", true, "Hits once."}, Case{"", true, "Hits once."}, Case{nullptr, true, "Hits once."},
                          Case{"\t\n", true, "Hits once."}}) {
        TooltipData tooltip;
        tooltip.text = "Hits once.";
        tooltip.upgradedText = c.upgradedText;
        EXPECT_EQ(tooltip.GetText(c.upgraded), c.shown) << (c.upgradedText ? c.upgradedText : "(null)");
    }
}

TEST_F(AbilityDataTest, GlyphsAreFoundByExactId) {
    auto glyphs = Make<ArcaneGlyphsData>("Glyphs");
    // "moon" appears twice to show that the first match wins. An unknown id gives null here, not
    // an exception.
    for (const char* id : {"moon", "sun", "moon"}) {
        auto glyph = std::make_shared<GlyphData>();
        glyph->id = id;
        glyphs->glyphs.push_back(glyph);
    }
    EXPECT_EQ(glyphs->GetGlyph("moon"), glyphs->glyphs[0]);
    EXPECT_EQ(glyphs->GetGlyph("sun"), glyphs->glyphs[1]);
    EXPECT_EQ(glyphs->GetGlyph("Sun"), nullptr);
}

} // namespace
} // namespace DataTests
