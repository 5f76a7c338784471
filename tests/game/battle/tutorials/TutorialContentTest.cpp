// The shipped tutorial content: the two controller prefabs carry what their
// phases use, the quests and test configurations name them, the tutorial
// beast carries its highlight data and its head, and the battle scene as
// authored plays the first tutorial with the tutorial beast to its end,
// the screen's binding leaving the hidden HUD hidden.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/core/SceneManager.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/TestSetup.h"
#include "game/battle/fight/tutorials/BattleTutorial1Controller.h"
#include "game/battle/fight/tutorials/BattleTutorial2Controller.h"
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/brains/TutorialBrain.h"
#include "game/data/QuestData.h"
#include "game/dialogue/TutorialPointPrompt.h"
#include "game/dialogue/TutorialPrompt.h"
#include "game/state/BattleConfig.h"
#include "support/LogCapture.h"
#include "support/battle/ShippedBattleScene.h"
#include "support/ContentDir.h"

namespace FightFlowTests {
namespace {


// Checks content in two ways: four tests read assets exactly as they load by address, without
// starting a fight, and the last one opens the battle scene and plays it. The asset tests go
// through Load, or through Controller, which uses Load to take a component off a prefab. Each test
// asserts that a reference is set before it reads through it, because the helpers can hand back an
// empty one.
class TutorialContentTest : public ShippedBattleScene {
protected:
    template <class T>
    Ref<T> Load(const char* address) {
        // The handle is stored before the step, so the load is already in the list when the frame
        // runs. A load gets a single Step to finish; one still pending after it fails the status
        // check.
        handles.push_back(Engine::Addressables::LoadAssetAsync<Engine::Object>(address));
        Step();
        // An EXPECT, since an ASSERT cannot be used in a function that returns a value. The test
        // runs on after a failed load, so the caller has to check what it gets.
        EXPECT_EQ(handles.back().Status(), Engine::AsyncOperationStatus::Succeeded) << address;
        Ref<Engine::Object> loaded = handles.back().Result();
        return loaded.As<T>();
    }
    template <class C>
    Ref<C> Controller(const char* address) {
        // The component belongs to the prefab asset itself, not to a spawned copy, so the tests
        // see authored values. An empty prefab gives an empty Ref, which the caller's ASSERT
        // reports instead of a null access here.
        Ref<GameObject> prefab = Load<GameObject>(address);
        return prefab ? prefab->GetComponent<C>() : Ref<C>();
    }

    // One handle for each Load, held until the fixture is destroyed; back() is the load in
    // progress.
    std::vector<Engine::AsyncOperationHandle<Engine::Object>> handles;
};

TEST_F(TutorialContentTest, TheFirstTutorialsFieldsArrive) {
    Ref<DM::BattleTutorial1Controller> c = Controller<DM::BattleTutorial1Controller>("Battle/Tutorials/BattleTutorial1");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->dialogueOverlay.RuntimeKeyIsValid());
    EXPECT_TRUE(c->canvas);
    ASSERT_TRUE(c->fadeToBlack);
    EXPECT_EQ(c->fadeToBlack->alpha(), 0.0f);
    for (const auto& prompt : {c->phase3->selectAbilityPrompt, c->phase3->fireAbilityPrompt, c->phase5->endTurnPrompt,
                               c->phase6->tooltipPrompt, c->phase7->aimPrompt, c->phase9->tooltipPrompt,
                               c->phase10->reminderPrompt}) {
        // Fatal, because the lines below call name() on the prompt even to build their failure
        // messages.
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->canvasGroup) << prompt->name();
        EXPECT_TRUE(prompt->mouseContent && prompt->controllerContent) << prompt->name();
    }
    // A loop of its own: the elements of a braced list must share one type, and point prompts have
    // a continue prompt and an input delay to check as well.
    for (const auto& prompt : {c->phase4->firstPointPrompt, c->phase4->secondPointPrompt}) {
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->canvasGroup && prompt->continuePrompt) << prompt->name();
        EXPECT_EQ(prompt->inputDelay, 0.5f);
    }
    ASSERT_TRUE(c->phase4->highlightCamera);
    // The camera is off through its object's active flag, while the overlay below is off through
    // the component's enabled flag.
    EXPECT_FALSE(c->phase4->highlightCamera->gameObject()->activeSelf());
    // A mask of 0 would select no layer. The layers themselves are not pinned, so they can be
    // renumbered as long as the two masks differ; the prefab built in code, for example, uses 1 <<
    // 8 and 1 << 9, which are 256 and 512.
    EXPECT_NE(c->phase4->firstHighlightMask.value(), 0);
    EXPECT_NE(c->phase4->firstHighlightMask.value(), c->phase4->secondHighlightMask.value());
    ASSERT_TRUE(c->phase4->highlightOverlay);
    EXPECT_FALSE(c->phase4->highlightOverlay->enabled());
    EXPECT_EQ(c->phase2->buttonSlideEase, 6);
    // The list holds pointers so that the references are not copied. A valid key is all that is
    // asked here; the conversations are not loaded.
    for (const auto* conversation : {&c->phase8->conversation, &c->phase10->conversation})
        EXPECT_TRUE(conversation->RuntimeKeyIsValid()) << conversation->RuntimeKey();
}

