// The results screen's controller: entry per outcome, the renown arithmetic
// and its live level-ups, the motes, the reveal and its skip, the return home.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/data/QuestData.h"
#include "game/scoring/IAnimatedView.h"
#include "ScoringFixture.h"

namespace ScoringTesting {
namespace {

using Engine::Ref;
using Engine::String;
using GainCounter = DM::Resource::ChangeEvent::SyncHandler;

class ControllerTest : public ScoringTest {
protected:
    std::vector<Ref<DM::IAnimatedView>> Views() const {
        std::vector<Ref<DM::IAnimatedView>> views;
        for (const auto& view : screen.controller->animatedViews.items()) views.push_back(view);
        return views;
    }
    static bool Active(const Ref<Engine::Component>& component) { return component->gameObject()->activeSelf(); }
    String Title() const { return screen.titleText->text->text(); }
    // One shown tracking statistic, two battle statistics and one spark type with
    // three motes: the screen's own example.
    HandOver Example(int32_t endCondition, Ref<DM::SparkData> spark) {
        HandOver h = MakeHandOver(endCondition, 1000);
        h.tracking->stats = {Value(0, 0.1f, 1)};
        h.battleEnd->stats = {Value(0, 0.05f, 2), Value(1, 0.2f, 1)};
        h.battleEnd->drops.Add(spark, 3);
        return h;
    }
};

TEST_F(ControllerTest, EachOutcomeTitlesTheScreenAndChoosesItsPanels) {
    struct Case {
        int32_t endCondition;
        const char* title;
        std::vector<const char*> views;  // by name, in reveal order
    };
    const Case cases[] = {
        {2, "Mirewyrm won", {"title", "died", "motes", "companion", "return"}},
        {3, "Mirewyrm fled", {"title", "fled", "motes", "companion", "return"}},
        {4, "Mirewyrm fell", {"title", "renown", "tracking", "battle", "motes", "companion", "return"}},
        {7, "", {"title", "motes", "companion", "return"}},
    };
    Ref<DM::SparkData> spark = Spark("Ember");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.endCondition);
        Build();
        Enter(Example(c.endCondition, spark));
        Step();
        const std::map<std::string, Ref<DM::IAnimatedView>> byName{
            {"title", screen.title},          {"died", screen.died},
            {"fled", screen.fled},            {"renown", screen.renown},
            {"tracking", screen.tracking.list}, {"battle", screen.battle.list},
            {"motes", screen.motes.view},     {"companion", screen.companion},
            {"return", screen.returnFader}};
        std::vector<Ref<DM::IAnimatedView>> expected;
        for (const char* name : c.views) expected.push_back(byName.at(name));
        EXPECT_EQ(Views(), expected);
        EXPECT_EQ(Title(), c.title);

        const bool won = c.endCondition == 4;
        EXPECT_EQ(Active(screen.renown), won);
        EXPECT_EQ(Active(screen.battle.list), won);
        EXPECT_EQ(Active(screen.tracking.list), won);
        EXPECT_EQ(screen.meter->activeSelf(), won);
        EXPECT_EQ(Active(screen.died), c.endCondition == 2);
        EXPECT_EQ(Active(screen.fled), c.endCondition == 3);
        EXPECT_EQ(screen.tracking.list->statViews.Count(), won ? 1 : 0);
        EXPECT_EQ(screen.battle.list->statViews.Count(), won ? 2 : 0);
        ASSERT_EQ(screen.motes.view->moteViews.Count(), 1) << "the motes show for every outcome";
        EXPECT_EQ(screen.motes.view->moteViews[0]->remainingMotes, 3);
        EXPECT_TRUE(RevealRunning());
        EXPECT_FALSE(screen.button->interactable());
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(screen.root));
    }
}

