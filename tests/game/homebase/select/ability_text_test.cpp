// The tooltip text builder and the ability detail panel: placeholder values
// styled against their base, the trigger lines, the steps line, the kind icon
// and the keyword explanations for mouse and gamepad players.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SelectFixture.h"
#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/dialogue/AbilityTextUtil.h"

namespace SelectTesting {
namespace {

using DM::AbilityTextUtil;
using DM::AbilityTrigger;

// These three helpers spell out the markup expected for a value below, above or equal to its base.
// Results are compared as whole strings, so a change of tag or colour in the text builder has to
// be repeated here.
std::string Below(int v) { return "<color=#E0604C>" + std::to_string(v) + "</color>"; }
std::string Above(int v) { return "<color=#62C46E>" + std::to_string(v) + "</color>"; }
std::string Equal(int v) { return "<b>" + std::to_string(v) + "</b>"; }

class AbilityTextTest : public SelectTest {
protected:
    // Runs the builder and hands back plain text for comparison. The completion check is an EXPECT
    // because a googletest ASSERT can only be used in a function returning void. The result is
    // read straight away without stepping any frames, so this helper suits only texts that build
    // successfully; faulted tasks are examined directly in the unknown id test.
    std::string Build(const Ref<DM::AbilityData>& ability, const char* text, bool upgraded) {
        Engine::Task<String> task = AbilityTextUtil::BuildTooltipString(ability, String(text), upgraded);
        EXPECT_TRUE(task.IsCompleted()) << "the text is built at once";
        return task.Result().str();
    }
};

// The value a callback answers for every variable, or none to use the base values.
struct Override : Engine::Shared {
    int32_t value = 0;
    int32_t Answer(const std::shared_ptr<DM::AbilityVariable>&) { return value; }
};

// Two things decide the style: which base applies, and how the current value compares with it. The
// table varies one at a time while the sentence around the value stays the same.
TEST_F(AbilityTextTest, EachValueIsStyledAgainstTheBaseOfTheShownUpgradeState) {
    struct Case {
        const char* name;
        // An upgradedBase of -1 means that no upgraded value was authored, in which case the plain
        // base is used even for an upgraded ability.
        int32_t base, upgradedBase;
        std::optional<int32_t> current;
        bool upgraded;
        std::string expected;
    };
    // The same numbers can give opposite styles. With base 2, upgraded base 4 and current value 3,
    // the upgraded ability compares 3 with 4 and shows it as below, while the ability that is not
    // upgraded compares 3 with 2 and shows it as above.
    const std::vector<Case> cases{
        {"no override: equal", 2, -1, std::nullopt, false, "Deals " + Equal(2) + " damage"},
        {"above", 2, -1, 3, false, "Deals " + Above(3) + " damage"},
        {"below", 2, -1, 1, false, "Deals " + Below(1) + " damage"},
        {"equal by override", 2, -1, 2, false, "Deals " + Equal(2) + " damage"},
        {"upgraded base serves when upgraded", 2, 4, std::nullopt, true, "Deals " + Equal(4) + " damage"},
        {"above the plain base, below the upgraded one", 2, 4, 3, true, "Deals " + Below(3) + " damage"},
        {"upgraded base unset: plain base", 2, -1, 3, true, "Deals " + Above(3) + " damage"},
        {"the upgraded base is ignored when not upgraded", 2, 4, 3, false, "Deals " + Above(3) + " damage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ability = Ability("Strike", {{"damage", c.base, c.upgradedBase}});
        // Kept in a local for the whole case, so the object behind the callback is still alive
        // when Build asks for the value.
        auto answer = std::make_shared<Override>();
        // The callback is added only when the case has a current value. Adding it regardless would
        // answer the default 0, which is an override like any other, and the "no override" rows
        // would no longer reach the base value.
        if (c.current) {
            answer->value = *c.current;
            ability->onCalculateVariable += DM::VariableCalculationCallback(answer, &Override::Answer);
        }
        EXPECT_EQ(Build(ability, "Deals [damage] damage", c.upgraded), c.expected);
    }
}

// Each text is compared in full, so the characters around a placeholder are checked along with the
// filled value.
TEST_F(AbilityTextTest, MatchesAreFoundInTheOriginalAndEachReplacesEveryOccurrence) {
    auto ability = Ability("Volley", {{"count", 3}, {"range", 5}});
    struct Case {
        const char* text;
        std::string expected;
    };
    // A placeholder needs an id directly between its brackets. A leading space, a leading digit,
    // empty brackets and a missing closing bracket all leave the text as written, without a fault.
    // In the doubled brackets only the inner pair matches, so the outer pair survives around the
    // bold 3.
    const std::vector<Case> cases{
        {"[count] arrows, [count] times", Equal(3) + " arrows, " + Equal(3) + " times"},
        {"[count][range]", Equal(3) + Equal(5)},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"[ count] [9lives] [] [count", "[ count] [9lives] [] [count"},
        {"[[count]]", "[" + Equal(3) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Build(ability, c.text, false), c.expected);
    }
}

TEST_F(AbilityTextTest, AReplacementThatLooksLikeAPlaceholderIsNotFilledAgain) {
    // Matches come from the authored text only: text produced by a replacement is never searched.
    auto ability = Ability("Odd", {{"a", 1}});
    EXPECT_EQ(Build(ability, "[a]", false), Equal(1));
}

// An id the ability does not have is reported through the task, so the call itself returns
// normally and the error has to be taken out of the task.
TEST_F(AbilityTextTest, AnUnknownIdFaultsTheTaskWithTheAbilitysArgumentError) {
    auto ability = Ability("Strike", {{"damage", 2}});
    struct Case {
        const char* text;
        const char* id;
    };
    // The second text shows that one known id does not save a text with an unknown one. The third
    // shows that ids are case sensitive: the ability has "damage", so "Damage" is unknown.
    for (const Case& c : std::vector<Case>{{"[speed]", "speed"}, {"[damage] then [speed]", "speed"}, {"[Damage]", "Damage"}}) {
        SCOPED_TRACE(c.text);
        Engine::Task<String> task = AbilityTextUtil::BuildTooltipString(ability, String(c.text), false);
        // This has to be an ASSERT, since rethrowing below needs a stored exception;
        // std::rethrow_exception has undefined behaviour on a null pointer.
        ASSERT_TRUE(task.IsFaulted());
        // Rethrowing is how the stored exception's type is checked. The last handler turns any
        // other type into a test failure, so it cannot escape the loop and skip the remaining
        // cases.
        try {
            std::rethrow_exception(task.Exception());
        } catch (const Engine::ArgumentException& e) {
            EXPECT_NE(std::string(e.what()).find(c.id), std::string::npos) << e.what();
        } catch (...) {
            ADD_FAILURE() << "not the ability's argument error";
        }
    }
    // With no ability to ask, a text with a placeholder also faults the task, and the call does
    // not throw.
    Engine::Task<String> none = AbilityTextUtil::BuildTooltipString({}, String("[damage]"), false);
    EXPECT_TRUE(none.IsFaulted());
}

// --- the detail panel ---------------------------------------------------

class DetailPanelTest : public SelectTest {
protected:
    // The base set-up has to come first, because the panel is made with the fixture's help.
    void SetUp() override {
        SelectTest::SetUp();
        view = DetailPanel();
        // Held as its users hold it; a popup nobody holds goes at the next update.
        view->hoverPopup()->Summon();
        // The kind icon is shown and hidden through its parent object, so visibility is checked on
        // the holder and the picture on the icon itself.
        holder = view->kindIcon->transform()->parent()->gameObject();
    }
    Ref<DM::PlayerAbilityDetailView> view;
    // Points into the panel's own hierarchy and owns nothing, so it is good only while the panel
    // exists.
    Engine::GameObject* holder = nullptr;
};

TEST_F(DetailPanelTest, FillsTitleTintAndOneLinePerTriggerInOrder) {
    auto ability = Ability("Ember Shot", {{"damage", 2}},
                           {{AbilityTrigger::OnImpact, "Hits for [damage]"},
                            {AbilityTrigger::OnFire, "<link=burn>Burns</link> on fire"}});
    ability->bgColor = Engine::Color(1.0f, 0.5f, 0.0f, 1.0f);
    // After the ability come the steps, the kind and the upgrade state. The upgrade state alone
    // puts the "+" after the title. The panel is read right after this call with no frame in
    // between, so title, tint and lines must be filled synchronously.
    FireAndForget(view->SetData(ability, std::nullopt, std::nullopt, true));
    EXPECT_EQ(view->ability(), ability);
    EXPECT_EQ(Shown(view->title), "Ember Shot+");
    EXPECT_EQ(view->tint->color(), ability->bgColor);
    auto lines = Lines(view);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Shown(lines[0]->nameText), "On impact");
    // The ability is shown upgraded but has no upgraded base, so 2 is compared with the plain base
    // 2 and comes out as equal.
    EXPECT_EQ(lines[0]->descriptionText->text().str(), "Hits for " + Equal(2));
    EXPECT_FALSE(lines[0]->icon->gameObject()->activeSelf()) << "a trigger look without an icon hides it";
    EXPECT_EQ(Shown(lines[1]->nameText), "On fire");
    EXPECT_EQ(lines[1]->icon->sprite(), fireIcon);
    EXPECT_TRUE(lines[1]->icon->gameObject()->activeSelf());