TEST_F(TutorialContentTest, TheSecondTutorialsFieldsArrive) {
    Ref<DM::BattleTutorial2Controller> c = Controller<DM::BattleTutorial2Controller>("Battle/Tutorials/BattleTutorial2");
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->dialogueOverlay.RuntimeKeyIsValid());
    EXPECT_TRUE(c->canvas && c->fadeToBlack);
    for (const auto& prompt : {c->phase2->chargePrompt, c->phase2->specialPrompt, c->phase3->counterPrompt,
                               c->phase3->aggroPrompt}) {
        ASSERT_TRUE(prompt);
        EXPECT_TRUE(prompt->canvasGroup) << prompt->name();
    }
    // The prefab built in code for the fight tests sets another context, so those tests do not
    // cover this authored value.
    EXPECT_EQ(c->phase2->focusContext, Engine::String("Battle"));
    for (const auto* conversation : {&c->rampageDialogue, &c->phase3->turnStartConversation,
                                     &c->phase3->coreDeathConversation, &c->phase3->afterAggroConversation})
        EXPECT_TRUE(conversation->RuntimeKeyIsValid()) << conversation->RuntimeKey();
    EXPECT_EQ(c->phase3->revealDuration, 0.5f);
}

// Each quest names its tutorial; the test configurations open those quests.
TEST_F(TutorialContentTest, QuestsAndConfigurationsNameTheTutorials) {
    // One chain of addresses: the configuration opens the quest, and the quest names the tutorial.
    struct Case {
        const char* quest;
        const char* config;
        const char* tutorial;
    };
    for (const Case& c : {Case{"Quests/BattleTutorial1", "Battle/TestConfigs/Tutorial1Sword", "Battle/Tutorials/BattleTutorial1"},
                          Case{"Quests/BattleTutorial2", "Battle/TestConfigs/Tutorial2Sword", "Battle/Tutorials/BattleTutorial2"}}) {
        SCOPED_TRACE(c.quest);
        Ref<DM::QuestData> quest = Load<DM::QuestData>(c.quest);
        ASSERT_TRUE(quest);
        // Compares the key and does not load the prefab, so a renamed address has to change in the
        // quest and in this table together.
        EXPECT_EQ(quest->tutorialPrefab.RuntimeKey(), Engine::String(c.tutorial));
        ASSERT_TRUE(quest->beastIdentity);
        EXPECT_EQ(quest->beastIdentity->battlePrefab.RuntimeKey(), Engine::String("Battle/Beasts/TutorialBeast"));
        Ref<DM::BattleConfig> config = Load<DM::BattleConfig>(c.config);
        ASSERT_TRUE(config);
        // Compares the references: the configuration must point at the quest loaded above by its
        // address.
        EXPECT_EQ(config->quest, quest);
    }
}

// The tutorial beast (a kit of its own, compared with the generator by the kit
// test) carries the highlight data naming its body, and its brain weakens it
// once its head, a core that is not vital, breaks.
TEST_F(TutorialContentTest, TheTutorialBeastCarriesItsHighlightDataAndAHead) {
    Ref<GameObject> beast = Load<GameObject>("Battle/Beasts/TutorialBeast");
    ASSERT_TRUE(beast);
    Ref<DM::TutorialBeastTileHighlightData> highlight = beast->GetComponent<DM::TutorialBeastTileHighlightData>();
    ASSERT_TRUE(highlight);
    // Fatal, since the next line reads element 0.
    ASSERT_EQ(highlight->bodyPartsToHide.size(), 1u);
    EXPECT_EQ(highlight->bodyPartsToHide[0]->name(), Engine::String("Body"));

    Ref<DM::TutorialBrain> brain = beast->GetComponent<DM::TutorialBrain>();
    ASSERT_TRUE(brain);
    ASSERT_TRUE(brain->headCore);
    EXPECT_TRUE(brain->headCore->GetComponent<DM::BeastCore>());
    EXPECT_FALSE(brain->headCore->isVital);
}

