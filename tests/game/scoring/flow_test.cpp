// The results screen as scene 4 behind the transitioner: entry, the skip
// input, the debug play, the return home and what it banks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/QuestData.h"
#include "ScoringFixture.h"

namespace ScoringTesting {
namespace {

using Engine::Ref;

class FlowTest : public ScoringSceneTest {
protected:
    // A win worth 100 + 10 with one spark type of 5 per spark, 3 held and 4 collected.
    HandOver Win(Ref<DM::SparkData> spark) {
        HandOver h = MakeHandOver(4, 100);
        h.battleEnd->stats = {Value(0, 0.1f, 1)};
        h.battleEnd->drops.Add(spark, 4);
        return h;
    }
    std::shared_ptr<DM::QuestData> Quest() {
        auto quest = Engine::ScriptableObject::CreateInstance<DM::QuestData>();
        quest->unlockUpgrading = true;
        keep.push_back(quest);
        return quest;
    }
    bool InScene(const char* name) const { return Engine::SceneManager::GetActiveScene().name() == name; }
};

TEST_F(FlowTest, AfterAWinTheReturnStoresRenownCompletesTheQuestBanksTheMotesAndGoesHome) {
    Testing::LogCapture log;
    Ref<DM::SparkData> spark = Spark("Ember", 5);
    avatar->sparkData->ModifyMoteCount(spark, 3);
    auto quest = Quest();
    auto selected = std::make_shared<DM::ExpeditionData>();
    selected->quest = Ref<DM::QuestData>(quest);
    DM::GlobalGameData::I()->selectedExpedition(selected);
    avatar->expeditions.Add(selected);

    HandOver h = Win(spark);
    EnterResults(h);
    EXPECT_TRUE(InScene("Results"));
    StepToRevealEnd();
    const RenownState shown = Renown();
    EXPECT_EQ(shown, (RenownState{110, 0, 1000, 110, 1000}));
    EXPECT_EQ(avatar->sparkData->GetMoteCount(spark), 3) << "the stored counts change only on the return";

    Click();
    EXPECT_EQ(avatar->renownLevel, 0);
    EXPECT_EQ(avatar->renownExp, 110);
    EXPECT_TRUE(DM::GlobalGameData::I()->questManager()->completedQuests.Contains(Ref<DM::QuestData>(quest)));
    EXPECT_TRUE(avatar->unlockedUpgrading) << "the quest's rewards were granted";
    EXPECT_EQ(avatar->expeditions.Count(), 0) << "its offered expedition was withdrawn";
    EXPECT_EQ(avatar->sparkData->GetSparkCount(spark), 1) << "3 held + 4: one more spark and 2 motes";
    EXPECT_EQ(avatar->sparkData->GetMoteCount(spark), 2);
    EXPECT_TRUE(log.Contains("Banked 4 motes")) << testing::PrintToString(log.Conditions());

    ASSERT_TRUE(StepUntilHome());
    EXPECT_TRUE(InScene("HomeBase"));
    ASSERT_EQ(StandInScene::received.size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(FlowTest, TheHomeBaseGetsTheSameHandOverList) {
    Ref<DM::SparkData> spark = Spark("Ember");
    EnterResults(Win(spark));
    std::shared_ptr<DM::SceneData> handOver = screen.controller->sceneData;
    StepToRevealEnd();
    Click();
    ASSERT_TRUE(StepUntilHome());
    ASSERT_EQ(StandInScene::received.size(), 1u);
    EXPECT_EQ(StandInScene::received[0], handOver) << "the unchanged list goes on";
}

TEST_F(FlowTest, ALossOrAFlightBanksTheMotesButNoRenownAndNoQuest) {
    for (int32_t endCondition : {2, 3}) {
        SCOPED_TRACE(endCondition);
        StandInScene::received.clear();
        avatar = std::make_shared<DM::AvatarData>();
        avatar->renownLevel = 3;
        avatar->renownExp = 70;
        DM::GlobalGameData::I()->avatarData(avatar);
        DM::GlobalGameData::I()->questManager(std::make_shared<DM::QuestManager>());
        auto quest = Quest();
        auto selected = std::make_shared<DM::ExpeditionData>();
        selected->quest = Ref<DM::QuestData>(quest);
        DM::GlobalGameData::I()->selectedExpedition(selected);

        Ref<DM::SparkData> spark = Spark("Bloom", 5);
        auto lookup = Engine::ScriptableObject::CreateInstance<DM::MoteDataLookup>();
        lookup->motes.push_back(DM::MoteAndData{});
        lookup->motes.back().mote = DM::Mote::Bloom;
        lookup->motes.back().data = spark;
        keep.push_back(lookup);
        avatar->sparkData->ModifyMoteCount(spark, 3);
        HandOver h = MakeHandOver(endCondition, 500);
        h.battleEnd->stats = {Value(0, 0.5f, 1)};
        h.battleEnd->drops.Add(spark, 4);

        Testing::LogCapture log;
        EnterResults(h);
        screen.controller->moteDataLookup = Ref<DM::MoteDataLookup>(lookup);
        StepToRevealEnd();
        EXPECT_EQ(MoteRecords().at(0)->motes->amount(), 2);
        EXPECT_EQ(MoteRecords().at(0)->sparks->amount(), 1);
        Click();
        EXPECT_EQ(avatar->renownLevel, 3);
        EXPECT_EQ(avatar->renownExp, 70);
        EXPECT_FALSE(DM::GlobalGameData::I()->questManager()->completedQuests.Contains(Ref<DM::QuestData>(quest)));
        EXPECT_FALSE(avatar->unlockedUpgrading);
        EXPECT_EQ(avatar->sparkData->GetSparkCount(spark), 1);
        EXPECT_EQ(avatar->sparkData->GetMoteCount(spark), 2);
        EXPECT_TRUE(log.Contains("Banked 4 motes of mote 6 (Bloom): 1 sparks and 2 motes held."))
            << testing::PrintToString(log.Conditions());
        ASSERT_TRUE(StepUntilHome());
        EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
    }
}

TEST_F(FlowTest, WithNoMotesCollectedThePanelIsEmptyAndNothingIsBanked) {
    EnterResults(MakeHandOver(4, 100));
    EXPECT_EQ(screen.motes.view->moteViews.Count(), 0);
    StepToRevealEnd();
    EXPECT_EQ(screen.motes.view->fader->canvasGroup->alpha(), 1.0f) << "the empty panel still shows";
    Click();
    EXPECT_EQ(avatar->sparkData->amounts.Count(), 0);
    EXPECT_TRUE(StepUntilHome());
}

TEST_F(FlowTest, TheReturnButtonIsDisabledByItsFirstClick) {
    Ref<DM::SparkData> spark = Spark("Ember", 12);
    EnterResults(Win(spark));
    StepToRevealEnd();
    Click();
    EXPECT_FALSE(screen.button->interactable());
    Step();
    screen.button->interactable(true);  // even forced back on, the second press does nothing
    Click();
    ASSERT_TRUE(StepUntilHome());
    Step(30);
    EXPECT_EQ(StandInScene::received.size(), 1u) << "one trip home";
    EXPECT_EQ(avatar->sparkData->GetMoteCount(spark), 4) << "the motes were banked once";
}

TEST_F(FlowTest, AGainCoveringSeveralLevelsClimbsOneNowAndTheNextVisitClimbsTheRest) {
    SetTable("level,requirement\n0,100\n");
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "full reveal");
        avatar->renownLevel = 0;
        avatar->renownExp = 0;
        HandOver h = MakeHandOver(4, 100);
        h.battleEnd->stats = {Value(0, 2.5f, 1)};  // 250: two and a half levels in one line
        EnterResults(h);
        EXPECT_EQ(Renown(), (RenownState{100, 1, 100, 0, 100}));
        if (skip) Tap(keyboard->enterKey());
        StepToRevealEnd();
        if (skip) {
            EXPECT_EQ(Renown(), (RenownState{350, 3, 100, 50, 100})) << "a skip settles the whole climb";
        } else {
            EXPECT_EQ(Renown(), (RenownState{350, 2, 100, 150, 100})) << "one level per gain";
        }
        Click();
        EXPECT_EQ(avatar->renownLevel, skip ? 3 : 2);
        EXPECT_EQ(avatar->renownExp, skip ? 50 : 150) << "the pair is stored as it stands";
        ASSERT_TRUE(StepUntilHome());

        // The next visit, with nothing new earned, climbs what was left.
        EnterResults(MakeHandOver(4, 0));
        EXPECT_EQ(Renown(), (RenownState{0, 3, 100, 50, 100}));
        StepToRevealEnd();
        Click();
        ASSERT_TRUE(StepUntilHome());
        StandInScene::received.clear();
    }
}

TEST_F(FlowTest, ASkipInsideTheFirstPauseClosesTheRevealWhenThePauseEnds) {
    struct Case {
        const char* name;
        bool pressReturn;
        int overlayFrames;  // how long the way home takes to open the overlay
    };
    const Case cases[] = {
        {"no press", false, 1},
        {"a press, the screen gone before the pause ends", true, 1},
        {"a press, the pause ending before the screen goes", true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInScene::received.clear();
        DelayedSignal::delay = 1;
        Testing::LogCapture log;
        EnterResults(Win(Spark("Ember")));
        Tap(keyboard->escapeKey());
        EXPECT_TRUE(RevealRunning()) << "the pause is not bound to the token";
        EXPECT_TRUE(screen.button->interactable());
        EXPECT_EQ(Renown().total, 110);
        Ref<DM::ScoringScreenViewController> controller = screen.controller;
        if (c.pressReturn) {
            DelayedSignal::delay = c.overlayFrames;
            Click();
        }
        Step(Frames(0.5));
        EXPECT_EQ(static_cast<bool>(controller), c.overlayFrames > 1 || !c.pressReturn) << "the screen went as planned";
        if (controller) {
            EXPECT_FALSE(controller->animationCancellation.has_value()) << "the first panel met the cancelled token";
            if (c.pressReturn) {
                EXPECT_FALSE(screen.button->interactable()) << "a pressed button stays disabled";
            } else {
                EXPECT_TRUE(ButtonFocused());
            }
        }
        if (c.pressReturn) {
            ASSERT_TRUE(StepUntilHome());
            EXPECT_EQ(StandInScene::received.size(), 1u);
        } else {
            Click();
            ASSERT_TRUE(StepUntilHome());
        }
        EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
        EXPECT_EQ(log.Count(Engine::LogType::Exception), 0);
    }
}

TEST_F(FlowTest, ConfirmDoesNothingWhileATransitionStillHasDataToHandOver) {
    // Waiting for the overlay to close after the data arrived.
    DelayedSignal::delay = 12;
    std::shared_ptr<DM::AvatarData> before = avatar;
    StartEntering(Win(Spark("Ember")));
    std::shared_ptr<DM::SceneData> handOver = screen.controller->sceneData;
    ASSERT_FALSE(RevealRunning());
    Tap(keyboard->enterKey());
    EXPECT_FALSE(RevealRunning()) << "no skip before the reveal";
    EXPECT_EQ(screen.controller->sceneData, handOver);
    EXPECT_EQ(DM::GlobalGameData::I()->avatarData(), before) << "no debug play";
    StepUntil([&] { return RevealRunning(); }, 100);
    EXPECT_TRUE(RevealRunning()) << "the reveal starts once the scene is set up";

    // A screen without data while a transition runs (here: one leaving it).
    StepToRevealEnd();
    Click();
    Step(2);
    ASSERT_FALSE(transitioner->currentTransition.IsCompleted());
    StepUntilHome();
    DelayedSignal::delay = 12;
    Build();  // a screen in the home scene, loaded without data
    Step();
    transitioner->TransitionToScene(DM::SceneID::MainMenu, std::make_shared<DM::SceneData>(), false);
    Step(2);
    Tap(keyboard->enterKey());
    EXPECT_EQ(DM::GlobalGameData::I()->avatarData(), before) << "the transition has its data to hand over";
    EXPECT_FALSE(screen.controller->sceneData);
}

TEST_F(FlowTest, TheDebugPlayRunsOnlyOnAScreenLoadedDirectly) {
    Build();
    auto lookup = Engine::ScriptableObject::CreateInstance<DM::MoteDataLookup>();
    for (auto [mote, name] : {std::pair{DM::Mote::Ember, "Ember"}, std::pair{DM::Mote::Storm, "Storm"},
                              std::pair{DM::Mote::Arcane, "Arcane"}, std::pair{DM::Mote::Iron, "Iron"}}) {
        DM::MoteAndData entry;
        entry.mote = mote;
        entry.data = Spark(name);
        lookup->motes.push_back(entry);
    }
    keep.push_back(lookup);
    screen.controller->moteDataLookup = Ref<DM::MoteDataLookup>(lookup);
    screen.controller->turnsPlayed = Stat("Turns", DM::CalculationMethod::Falloff, 0.0f);
    screen.controller->companionsUsed = Stat("Companions", DM::CalculationMethod::Percentage, 0.02f);
    Step();
    Tap(keyboard->enterKey());

    std::shared_ptr<DM::AvatarData> fresh = DM::GlobalGameData::I()->avatarData();
    ASSERT_NE(fresh, avatar) << "a new game";
    ASSERT_TRUE(screen.controller->sceneData);
    EXPECT_EQ(screen.titleText->text->text(), "Test Beast fell");
    std::vector<int32_t> collected;
    for (const auto& counter : screen.motes.view->moteViews.items()) collected.push_back(counter->remainingMotes);
    EXPECT_EQ(collected, (std::vector<int32_t>{9, 22, 2, 5}));
    EXPECT_EQ(screen.tracking.list->statViews.Count(), 1);
    EXPECT_EQ(screen.battle.list->statViews.Count(), 1);
    // Stored 4 with 2800, base 1100: 3900 climbs to level 5 with 1900 of 2000.
    EXPECT_EQ(Renown(), (RenownState{1100, 5, 2000, 1900, 2000}));
    EXPECT_TRUE(RevealRunning());
    Tap(keyboard->enterKey());
    StepToRevealEnd();
    EXPECT_EQ(screen.controller->totalRenown->amount(), screen.controller->CalculateTotalRenown());
}

TEST_F(FlowTest, AHandOverMissingARecordStopsTheEntryWithAClearError) {
    struct Case {
        const char* name;
        int32_t endCondition;
        bool tracking, battleEnd, expedition;
        const char* error;  // null: the screen sets itself up
    };
    const Case cases[] = {
        {"no tracking record", 4, false, true, true, "holds no TrackingData"},
        {"no battle-end record", 2, true, false, true, "holds no BattleEndData"},
        {"a win without the expedition", 4, true, true, false, "holds no ExpeditionData"},
        {"a loss without the expedition", 2, true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LogCapture log;
        HandOver h = MakeHandOver(c.endCondition, 100);
        auto data = std::make_shared<DM::SceneData>();
        if (c.expedition) data->AddData(h.expedition);
        if (c.tracking) data->AddData(h.tracking);
        if (c.battleEnd) data->AddData(h.battleEnd);
        transitioner->TransitionToScene(DM::SceneID::Scoring, data, false);
        Step(60);
        ASSERT_TRUE(screen.controller);
        if (c.error) {
            EXPECT_FALSE(transitioner->isSceneSetUp) << "the screen stays un-set-up";
            EXPECT_FALSE(RevealRunning());
            EXPECT_TRUE(log.Contains(c.error)) << testing::PrintToString(log.Conditions());
        } else {
            EXPECT_TRUE(transitioner->isSceneSetUp);
            EXPECT_TRUE(RevealRunning());
            EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
            // The skip reads the expedition too.
            Tap(keyboard->enterKey());
            EXPECT_TRUE(log.Contains("holds no ExpeditionData")) << testing::PrintToString(log.Conditions());
        }
        StandInScene::received.clear();
        transitioner->TransitionToScene(DM::SceneID::HomeBase, std::make_shared<DM::SceneData>(), false);
        StepUntilHome();
    }
}

} // namespace
} // namespace ScoringTesting
