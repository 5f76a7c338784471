// The beast panel: modifier lines and their texts, hidden and revealed parts,
// respawned lines, and the element view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/core/ResourceLabelView.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastModifier.h"
#include "game/dialogue/BeastElementView.h"
#include "game/dialogue/BeastModifierView.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/state/BeastStats.h"
#include "kelmo/pools/PrefabPool.h"
#include "sharedui_fixture.h"
#include "support/LogCapture.h"

namespace SharedUITests {
namespace {

using DM::BeastConditionType;
using DM::BeastElement;
using DM::BeastElementView;
using DM::BeastModifier;
using DM::BeastModifierView;
using DM::BeastStats;
using DM::BeastStatsView;
using DM::ResourceLabelView;
using Engine::GameObject;
using Engine::Ref;
using Engine::String;

// Checks how a beast panel shows a beast whose element, stats and modifiers can be hidden or
// revealed. The fixture builds the panel in code: an element view, four stat views and a pool that
// spawns the strength and weakness lines from a template. Data enters through SetBeastStats, whose
// last argument decides whether the parts are revealed at once or wait for the Reveal calls. The
// tests then read back the texts and sprites. Some tests skip the panel and drive a single
// modifier line or the element view directly.
std::shared_ptr<BeastModifier> Modifier(BeastModifier::Type type, BeastConditionType condition) {
    auto modifier = std::make_shared<BeastModifier>();
    modifier->type = type;
    modifier->condition = condition;
    return modifier;
}

class BeastPanelTest : public SharedUITest {
protected:
    void SetUp() override {
        SharedUITest::SetUp();
        fire = MakeElement("Fire");
        // Shown in place of the real element until that is revealed. Its name and sprites differ
        // from those of fire, so a check can tell which of the two is on display.
        hidden = MakeElement("Unknown element");

        auto root = Rect("BeastPanel");
        panel = root->AddComponent<BeastStatsView>();
        panel->nameField = Label("Name", root);
        auto element = Rect<BeastElementView>("Element", root);
        elementView = element->GetComponent<BeastElementView>();
        elementView->nameStringEvent = Label("ElementName", element);
        elementView->icon = Rect<Engine::Image>("Icon", element)->GetComponent<Engine::Image>();
        elementView->secondIcon = Rect<Engine::Image>("SecondIcon", element)->GetComponent<Engine::Image>();
        panel->elementView = elementView;
        panel->levelView = StatView("Level", root);
        panel->aggroView = StatView("Aggro", root);
        panel->strengthView = StatView("Strength", root);
        panel->defenseView = StatView("Defense", root);
        panel->hiddenElement = hidden;

        auto lines = Rect<Kelmo::PrefabPool>("Modifiers", root);
        pool = lines->GetComponent<Kelmo::PrefabPool>();
        auto line = Rect("ModifierLine", lines);
        // This object is only the template that the pool spawns from, so it stays inactive and
        // never shows as a line itself.
        line->SetActive(false);
        auto text = Label("Text", line);
        auto lineView = line->AddComponent<BeastModifierView>();
        lineView->textStringEvent = text;
        // The texts are set on the template because the tests never configure the spawned lines:
        // those have to bring the strings with them.
        Configure(*lineView);
        pool->prefab = lineView;
        panel->modifierPool = pool;

        // The arguments are level, strength, defense and aggro, as the expected texts show. Four
        // different numbers make a view bound to the wrong stat visible.
        stats = std::make_shared<BeastStats>(4, 3, 2, 5);
        stats->strengthModifier(Modifier(BeastModifier::Type::Strength, BeastConditionType::Anger));
        stats->weaknessModifier(Modifier(BeastModifier::Type::Weakness, BeastConditionType::Stun));
    }

    // The kind picks the sentence and the condition fills its {0}: Strength with Anger gives
    // "Resists anger", Weakness with Stun gives "Weak to stuns".
    static void Configure(BeastModifierView& view) {
        view.unknownString = "???";
        view.firstKindString = "Resists {0}";
        view.secondKindString = "Weak to {0}";
        view.angerString = "anger";
        view.scarString = "scars";
        view.slowString = "slowness";
        view.stunString = "stuns";
        view.weakString = "weakness";
    }

