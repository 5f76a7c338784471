// The authored shared-UI prefabs: the choice screen and the beast panel load
// with their pools and work as built.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/AssetManager.h"
#include "game/core/ResourceLabelView.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastModifier.h"
#include "game/dialogue/BeastModifierView.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/ChoiceView.h"
#include "game/dialogue/ChoiceViewController.h"
#include "game/state/BeastStats.h"
#include "sharedui_fixture.h"
#include "support/LogCapture.h"

namespace SharedUITests {
namespace {

using namespace DM;
using Engine::AssetDatabase;
using Engine::GameObject;
using Engine::Ref;
using Engine::String;
using Engine::Task;

// Loads the authored choice screen, beast panel and element through the asset manager and uses
// them as the game would. Where the other tests wire their objects by hand, these depend on the
// references, pools and texts stored in the prefabs, so a broken link in the content fails here.
// The fixture manages the shared asset database around the base fixture, and its two helpers hide
// the frame that a load takes.
class SharedUIContentTest : public SharedUITest {
protected:
    void SetUp() override {
        AssetDatabase::Clear();
        SharedUITest::SetUp();
        AssetDatabase::SetContentRoot(ContentRoot());
    }
    void TearDown() override {
        SharedUITest::TearDown();
        AssetDatabase::Clear();
    }

    template <class T>
    Ref<T> Instantiate(const char* address) {
        // Makes an instance in the scene. One Step is enough for the load to finish. On failure
        // the helper reports the address and returns an empty reference, which the caller's
        // ASSERT_TRUE turns into an early stop; ASSERT cannot be used here because the function
        // returns a value.
        Task<Ref<T>> made = AssetManager::I()->Instantiate<T>(address, AssetGroup::Global, "content test");
        Step();
        EXPECT_TRUE(made.IsCompletedSuccessfully()) << address;
        return made.IsCompletedSuccessfully() ? made.Result() : Ref<T>();
    }
    template <class T>
    Ref<T> Load(const char* address) {
        // Same pattern as Instantiate, but it gives the asset itself, which suits shared data such
        // as an element.
        Task<Ref<T>> loaded = AssetManager::I()->Load<T>(address, AssetGroup::Global, "content test");
        Step();
        EXPECT_TRUE(loaded.IsCompletedSuccessfully()) << address;
        return loaded.IsCompletedSuccessfully() ? loaded.Result() : Ref<T>();
    }
};

TEST_F(SharedUIContentTest, TheChoiceScreenShowsItsChoicesAndAnswersAClick) {
    Testing::LogCapture log;
    auto controller = Instantiate<ChoiceViewController>("UI/ChoiceScreen");
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->gameObject()->activeSelf()) << "the screen waits inactive";
    // The prefab's own links are asserted before use, so a missing one ends the test with a clear
    // line instead of a failure deep in ResolveChoices.
    ASSERT_TRUE(controller->titleText);
    ASSERT_TRUE(controller->choicePool);

    std::vector<std::string> chosen;
    auto pick = [&](const char* name, bool available) {
        // Captures the local vector by reference, so the callbacks may run only while this test's
        // frame is alive. The name is a pointer to a literal and stays valid.
        auto callback = Choice::Callback::Bind(this, [&chosen, name] { chosen.push_back(name); });
        return std::make_shared<Choice>(name, callback, available);
    };
    Task<> resolved = controller->ResolveChoices("Choose a path", {pick("Forest", true), pick("Marsh", false)});
    EXPECT_EQ(controller->titleText->text(), "Choose a path");
    auto views = controller->choicePool->GetAll<ChoiceView>();
    ASSERT_EQ(views.Count(), 2);
    EXPECT_EQ(views[0]->label->text(), "Forest");
    EXPECT_FALSE(views[1]->button->interactable());
    EXPECT_NE(views[0]->gameObject(), controller->choicePool->prefab->gameObject()) << "a copy, not the template";

    // The locked choice is clicked first. If that click counted, "Marsh" would stand before
    // "Forest" in the list.
    Click(Ref<GameObject>(views[1]->gameObject()));
    Click(Ref<GameObject>(views[0]->gameObject()));
    EXPECT_EQ(chosen, std::vector<std::string>{"Forest"});
    Step();
    EXPECT_TRUE(resolved.IsCompletedSuccessfully());
    EXPECT_FALSE(controller->gameObject()->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SharedUIContentTest, TheBeastPanelShowsHiddenThenRevealedStats) {
    Testing::LogCapture log;
    auto panel = Instantiate<BeastStatsView>("UI/BeastStatsPanel");
    ASSERT_TRUE(panel);
    auto fire = Load<BeastElement>("Beasts/Elements/Fire");
    ASSERT_TRUE(fire);
    ASSERT_TRUE(panel->hiddenElement);
    ASSERT_TRUE(panel->modifierPool);

    // The first argument is the level, which is why the level view is expected to read 3 at the
    // end.
    auto stats = std::make_shared<BeastStats>(3, 6, 2, 4);
    auto strength = std::make_shared<BeastModifier>();
    strength->type = BeastModifier::Type::Strength;
    strength->condition = BeastConditionType::Anger;
    auto weakness = std::make_shared<BeastModifier>();
    weakness->type = BeastModifier::Type::Weakness;
    weakness->condition = BeastConditionType::Stun;
    stats->strengthModifier(strength);
    stats->weaknessModifier(weakness);

    auto elementName = [&] { return Shown(panel->elementView->nameStringEvent); };
    auto line = [](const Ref<BeastModifierView>& view) { return Shown(view->textStringEvent); };

    // The real element is handed over even though it is not shown yet, so RevealAll needs no
    // further data.
    panel->SetBeastStats("Emberdrake", stats, fire, false);
    EXPECT_EQ(Shown(panel->nameField), "Emberdrake");
    // This text comes from the authored hidden element, while the modifier line below has an
    // unknown text of its own that happens to look the same.
    EXPECT_EQ(elementName(), "???");
    EXPECT_EQ(line(panel->strengthModifierView), "???");

    panel->RevealAll();
    EXPECT_EQ(elementName(), "Fire");
    // The authored condition names are capitalised, unlike the strings that the code-built panel
    // uses in its tests.
    EXPECT_EQ(line(panel->strengthModifierView), "Resists Anger");
    EXPECT_EQ(line(panel->weaknessModifierView), "Weak to Stun");
    // The cast gives access to the text component; it is asserted because a different kind of view
    // in the prefab would leave it empty.
    auto level = panel->levelView.As<ResourceLabelView>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->textComponent->text(), "3");
    EXPECT_EQ(panel->modifierPool->active.Count(), 2);
    // Catches problems that do not throw, since some of these views report a failure only in the
    // log.
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
}  // namespace SharedUITests
