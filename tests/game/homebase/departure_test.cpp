// Departing from the home base: to the region map with the expedition alone,
// or straight to battle with the expedition and a tracking record when the
// biome or the quest skips tracking; the departure checks no renown or clue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/data/QuestData.h"
#include "game/state/BeastStats.h"
#include "game/state/TrackingData.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;

// Records which scene was reached and the data handed to it, so that a test can look at both after
// the home base is gone.
struct Arrival {
    SceneID scene = SceneID::None;
    std::shared_ptr<SceneData> data;
};
// A static list, because the probes that write to it live in scenes of their own and have no link
// to the fixture. It outlasts each test and must be cleared between them.
std::vector<Arrival>& Arrivals() {
    static std::vector<Arrival> arrivals;
    return arrivals;
}

// Stands in for the region map and the battle: notes what it was handed.
class ArrivalProbe : public Engine::MonoBehaviour, public ISceneDataReceiver {
public:
    SceneID scene = SceneID::None;
    void OnReceivedData(std::shared_ptr<SceneData> data) override {
        Arrivals().push_back({scene, data});
        // The transitioner is told that the scene is ready, which is the arriving scene's part of
        // the transition. Nothing here waits for the result.
        Engine::FireAndForget(SceneTransitioner::I()->MarkSceneAsSetUp(true));
    }
};

class DepartureTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        Arrivals().clear();
        // Both destinations are registered for every test, so a departure to the wrong one is
        // recorded and fails on its scene id instead of never arriving.
        for (SceneID id : {SceneID::RegionMap, SceneID::Battle}) {
            Engine::SceneManager::Register({SceneTransitioner::GetActiveSceneName(id), -1,
                                            SceneTransitioner::GetSceneName(id), [id](Engine::Scene) {
                                                auto probe = Engine::GameObject::New("Arrival")->AddComponent<ArrivalProbe>();
                                                // The id is set as the scene is built, before the
                                                // data arrives, because the probe copies it into its
                                                // record.
                                                probe->scene = id;
                                            }});
        }
        MakeTransitioner();
        home = MakeHomeBase();
        drake = Identity("Drake");
        drake->baseStr = 3;
        // Strength grows with the level, so comparing it later also shows that the stats were
        // built for the right level.
        drake->strPerLevel = 0.5f;
        forest = Biome("Forest", 4, {Entry(drake)});
        Step();
    }
    void TearDown() override {
        HomeBaseTest::TearDown();
        // Cleared after the base class has torn down, so that nothing recorded on the way out, nor
        // the data it holds, reaches the next test.
        Arrivals().clear();
    }

    // An expedition without a quest: its biome and beast are set directly, so only the biome can
    // decide whether tracking is skipped.
    std::shared_ptr<ExpeditionData> Free(const Ref<BiomeData>& biome, int32_t level) {
        auto expedition = std::make_shared<ExpeditionData>();
        expedition->biome(biome);
        expedition->beast(std::make_shared<BeastData>(drake, level));
        return expedition;
    }
    // Chooses the expedition and departs from its details, as the player does.
    const Arrival& Depart(const std::shared_ptr<ExpeditionData>& expedition) {
        home.controller->expeditionMenu->onChooseExpedition.Invoke(expedition);
        home.controller->expeditionDetailsMenuController->onDepart.Invoke();
        StepUntil([] { return !Arrivals().empty(); }, 200);
        // Exactly one arrival may be recorded, so callers clear the list before departing again.
        // The returned reference points into that list and is good only until it is next changed.
        EXPECT_EQ(Arrivals().size(), 1u);
        return Arrivals().back();
    }

    HomeBase home;
    Ref<BeastIdentity> drake;
    Ref<BiomeData> forest;
};

TEST_F(DepartureTest, AnExpeditionThatTracksGoesToTheRegionMapWithItselfAlone) {
    auto expedition = Free(forest, 2);
    const Arrival& arrival = Depart(expedition);
    EXPECT_EQ(arrival.scene, SceneID::RegionMap);
    ASSERT_EQ(arrival.data->Count(), 1);
    EXPECT_EQ(arrival.data->GetData<std::shared_ptr<ExpeditionData>>(), expedition);
    // Asking for a type that was not handed over gives null, so the region map can tell that there
    // is no tracking record.
    EXPECT_EQ(arrival.data->GetData<std::shared_ptr<TrackingData>>(), nullptr);
    EXPECT_TRUE(log.Contains("Departing on the selected expedition."));
}

TEST_F(DepartureTest, SkippingTrackingGoesStraightToBattleWithTheTrackingRecordSecond) {
    auto skipping = Biome("Arena", 4, {Entry(drake)});
    skipping->skipTracking = true;
    auto quest = Make<QuestData>("Duel");
    quest->biome = forest;  // a biome that tracks: the quest's own flag decides
    quest->beastIdentity = drake;
    quest->beastLevel = 5;
    quest->skipTracking = true;
    quest->renownRequired = 99;  // not checked on departure
    auto questExpedition = std::make_shared<ExpeditionData>();
    // Only the quest is set; the beast and its level 5 come from there.
    questExpedition->quest = quest;

    struct Case {
        const char* what;
        std::shared_ptr<ExpeditionData> expedition;
        int32_t level;
    } cases[] = {{"the biome skips tracking", Free(skipping, 3), 3},
                 {"the quest skips tracking", questExpedition, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Depart waits for the list to be non-empty, so an arrival left from the first case would
        // end the second wait at once.
        Arrivals().clear();
        home.controller->NavigateToHomeBaseMenu();
        const Arrival& arrival = Depart(c.expedition);
        EXPECT_EQ(arrival.scene, SceneID::Battle);
        ASSERT_EQ(arrival.data->Count(), 2);
        const auto& entries = arrival.data->entries();
        // The cast needs the exact stored type and throws on any other, so it checks what kind of
        // entry stands first as well as its value.
        EXPECT_EQ(std::any_cast<std::shared_ptr<ExpeditionData>>(entries[0].value), c.expedition) << "expedition first";
        auto tracking = std::any_cast<std::shared_ptr<TrackingData>>(entries[1].value);
        ASSERT_TRUE(tracking);
        EXPECT_EQ(tracking->beast, drake);
        BeastStats expected(drake, c.level);
        ASSERT_TRUE(tracking->beastStats);
        EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->level()), c.level);
        EXPECT_EQ(static_cast<int32_t>(*tracking->beastStats->strength()), static_cast<int32_t>(*expected.strength()));
        EXPECT_EQ(tracking->essence, nullptr);
        EXPECT_FALSE(tracking->didPlayerStartFight);
        // The record carries three slots that are all empty, not an empty list.
        ASSERT_EQ(tracking->consumables.size(), 3u);
        for (const auto& slot : tracking->consumables) EXPECT_EQ(slot, nullptr);
        EXPECT_TRUE(tracking->stats.empty());
        // The home base is gone with its scene: build it again for the next case.
        home = MakeHomeBase();
        Step();
    }
}

TEST_F(DepartureTest, DepartingWithoutASelectedExpeditionIsAClearError) {
    // Calls the transition directly, with no expedition chosen beforehand.
    EXPECT_THROW(home.controller->TransitionToExpedition(), Engine::NullReferenceException);
}

} // namespace
} // namespace HomeBaseTesting