    // The element's icons are references, so the fixture keeps the owning pointers of the texture
    // and both sprites for as long as the test runs. The two sprites are separate objects, which
    // lets a test notice swapped icons.
    std::shared_ptr<BeastElement> MakeElement(const char* name) {
        auto element = Engine::ScriptableObject::CreateInstance<BeastElement>();
        element->displayName = name;
        auto texture = Engine::Texture2D::New(8, 8);
        textures.push_back(texture);
        element->icon = Keep(Engine::Sprite::Create(texture, Engine::Rect(0, 0, 8, 8), {0.5f, 0.5f}));
        element->smallIcon = Keep(Engine::Sprite::Create(texture, Engine::Rect(0, 0, 4, 4), {0.5f, 0.5f}));
        return element;
    }
    // Stores the owner first and then hands out a reference to it. A sprite held by nothing but
    // the local pointer would lose that owner on return.
    Ref<Engine::Sprite> Keep(std::shared_ptr<Engine::Sprite> sprite) {
        sprites.push_back(sprite);
        return sprite;
    }

    Ref<ResourceLabelView> StatView(const char* name, const Ref<GameObject>& parent) {
        auto label = Label(name, parent);
        auto view = label->gameObject()->AddComponent<ResourceLabelView>();
        // Both references lead to the same label: the text component is what StatTexts reads, and
        // the localized text is the component it was taken from.
        view->textComponent = label->text;
        view->localizedText = label;
        // Nothing but the value, so that the tests can compare plain numbers.
        view->format = "{0}";
        return view;
    }

    // Gives level, aggro, strength, defense. This differs from the constructor order of
    // BeastStats: (4, 3, 2, 5) reads back as 4, 5, 3, 2.
    std::vector<String> StatTexts() const {
        std::vector<String> texts;
        for (const auto& view : {panel->levelView, panel->aggroView, panel->strengthView, panel->defenseView})
            texts.push_back(view.As<ResourceLabelView>()->textComponent->text());
        return texts;
    }

    static String LineText(const Ref<BeastModifierView>& line) { return Shown(line->textStringEvent); }