    // A second ability rebuilds the lines; the links of despawned lines no longer reach the panel.
    auto old = lines[1];
    FireAndForget(view->SetData(Ability("Plain", {}, {{AbilityTrigger::OnFire, "plain"}}), std::nullopt,
                                std::nullopt, false));
    // Lines are replaced, not added to: the two from the first ability give way to the single new
    // one.
    ASSERT_EQ(Lines(view).size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(DetailPanelTest, OnlyThePresenceOfStepsMattersAndTheKindIconHidesFor2OrNone) {
    auto ability = Ability("Shot", {{"steps", 6}}, {});
    view->stepsText->text("earlier");
    FireAndForget(view->SetData(ability, std::nullopt, std::nullopt, false));
    EXPECT_EQ(view->stepsText->text().str(), "earlier") << "no steps: the line is left as it was";
    // Passing 0 still counts as having steps. The number in the text is the ability's own "steps"
    // variable, 6, and not the argument.
    FireAndForget(view->SetData(ability, 0, std::nullopt, false));
    EXPECT_EQ(view->stepsText->text().str(), "Travels " + Equal(6) + " steps");

    struct Case {
        std::optional<int32_t> kind;
        bool shown;
        const char* sprite;
    };
    // Each case starts from the second sprite, so an unknown kind shows it is left alone.
    const std::vector<Case> cases{{std::nullopt, false, "second kind"},
                                  {0, true, "first kind"},
                                  {1, true, "second kind"},
                                  {2, false, "second kind"},
                                  {7, true, "second kind"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? std::to_string(*c.kind) : "none");
        view->kindIcon->sprite(view->secondKindSprite);
        FireAndForget(view->SetData(ability, std::nullopt, c.kind, false));
        EXPECT_EQ(holder->activeSelf(), c.shown);
        EXPECT_EQ(view->kindIcon->sprite()->name().str(), c.sprite);
    }
}

TEST_F(DetailPanelTest, WithTheMouseEnteringLinksAddsKeywordsAndAnyExitClearsThemAll) {
    auto ability = Ability("Shot", {}, {{AbilityTrigger::OnFire, "<link=burn>a</link> <link=chill>b</link>"}});
    FireAndForget(view->SetData(ability, std::nullopt, std::nullopt, false));
    // A gamepad player would have the keywords after one frame, so waiting two shows that the list
    // stays empty for the mouse and is not merely late.
    Step(2);
    EXPECT_TRUE(Keywords(view).empty()) << "a mouse player sees keywords only over links";
    auto hover = Lines(view)[0]->hoverText();
    hover->onPointerEnterLink.Invoke("burn");
    // The second link is entered without leaving the first, so keywords add up in the order of
    // entering.
    hover->onPointerEnterLink.Invoke("chill");
    EXPECT_EQ(Keywords(view), (std::vector<std::string>{"Burn", "Chill"}));
    // The exit event carries no link id, so the panel cannot tell which link was left and clears
    // the whole list.
    hover->onPointerExitLink.Invoke();
    EXPECT_TRUE(Keywords(view).empty());

    // An id without a keyword adds nothing to the list and logs exactly one error that names it.
    hover->onPointerEnterLink.Invoke("frost");
    EXPECT_TRUE(Keywords(view).empty());
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "frost"), 1);
}

TEST_F(DetailPanelTest, AGamepadPlayerSeesEveryKeywordOnceAFrameLater) {
    // The input device is static state that the panel consults, so both flags are set before the
    // ability is shown.
    Kelmo::PlatformState::isUsingMouse(false);
    Kelmo::PlatformState::isUsingGamepad(true);
    // The links read chill, burn, burn, chill across the two lines. Each keyword is listed at its
    // first appearance, which gives Chill, then Burn.
    auto ability = Ability("Shot", {},
                           {{AbilityTrigger::OnFire, "<link=chill>x</link> then <link=burn>y</link>"},
                            {AbilityTrigger::OnImpact, "<link=burn>again</link> <link=chill>z</link>"}});
    FireAndForget(view->SetData(ability, std::nullopt, std::nullopt, false));
    EXPECT_TRUE(Keywords(view).empty()) << "the lines are laid out first";
    Step();
    EXPECT_EQ(Keywords(view), (std::vector<std::string>{"Chill", "Burn"}));

    view->ClearAbility();
    EXPECT_EQ(view->ability(), nullptr);
    EXPECT_TRUE(Keywords(view).empty());
}

TEST_F(DetailPanelTest, ALineWithoutItsTriggerLookFailsAloneAndKeepsItsText) {
    // Leaves "kept" in the first line, which the next ability will reuse. The old text is what
    // later shows that the failing line was never written to.
    FireAndForget(view->SetData(Ability("First", {}, {{AbilityTrigger::OnFire, "kept"}}), std::nullopt,
                                std::nullopt, false));
    ASSERT_EQ(Lines(view)[0]->descriptionText->text().str(), "kept");
    // The trigger without a look comes first on purpose: the line after it must still be filled,
    // so one failure does not stop the loop over the lines.
    auto second = Ability("Second", {}, {{AbilityTrigger::OnStep, "never shown"}, {AbilityTrigger::OnImpact, "shown"}});
    Engine::Task<> task = view->SetData(second, std::nullopt, std::nullopt, false);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the panel itself does not fail";
    auto lines = Lines(view);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->descriptionText->text().str(), "kept");
    EXPECT_EQ(lines[1]->descriptionText->text().str(), "shown");
    // The failure surfaces in the log, once and naming the trigger, because the task reports
    // success.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, "trigger 5"), 1);
}

} // namespace
} // namespace SelectTesting