TEST_F(ControllerTest, TheScreenOpensOnTheLevelTheBaseRewardReachesWithoutALevelUp) {
    // 1000 to complete levels 0 and 1, 2000 for level 2, 3000 from level 3.
    SetTable("level,requirement\n0,1000\n2,2000\n3,3000\n");
    struct Case {
        const char* name;
        int32_t level, exp, base;
        RenownState opened;
    };
    const Case cases[] = {
        {"stored level 1 with 900 and a base of 200", 1, 900, 200, {200, 2, 2000, 100, 2000}},
        {"a base that climbs no level", 1, 0, 200, {200, 1, 1000, 200, 1000}},
        {"a base that climbs two levels", 1, 900, 2100, {2100, 3, 3000, 0, 3000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        avatar->renownLevel = c.level;
        avatar->renownExp = c.exp;
        Build();
        int losses = 0;
        int token = 0;
        screen.controller->renownExp->onLose += GainCounter::Bind(&token, [&](auto) { ++losses; });
        Enter(MakeHandOver(4, c.base));
        EXPECT_EQ(Renown(), c.opened);
        EXPECT_EQ(losses, 0) << "the maximum was set before the amount, so no level-up ran";
        EXPECT_EQ(screen.renown->totalRenownView->resource(), screen.controller->totalRenown);
        EXPECT_EQ(screen.renown->levelView->resource(), screen.controller->renownLevel);
        EXPECT_EQ(screen.renown->nextLevelView->resource(), screen.controller->renownRequirement);
        EXPECT_EQ(screen.renown->renownBarView->resource(), screen.controller->renownExp);
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(screen.root));
    }
}

TEST_F(ControllerTest, AFullRevealCountsEveryStatisticAndEndsWithTheButtonFocused) {
    Testing::LogCapture log;
    Build();
    HandOver h = Example(4, Spark("Ember"));
    const int32_t start = Engine::Time::frameCount();
    Enter(h);
    EXPECT_TRUE(log.Contains("Dialogue trigger: ResultsShown"));
    // 0.5 pause + 1 title + 1 renown + 2 tracking + 3 battle + 2.15 motes + 1 companion + 1 button.
    StepToRevealEnd();
    const int32_t frames = Engine::Time::frameCount() - start;
    EXPECT_GE(frames, Frames(11.65));
    EXPECT_LE(frames, Frames(11.65) + 12) << "frame rounding only";

    EXPECT_EQ(screen.controller->CalculateTotalRenown(), 1400);
    EXPECT_EQ(Renown(), (RenownState{1400, 1, 1000, 400, 1000}));
    EXPECT_FALSE(screen.controller->enabled());
    EXPECT_TRUE(ButtonFocused());
    for (const auto& fader : {screen.title, screen.companion, screen.returnFader})
        EXPECT_EQ(fader->canvasGroup->alpha(), 1.0f);
    EXPECT_EQ(MoteRecords()[0]->motes->amount(), 3);
    EXPECT_EQ(avatar->sparkData->GetMoteCount(h.battleEnd->drops.begin()->Key), 0) << "nothing is banked before the return";
    EXPECT_EQ(avatar->renownLevel, 0);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(ControllerTest, RenownIsCountedInSinglePrecisionOverTheListedStatistics) {
    struct Case {
        const char* name;
        std::shared_ptr<DM::StatData> stat;
        int32_t renown;  // at a base reward of 100
    };
    auto falloff = Stat("Turns", DM::CalculationMethod::Falloff, 0.0f);
    const Case cases[] = {
        {"0.29 of 100 (28 in double precision)", Value(0, 0.29f, 1), 29},
        {"no turns: 0.32 of 100 (31 in double precision)", std::make_shared<DM::StatData>(0, falloff, 0), 32},
        {"fourteen turns", std::make_shared<DM::StatData>(0, falloff, 14), 4},
        {"a hidden statistic counts nothing", Value(0, 0.5f, 1, false), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        HandOver h = MakeHandOver(4, 100);
        h.battleEnd->stats = {c.stat};
        Enter(h);
        EXPECT_EQ(screen.controller->CalculateTotalRenown(), 100 + c.renown);
        StepToRevealEnd();
        EXPECT_EQ(screen.controller->totalRenown->amount(), 100 + c.renown) << "the reveal counts the same";
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(screen.root));
    }
}

TEST_F(ControllerTest, ATrackingArrayOfHiddenStatisticsKeepsItsEmptyListInTheReveal) {
    Build();
    HandOver h = MakeHandOver(4, 100);
    h.tracking->stats = {Value(0, 0.5f, 3, false), Value(1, 0.5f, 3, false)};
    h.battleEnd->stats = {Value(0, 0.1f, 1)};
    Enter(h);
    EXPECT_TRUE(Active(screen.tracking.list));
    EXPECT_EQ(screen.tracking.list->statViews.Count(), 0);
    EXPECT_EQ(Views()[2], Ref<DM::IAnimatedView>(screen.tracking.list));
    StepToRevealEnd();
    EXPECT_EQ(screen.controller->totalRenown->amount(), 110);
    EXPECT_EQ(screen.tracking.title->canvasGroup->alpha(), 1.0f) << "its title still shows";
}

// The state every skip must reach: that of the full reveal.
struct Final {
    RenownState renown;
    int32_t motes, sparks;
    bool operator==(const Final&) const = default;
};

TEST_F(ControllerTest, ASkipAtAnyStageEndsInTheStateOfTheFullReveal) {
    Testing::LogCapture log;
    Ref<DM::SparkData> spark = Spark("Ember", 5);
    avatar->sparkData->ModifyMoteCount(spark, 3);  // the counting crosses a spark
    auto run = [&](const char* stage, const std::function<bool()>& reached) -> Final {
        SCOPED_TRACE(stage);
        Build();
        HandOver h = Example(4, spark);
        h.battleEnd->drops[spark] = 4;
        Enter(h);
        if (reached) {
            const int frames = StepUntil(reached, 1200);
            EXPECT_LT(frames, 1200) << "the stage was never reached";
            EXPECT_TRUE(RevealRunning());
            Tap(keyboard->enterKey());
            EXPECT_FALSE(screen.controller->enabled()) << "the skip disables the screen's input";
            EXPECT_TRUE(ButtonFocused()) << "the button is ready at once";
        }
        StepToRevealEnd();
        EXPECT_FALSE(RevealRunning());
        EXPECT_FALSE(screen.controller->enabled());
        EXPECT_TRUE(ButtonFocused());
        std::vector<Ref<DM::CanvasGroupFader>> faders{screen.title, screen.companion, screen.returnFader,
                                                      screen.tracking.title, screen.battle.title,
                                                      screen.motes.view->fader};
        for (const auto& f : screen.renownFaders) faders.push_back(f);
        for (const auto& line : screen.battle.list->statViews.items()) faders.push_back(line->fader);
        for (const auto& line : screen.tracking.list->statViews.items()) faders.push_back(line->fader);
        for (const auto& counter : screen.motes.view->moteViews.items()) faders.push_back(counter->fader);
        for (const auto& f : faders) EXPECT_EQ(f->canvasGroup->alpha(), 1.0f) << f->name();
        EXPECT_EQ(avatar->sparkData->GetMoteCount(spark), 3) << "nothing is banked before the return";
        std::shared_ptr<DM::MoteData> record = MoteRecords().at(0);
        Final state{Renown(), record->motes->amount(), record->sparks->amount()};
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(screen.root));
        return state;
    };
    const Final full = run("full reveal", nullptr);
    EXPECT_EQ(full, (Final{{1400, 1, 1000, 400, 1000}, 2, 1}));

    auto alpha = [&](const Ref<DM::CanvasGroupFader>& f) { return f->canvasGroup->alpha(); };
    auto fading = [&](const Ref<DM::CanvasGroupFader>& f) { return alpha(f) > 0.0f && alpha(f) < 1.0f; };
    const std::pair<const char*, std::function<bool()>> stages[] = {
        {"inside the first pause, before any panel", [&] { return Engine::Time::frameCount() > 0 && RevealRunning(); }},
        {"inside the title", [&] { return fading(screen.title); }},
        {"inside the renown panel", [&] { return fading(screen.renownFaders[0]); }},
        {"inside the tracking list", [&] { return fading(screen.tracking.list->statViews[0]->fader); }},
        {"inside the second battle line", [&] { return fading(screen.battle.list->statViews[1]->fader); }},
        {"inside a counting step", [&] { return screen.motes.view->moteViews[0]->remainingMotes == 2; }},
        {"inside the last fade", [&] { return fading(screen.returnFader); }},
    };
    for (const auto& [name, reached] : stages) EXPECT_EQ(run(name, reached), full) << name;
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(ControllerTest, TheCancelledRevealClosesInsideTheSkipUnlessItIsStillInItsFirstPause) {
    Ref<DM::SparkData> spark = Spark("Ember");
    // Inside a list: the awaiting reveal resumes inside Cancel and closes before the skip goes on.
    Build();
    Enter(Example(4, spark));
    StepUntil([&] { return screen.battle.list->statViews[0]->fader->canvasGroup->alpha() > 0.0f; }, 1200);
    screen.controller->SkipAnimation();
    EXPECT_FALSE(RevealRunning());
    EXPECT_FALSE(screen.controller->enabled()) << "closed by the reveal itself";
    EXPECT_TRUE(ButtonFocused());
    EXPECT_EQ(Renown(), (RenownState{1400, 1, 1000, 400, 1000}));
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(screen.root));

    // Inside the first pause nothing awaits the token yet: the reveal closes when the pause ends.
    Build();
    Enter(Example(4, spark));
    Step(3);
    screen.controller->SkipAnimation();
    EXPECT_TRUE(RevealRunning());
    EXPECT_TRUE(screen.controller->enabled());
    EXPECT_TRUE(ButtonFocused()) << "the skip readies the button itself";
    EXPECT_EQ(Renown(), (RenownState{1400, 1, 1000, 400, 1000}));
    std::shared_ptr<DM::MoteData> record = MoteRecords().at(0);
    EXPECT_EQ(record->motes->amount(), 3);
    screen.controller->SkipAnimation();
    EXPECT_EQ(record->motes->amount(), 3) << "a second skip counts nothing twice";
    Step(Frames(0.5));
    EXPECT_FALSE(RevealRunning());
    EXPECT_FALSE(screen.controller->enabled());
    EXPECT_TRUE(ButtonFocused());
    EXPECT_EQ(screen.title->canvasGroup->alpha(), 1.0f);
}

TEST_F(ControllerTest, ARequirementTableWithoutAPositiveRequirementIsAClearError) {
    Testing::LogCapture log;
    SetTable("level,requirement\n0,1000\n3,0\n");
    avatar->renownLevel = 2;
    avatar->renownExp = 900;
    Build();
    Enter(MakeHandOver(4, 200));
    Step(60);
    EXPECT_FALSE(RevealRunning()) << "the entry stopped";
    EXPECT_TRUE(log.Contains("gives 0 for level 3; every level needs a positive requirement"))
        << testing::PrintToString(log.Conditions());
}

} // namespace
} // namespace ScoringTesting