    std::vector<std::shared_ptr<Engine::Texture2D>> textures;
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    std::shared_ptr<BeastElement> fire, hidden;
    Ref<BeastStatsView> panel;
    Ref<BeastElementView> elementView;
    Ref<Kelmo::PrefabPool> pool;
    std::shared_ptr<BeastStats> stats;
};

TEST_F(BeastPanelTest, ModifierTexts) {
    struct Case {
        BeastModifier::Type type;
        BeastConditionType condition;
        const char* text;
    };
    // The last two rows have conditions without a text of their own, one of them a value cast from
    // 5. The sentence then ends after its fixed part, with {0} replaced by nothing, and no error
    // is logged.
    const Case cases[] = {
        {BeastModifier::Type::Strength, BeastConditionType::Anger, "Resists anger"},
        {BeastModifier::Type::Strength, BeastConditionType::Scar, "Resists scars"},
        {BeastModifier::Type::Strength, BeastConditionType::Slow, "Resists slowness"},
        {BeastModifier::Type::Weakness, BeastConditionType::Stun, "Weak to stuns"},
        {BeastModifier::Type::Weakness, BeastConditionType::Weak, "Weak to weakness"},
        {BeastModifier::Type::Weakness, BeastConditionType::None, "Weak to "},
        {BeastModifier::Type::Strength, static_cast<BeastConditionType>(5), "Resists "},
    };
    Testing::LogCapture log;
    auto line = Label("Line")->gameObject()->AddComponent<BeastModifierView>();
    // No panel or pool is involved here: the line uses the localized text that Label put on the
    // same object.
    line->textStringEvent = line->gameObject()->GetComponent<Kelmo::LocalizedText>();
    Configure(*line);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Resets the line before each case, so a text left over from the previous row cannot
        // satisfy the check.
        line->DisplayUnknown();
        EXPECT_EQ(LineText(line), "???");
        auto modifier = Modifier(c.type, c.condition);
        line->SetModifier(modifier);
        EXPECT_EQ(line->modifier, modifier);
        EXPECT_EQ(LineText(line), c.text);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BeastPanelTest, ConditionKeysCoverZeroToFourOnly) {
    auto line = Label("Line")->gameObject()->AddComponent<BeastModifierView>();
    // Only the lookup is tested, so the strings are enough and the line gets no text to write to.
    Configure(*line);
    const std::pair<BeastConditionType, const char*> keys[] = {
        {BeastConditionType::Anger, "anger"}, {BeastConditionType::Scar, "scars"},   {BeastConditionType::Slow, "slowness"},
        {BeastConditionType::Stun, "stuns"},  {BeastConditionType::Weak, "weakness"},
    };
    for (const auto& [condition, key] : keys) {
        Engine::Task<String> found = line->GetConditionString(condition);
        ASSERT_TRUE(found.IsCompletedSuccessfully());
        EXPECT_EQ(found.Result(), key);
    }
    // Values outside the range, above and below. The lookup still succeeds but gives a null
    // string, which fits the row with 5 in ModifierTexts, where nothing follows "Resists ".
    for (int value : {99, 5, -1}) {
        Engine::Task<String> found = line->GetConditionString(static_cast<BeastConditionType>(value));
        ASSERT_TRUE(found.IsCompletedSuccessfully());
        EXPECT_TRUE(found.Result().IsNull()) << value;
    }
}

TEST_F(BeastPanelTest, AnUnknownKindFailsTheLineWhichKeepsItsUnknownText) {
    Testing::LogCapture log;
    auto line = Label("Line")->gameObject()->AddComponent<BeastModifierView>();
    line->textStringEvent = line->gameObject()->GetComponent<Kelmo::LocalizedText>();
    Configure(*line);
    line->DisplayUnknown();
    // Two kinds that the line has no sentence for, one on either side of those it handles.
    for (int kind : {0, 3}) {
        auto modifier = Modifier(static_cast<BeastModifier::Type>(kind), BeastConditionType::Anger);
        // The caller gets no task back, so the failure can be seen only in the log. That is why
        // the exceptions are counted below: two kinds, two entries.
        EXPECT_NO_THROW(line->SetModifier(modifier)) << "fire and forget";
        EXPECT_EQ(line->modifier, modifier) << "stored before it failed";
        EXPECT_EQ(LineText(line), "???");
    }
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2);
    EXPECT_TRUE(log.Contains("NotImplementedException")) << log.Conditions().front();