// The battle scene as authored opens the first tutorial: the screen binds its
// views after the first phase hid them and they stay hidden; the fight ends
// when the beast dies.
TEST_F(TutorialContentTest, TheFirstTutorialPlaysInTheBattleSceneToItsEnd) {
    // Created before the scene opens, so errors logged while it loads count in the final check
    // too.
    Testing::LogCapture log;
    // A fatal failure inside a helper ends just that helper; this wrapper ends the test as well.
    ASSERT_NO_FATAL_FAILURE(OpenBattle());
    // The test panel lists the tutorials' configurations with the weapons'.
    bool listed = false;
    // Empty entries in the list are skipped. The name matched here is the one pressed below.
    for (const auto& config : panel->configs) listed = listed || (config && config->name() == Engine::String("Tutorial1Sword"));
    ASSERT_TRUE(listed);
    Press("Tutorial1Sword");

    Ref<DM::BattleTutorial1Controller> tutorial;
    // The tutorial is read again on each pass because it does not exist until the fight has
    // started. phaseIndex counts from 0, so 2 is the third phase. Waiting for >= 2 and then
    // asserting == 2 makes a run that skips past that phase fail at once instead of using up the
    // 6000 steps.
    StepUntil([&] {
        tutorial = fight->tutorial.As<DM::BattleTutorial1Controller>();
        return tutorial && tutorial->phaseIndex >= 2;
    }, 6000);
    ASSERT_TRUE(tutorial) << Dump(log);
    ASSERT_EQ(tutorial->phaseIndex, 2) << Dump(log);
    EXPECT_TRUE(fight->beast()->GetComponent<DM::TutorialBeastTileHighlightData>());

    Ref<DM::FightViewController> screen = DM::FightViewController::instance;
    ASSERT_TRUE(screen);
    // Shows that binding has already happened; without it the hidden checks below could pass on a
    // screen that had bound nothing yet.
    EXPECT_EQ(screen->fleeView->resource(), fight->flee()) << "bound";
    // The views have different types, so the list is spelled out as base pointers. activeSelf
    // reads each object's own flag: an element out of sight just because its parent is inactive
    // would fail.
    for (const Engine::Component* hidden : std::vector<const Engine::Component*>{
             screen->fleeView.get(), screen->beastConditionViewParent.get(),
          screen->blockDisplay.get(), screen->chargeDisplay.get(), screen->statusEffectListView.get(),
          screen->armorInfoListView.get(), screen->companionsView.get(), screen->beastView->levelView.get(),
          screen->beastView->defenseView.get(), sword->endTurnButton.get(), sword->consumablesView.get()})
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << hidden->name();
    EXPECT_TRUE(screen->beastView->gameObject()->activeSelf());
    // activeInHierarchy also needs every parent to be active, so this covers the row around the
    // first ability.
    EXPECT_TRUE(sword->abilityViews[0]->gameObject()->activeInHierarchy());
    // Starts at 1 because view 0 is the one ability on show; with three views, 1 and 2 are
    // checked.
    for (std::size_t i = 1; i < sword->abilityViews.size(); ++i)
        EXPECT_FALSE(sword->abilityViews[i]->gameObject()->activeSelf()) << i;

    // The turn waits for the death, as a shot that kills waits for it.
    Task<> dying = fight->beast()->vitals[0]->GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr);
    // The death advances as frames run. The wait also ends at its limit, so the end condition
    // below is what decides the test.
    StepUntil([&] { return dying.IsCompleted(); }, 1200);
    EndTurnsUntilResults(sword, 20000);
    EXPECT_EQ(final.end, EndCondition::BeastDefeated) << Dump(log);
    // Text for the failure message, cut to 400 characters a line; the verdict comes from
    // ErrorCount.
    std::string errors;
    for (Engine::LogType type : {Engine::LogType::Error, Engine::LogType::Assert, Engine::LogType::Exception})
        for (const std::string& line : log.Conditions(type)) errors += "\n  " + line.substr(0, 400);
    EXPECT_EQ(log.ErrorCount(), 0) << errors;
}

} // namespace
} // namespace FightFlowTests