    // Empties the log so that the null case can be shown to add nothing to it.
    log.Clear();
    // Unlike an unknown kind, null is valid input: it clears the stored modifier without an error
    // and leaves the text alone.
    line->SetModifier(nullptr);
    EXPECT_FALSE(line->modifier);
    EXPECT_EQ(LineText(line), "???") << "no modifier leaves the unknown text";
    EXPECT_TRUE(log.empty());
}

TEST_F(BeastPanelTest, RevealingAllShowsTheBeastAtOnce) {
    panel->SetBeastStats("Emberdrake", stats, Ref<BeastElement>(fire), true);
    EXPECT_EQ(panel->stats(), stats);
    EXPECT_EQ(panel->element(), Ref<BeastElement>(fire));
    EXPECT_EQ(Shown(panel->nameField), "Emberdrake");
    EXPECT_EQ(Shown(elementView->nameStringEvent), "Fire");
    EXPECT_EQ(elementView->icon->sprite(), fire->icon);
    EXPECT_EQ(elementView->secondIcon->sprite(), fire->smallIcon);
    EXPECT_EQ(StatTexts(), (std::vector<String>{"4", "5", "3", "2"})) << "level, aggro, strength, defense";
    // One line for strength and one for weakness; the template is not counted.
    ASSERT_EQ(pool->active.Count(), 2);
    EXPECT_EQ(LineText(panel->strengthModifierView), "Resists anger");
    EXPECT_EQ(LineText(panel->weaknessModifierView), "Weak to stuns");

    // The views follow the beast's live values.
    Engine::Discard(stats->strength()->Gain(4));
    // Index 2 is strength: 3 + 4 = 7. SetBeastStats is not called again, so the view must have
    // picked up the change itself.
    EXPECT_EQ(StatTexts()[2], "7");
}

TEST_F(BeastPanelTest, HiddenPartsStayHiddenUntilRevealed) {
    panel->SetBeastStats("Emberdrake", stats, Ref<BeastElement>(fire), false);
    EXPECT_EQ(Shown(elementView->nameStringEvent), "Unknown element");
    EXPECT_EQ(elementView->icon->sprite(), hidden->icon);
    // Four entries, one for each stat view.
    EXPECT_EQ(StatTexts(), std::vector<String>(4, "?"));
    EXPECT_EQ(LineText(panel->strengthModifierView), "???");
    EXPECT_EQ(LineText(panel->weaknessModifierView), "???");
    Step(10);
    EXPECT_EQ(StatTexts(), std::vector<String>(4, "?")) << "nothing reveals itself";

    // The parts are revealed one by one, and after a step the ones not yet asked for are checked
    // to be still hidden. RevealAll comes last, over stats and an element already revealed, and
    // adds the modifier texts.
    panel->RevealStats();
    EXPECT_EQ(StatTexts(), (std::vector<String>{"4", "5", "3", "2"}));
    EXPECT_EQ(Shown(elementView->nameStringEvent), "Unknown element") << "the element is revealed on its own";
    panel->RevealElement();
    EXPECT_EQ(Shown(elementView->nameStringEvent), "Fire");
    EXPECT_EQ(LineText(panel->weaknessModifierView), "???");
    panel->RevealAll();
    EXPECT_EQ(LineText(panel->strengthModifierView), "Resists anger");
    EXPECT_EQ(LineText(panel->weaknessModifierView), "Weak to stuns");
}

TEST_F(BeastPanelTest, SettingTheStatsAgainRespawnsBothLines) {
    panel->SetBeastStats("Emberdrake", stats, Ref<BeastElement>(fire), true);
    // Kept from before the second call, to compare the identity of the lines and not just their
    // number.
    auto firstLines = pool->GetAll<BeastModifierView>();
    // Has a weakness but no strength modifier, so the two reused lines must end up in different
    // states.
    auto other = std::make_shared<BeastStats>(1, 1, 1, 1);
    other->weaknessModifier(Modifier(BeastModifier::Type::Weakness, BeastConditionType::Scar));
    panel->SetBeastStats("Mudtoad", other, Ref<BeastElement>(fire), true);
    ASSERT_EQ(pool->active.Count(), 2) << "respawned, not added";
    auto lines = pool->GetAll<BeastModifierView>();
    // The strength line is spawned first and the weakness line second; GetAll gives them in that
    // order.
    EXPECT_EQ(lines[0], panel->strengthModifierView);
    EXPECT_EQ(lines[1], panel->weaknessModifierView);
    EXPECT_EQ(lines[0], firstLines[0]) << "the pool hands the same lines out again";
    // This line read "Resists anger" a moment ago. Seeing the unknown text proves that a reused
    // line is reset before it is filled.
    EXPECT_EQ(LineText(panel->strengthModifierView), "???") << "no strength modifier: the line stays unknown";
    EXPECT_EQ(LineText(panel->weaknessModifierView), "Weak to scars");
}

TEST_F(BeastPanelTest, APanelWithoutAPoolHasNoModifierLines) {
    // Only the panel's reference is cleared. The pool object still exists, so the last check can
    // show that nothing was spawned from it.
    panel->modifierPool = {};
    panel->SetBeastStats("Emberdrake", stats, Ref<BeastElement>(fire), true);
    EXPECT_FALSE(panel->strengthModifierView);
    EXPECT_FALSE(panel->weaknessModifierView);
    EXPECT_EQ(StatTexts(), (std::vector<String>{"4", "5", "3", "2"}));
    EXPECT_EQ(pool->active.Count(), 0);
}

TEST_F(BeastPanelTest, AnElementViewGivenNoElementLogsAndCarriesOn) {
    Testing::LogCapture log;
    elementView->SetElement(Ref<BeastElement>(fire));
    // An empty reference ends as one logged exception instead of a throw, and the name set by the
    // call before it stays.
    EXPECT_NO_THROW(elementView->SetElement({}));
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    EXPECT_EQ(Shown(elementView->nameStringEvent), "Fire");
}

}  // namespace
}  // namespace SharedUITests
