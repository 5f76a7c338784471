// Entering the region scene from a hand-over: the autosave decision, music
// and ambience, the map set-up in its order, the bounded restart, data errors
// among the loaded prefabs, the clue draw and the companions taken along.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <set>

#include "RegionSceneFixture.h"
#include "engine/audio/AudioJournal.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/expedition/Scout.h"
#include "game/expedition/TestSetupData.h"

namespace RegionSceneTests {
namespace {

using DM::RegionObjectType;

// Enters the region scene from different hand-overs and checks what the set-up leaves behind or
// where it stops. Tests prepare the biome, the generator or the sound service first, build the
// scene, and then either call Enter or pass their own record to OnReceivedData. The set-up runs
// over several steps, so a test waits for isStarted, for a logged error or for a fixed number of
// steps before it checks. Tests that build several scenes in a loop destroy each one before the
// next, because the avatar, the expedition and the sound service are shared between rounds.
class RegionEntry : public RegionSceneTest {};

TEST_F(RegionEntry, TheSetUpBuildsTheMapAndPlacesTheAvatarOnTheSettlementNearestTheOrigin) {
    BuildScene();
    auto camera = Child(root, "Camera")->AddComponent<Engine::Camera>();
    // Assigned before the entry, so that the set-up finds a camera to give the biome's background
    // colour.
    controller->regionCamera = camera;
    int started = 0;
    // Counts the calls instead of setting a flag, so a second announcement of the start would fail
    // the test too.
    controller->onStarted += Engine::Action<>::Handler::Bind(&started, [&started] { ++started; });
    Enter();

    ASSERT_TRUE(controller->isStarted);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(game->selectedExpedition(), expedition);
    EXPECT_TRUE(transitioner->isSceneSetUp);
    EXPECT_EQ(camera->backgroundColor(), biome->trackingData.backgroundColor);

    // Every type any rule, the beast, the set-up or the companions spawn has its one prefab.
    for (RegionObjectType type : {RegionObjectType::Settlement, RegionObjectType::Beast, RegionObjectType::CorruptionPool,
                                  RegionObjectType::Tracks, RegionObjectType::Clue, RegionObjectType::Lure,
                                  RegionObjectType::Material, RegionObjectType::Obstacle})
        EXPECT_TRUE(controller->objectPrefabs()->ContainsKey(type)) << DM::ToString(type);
    EXPECT_EQ(controller->view->cellViews.size(), static_cast<size_t>(region()->allCells().Count()));

    auto settlement = CellOf(RegionObjectType::Settlement);
    ASSERT_TRUE(settlement);
    EXPECT_EQ(controller->avatarCoords(), settlement->coords());
    // The token is placed in the local space of its parent, at the same point the view computes
    // for the settlement's cell.
    EXPECT_EQ(controller->avatarToken->localPosition(), controller->view->CoordsToWorld(settlement->coords()));
    for (const auto& cell : region()->GetCellsInRange(settlement->coords(), 1)) EXPECT_TRUE(cell->canSee());
    EXPECT_EQ(static_cast<int32_t>(*stats()->turns()), 1) << "the placement counts as the first step";

    // Beast statistics and hidden modifiers.
    ASSERT_TRUE(controller->beastStats());
    EXPECT_EQ(controller->beastIdentity(), identity);
    EXPECT_EQ(static_cast<int32_t>(*controller->beastStats()->level()), 2);
    auto strength = controller->beastStats()->strengthModifier();
    auto weakness = controller->beastStats()->weaknessModifier();
    ASSERT_TRUE(strength && weakness);
    EXPECT_EQ(strength->type, DM::BeastModifier::Type::Strength);
    EXPECT_EQ(weakness->type, DM::BeastModifier::Type::Weakness);
    // A beast that is strong and weak under one and the same condition would contradict itself, so
    // the two draws must differ.
    EXPECT_NE(strength->condition, weakness->condition);

    // One buff per pool, each pool knowing its index; counters with their maxima.
    auto pools = region()->GetAllObjectsOfType(RegionObjectType::CorruptionPool);
    ASSERT_EQ(pools.Count(), 3);
    // One buff for each of the three pools; asserted because the loop below indexes the buffs by
    // pool number.
    ASSERT_EQ(stats()->beastBuffs().size(), 3u);
    for (int32_t i = 0; i < pools.Count(); ++i) {
        EXPECT_EQ(pools[i].As<DM::Expedition::CorruptionPool>()->crystalIndex(), i);
        ASSERT_TRUE(stats()->beastBuffs()[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(stats()->crystals()->max(), 3);
    EXPECT_EQ(static_cast<int32_t>(*stats()->crystals()), 0);
    EXPECT_EQ(stats()->recon()->max(), 3);
    // A recon card is either still in the deck or already counted, so the two always add up to
    // three: one drawn card leaves 2 + 1. The starting number itself may vary.
    EXPECT_EQ(controller->reconDeck->count() + static_cast<int32_t>(*stats()->recon()), 3);
    // The statistics are hidden exactly when the entry ends with no recon.
    EXPECT_EQ(controller->statsHidden, static_cast<int32_t>(*stats()->recon()) == 0);
}

TEST_F(RegionEntry, OnlyTheLoadingMarkerOrATestRecordSkipsTheAutosaveWhichComesBeforeTheMusic) {
    struct Case {
        const char* what;
        // A function rather than a finished record, so each case builds its own hand-over around
        // the shared expedition when its round comes.
        std::function<std::shared_ptr<DM::SceneData>(std::shared_ptr<DM::ExpeditionData>)> data;
        bool saves;
    } cases[] = {
        {"a plain hand-over", [](auto e) { return std::make_shared<DM::SceneData>(e); }, true},
        {"from the loading scene",
         [](auto e) {
             auto marker = std::make_shared<DM::SceneTransitionMetadata>();
             // The flag decides, not the presence of the marker: the next case passes a marker
             // without it and still expects a save.
             marker->fromLoadingScene = true;
             return std::make_shared<DM::SceneData>(e, marker);
         },
         false},
        {"a marker not from the loading scene",
         [](auto e) { return std::make_shared<DM::SceneData>(e, std::make_shared<DM::SceneTransitionMetadata>()); },
         true},
        {"a test record", [](auto e) { return std::make_shared<DM::SceneData>(e, std::make_shared<DM::TestSetupData>(true)); },
         false},
        {"a record that is not a test",
         [](auto e) { return std::make_shared<DM::SceneData>(e, std::make_shared<DM::TestSetupData>(false)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last save and the playing music outlive a scene. Without clearing them, a round
        // could pass on what the round before it left.
        DM::SaveSystem::lastSave = nullptr;
        DM::SoundController::I().musicInstances.clear();
        BuildScene();
        // Called directly because the extra record in the hand-over is what differs between the
        // cases.
        controller->OnReceivedData(c.data(expedition));
        StepUntil([this] { return controller->isStarted; }, 300);
        EXPECT_TRUE(controller->isStarted);
        EXPECT_EQ(DM::SaveSystem::lastSave != nullptr, c.saves);
        // The music has to start in every case, whether or not the entry was saved.
        EXPECT_TRUE(DM::SoundController::I().musicInstances.count(biome->musicTrack));
        EXPECT_TRUE(DM::SoundController::I().ambienceInstances.count(biome->ambienceTrack));
        // The old scene is removed at once and one step is run, so the next BuildScene does not
        // meet a second region controller.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(root));
        Step();
    }
}

TEST_F(RegionEntry, AFailedAutosaveEndsTheEntryBeforeTheMusicStarts) {
    // The save folder is a file: nothing can be written under it.
    const std::string blocked = folder_.root() + "/blocked";
    { std::ofstream(blocked) << "not a folder"; }
    // The saves folder would have to be created beneath a plain file, which the file system
    // refuses, so the autosave fails for real.
    Engine::Application::persistentDataPath(String(blocked + "/saves"));
    DM::SoundController::I().musicInstances.clear();
    BuildScene();
    controller->OnReceivedData(std::make_shared<DM::SceneData>(expedition));
    // A fixed number of steps, because the expected outcome is that nothing starts and there is no
    // event to wait for.
    Step(30);
    EXPECT_FALSE(controller->isStarted);
    // With the music list cleared beforehand, a missing entry shows that the failed save stopped
    // the entry ahead of the music.
    EXPECT_FALSE(DM::SoundController::I().musicInstances.count(biome->musicTrack));
    EXPECT_GE(log.ErrorCount(), 1);
}

TEST_F(RegionEntry, AMissingAmbienceEventIsAWarningAndTheEntryGoesOn) {
    // The sound service outlives the test: its event path is put back.
    struct Restore {
        DM::AmbienceTrack track;
        Engine::String path;
        // Being a destructor, this also runs when the test ends early. The path it writes back was
        // read when the object was made, before the test replaces it.
        ~Restore() { DM::SoundController::I().ambienceEventPaths[track] = path; }
    } restore{biome->ambienceTrack, DM::SoundController::I().ambienceEventPaths[biome->ambienceTrack]};
    DM::SoundController::I().ambienceInstances.clear();
    DM::SoundController::I().ambienceEventPaths[biome->ambienceTrack] = "";
    BuildScene();
    Enter();
    EXPECT_TRUE(controller->isStarted);
    // The entry may warn about the missing sound but must not log an error, and the region still
    // has to start.
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(log.Count(Engine::LogType::Warning) > 0, true);
    EXPECT_TRUE(log.Contains("ambience"));
}

TEST_F(RegionEntry, ARegionWithoutTheBeastIsSetUpAgainAndGivenUpAfterTheBound) {
    BuildScene();
    // No rule places the beast: every run restarts.
    generator->objects = {DM::GenerateObject(RegionObjectType::Settlement, 1, 1)};
    controller->OnReceivedData(std::make_shared<DM::SceneData>(expedition));
    // The first logged error marks the point where the set-up gives up; the restarts before it do
    // not log errors.
    StepUntil([this] { return log.ErrorCount() > 0; }, 2000);
    EXPECT_FALSE(controller->isStarted);
    // Each new attempt writes one such message, so their number has to equal the bound. Giving up
    // then adds a single exception.
    EXPECT_EQ(log.CountContaining("setting the region up again"), DM::RegionViewController::MaxSetUpRestarts);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Exception, "without a settlement or the beast"), 1);
    // The discarded regions' objects are gone.
    Step();
    // The rule above places a settlement in each run, so one left over from a discarded region
    // would be found here.
    EXPECT_TRUE(GameObject::FindObjectsOfType<DM::Expedition::Settlement>().empty());
}

TEST_F(RegionEntry, ASecondPrefabOfOneTypeIsADataErrorAndTheFirstIsKept) {
    Prefab<DM::Expedition::Obstacle>("Test/OtherObstacle", RegionObjectType::Obstacle, true);
    // Listed after the prefab the biome already has for this type, which makes this one the
    // duplicate.
    biome->trackingData.objectPrefabs.emplace_back(String("Test/OtherObstacle"));
    BuildScene();
    Enter();
    EXPECT_TRUE(controller->isStarted);
    // The duplicate is reported once and does not stop the set-up. Looking the type up still gives
    // the first prefab.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "Two map object prefabs of the type Obstacle"), 1);
    EXPECT_EQ(controller->GetObjectPrefab(RegionObjectType::Obstacle)->name(), "Test/Obstacle");
}

// ---------------------------------------------------------------- the clue

class ClueDraw : public RegionSceneTest {
protected:
    // Builds a quest and its expedition and offers it through the avatar's list. By default the
    // quest lies in the biome being entered and needs three clues, so a test states only what
    // should make it qualify or fail.
    std::shared_ptr<DM::ExpeditionData> QuestExpedition(const char* name, int32_t renown, int32_t found,
                                                        int32_t needed = 3, Ref<DM::BiomeData> of = {}) {
        auto quest = Make<DM::QuestData>(name);
        quest->address(String(std::string(DM::SaveSystem::QuestPrefix) + name));
        quest->biome = of ? of : biome;
        quest->renownRequired = renown;
        quest->clues->clueCount = needed;
        quest->beastIdentity = identity;
        quest->beastLevel = 1;
        auto offered = std::make_shared<DM::ExpeditionData>();
        offered->quest = quest;
        offered->cluesFound = found;
        avatar->expeditions.Add(offered);
        return offered;
    }
    // The expedition of the clue on the map, or null.
    std::shared_ptr<DM::ExpeditionData> ClueFor() {
        // A failed set-up leaves no region. This reports it as a failure and returns null, so a
        // test that expects no clue does not pass by accident.
        if (!region()) {
            ADD_FAILURE() << "the region was not set up";
            return nullptr;
        }
        auto clues = region()->GetAllObjectsOfType(RegionObjectType::Clue);
        // The map may hold one clue at most, whatever the number of expeditions that qualify.
        EXPECT_LE(clues.Count(), 1);
        return clues.Count() ? clues[0].As<DM::Expedition::Clue>()->expedition : nullptr;
    }
};

TEST_F(ClueDraw, TheLowerRenownRequirementDrawsFirstAndAClueIsCertainWithNoneFound) {
    // Added first on purpose: if the list order decided, this expedition would win. Its
    // requirement of 5 against 1 has to put it second.
    QuestExpedition("Later", 5, 0);
    auto first = QuestExpedition("Sooner", 1, 0);
    BuildScene();
    Enter();
    EXPECT_EQ(ClueFor(), first);
    auto clueCell = CellOf(RegionObjectType::Clue);
    ASSERT_TRUE(clueCell);
    // Collecting it shows the popup path's dialogue moment.
    clueCell->regionObject().As<DM::Expedition::Clue>()->onCollected.Invoke(first);
    EXPECT_TRUE(log.Contains("ClueCollected"));
}

TEST_F(ClueDraw, AHalfChanceThatFailsPassesTheDrawOn) {
    int firstWins = 0;
    int secondWins = 0;
    // Fixed seeds keep the outcome repeatable. With an even chance, 24 rounds that all go the same
    // way would be about a one in eight million event, so both counters should rise above zero.
    for (int seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // The offers of the previous round would otherwise still be in the list and take part in
        // the draw.
        avatar->expeditions.Clear();
        // One of three clues is already found here, which makes the draw uncertain. The second
        // expedition has none found, so the clue falls to it whenever the first one fails.
        auto first = QuestExpedition("Sooner", 1, 1);
        auto second = QuestExpedition("Later", 2, 0);
        // Seeded before the scene is built, so the draws of the set-up follow from this number.
        Engine::Random::InitState(seed);
        BuildScene();
        Enter();
        auto got = ClueFor();
        ASSERT_TRUE(got) << "the second expedition's draw is certain";
        if (got == first) ++firstWins;
        if (got == second) ++secondWins;
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(root));
        Step();
    }
    EXPECT_GT(firstWins, 0);
    EXPECT_GT(secondWins, 0);
}

TEST_F(ClueDraw, NoQualifyingExpeditionMeansNoClue) {
    auto elsewhere = Make<DM::BiomeData>("Elsewhere");
    elsewhere->address(String(std::string(DM::SaveSystem::BiomePrefix) + "Elsewhere"));
    // Each expedition here fails for one reason of its own: the wrong biome, a quest that needs no
    // clues, three of three already found, and no quest at all.
    QuestExpedition("OtherBiome", 1, 0, 3, elsewhere);
    QuestExpedition("NoClues", 1, 0, 0);
    QuestExpedition("EnoughFound", 1, 3, 3);
    auto free = std::make_shared<DM::ExpeditionData>();  // no quest
    free->biome(biome);
    free->beast(std::make_shared<DM::BeastData>(identity, 1));
    avatar->expeditions.Add(free);
    BuildScene();
    Enter();
    EXPECT_EQ(ClueFor(), nullptr);
}

// ---------------------------------------------------------------- companions

class CompanionsTaken : public RegionSceneTest {};

TEST_F(CompanionsTaken, TheQuestsForcedListWinsOverTheSelectionAndEmptyReferencesAreSkipped) {
    auto owl = CompanionOf<DM::Scout>("Owl");
    auto hound = CompanionOf<DM::Scout>("Hound");
    // Made without giving it a companion prefab, so there is nothing to spawn for it. It sits
    // between two valid entries in the first case to show that the ones after it are still taken.
    auto empty = Make<DM::CompanionData>("Nobody");
    empty->address(String(std::string(DM::SaveSystem::CompanionPrefix) + "Nobody"));
    struct Case {
        const char* what;
        std::vector<Ref<DM::CompanionData>> forced;
        std::vector<Ref<DM::CompanionData>> selected;
        std::vector<std::string> expected;
    } cases[] = {
        {"the selection without a quest list", {}, {hound, empty, owl}, {"Hound", "Owl"}},
        {"the quest's list", {owl}, {hound}, {"Owl"}},
        {"nobody", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto quest = Make<DM::QuestData>("Quest");
        quest->address(String(std::string(DM::SaveSystem::QuestPrefix) + "Quest"));
        quest->biome = biome;
        quest->beastIdentity = identity;
        quest->beastLevel = 2;
        quest->clues->clueCount = 0;
        // An empty list leaves the choice to the avatar's selection. In the second case Owl is
        // forced while Hound is selected, and only Owl comes along.
        quest->forceCompanions = c.forced;
        expedition->quest = quest;
        avatar->selectedCompanions.Clear();
        for (const auto& s : c.selected) avatar->selectedCompanions.Add(s);
        BuildScene();
        Enter();
        std::vector<std::string> names;
        for (const auto& companion : controller->chosenCompanions()) names.push_back(companion->displayName().str());
        // Compares the order as well as the names: Hound, the empty entry and Owl must give Hound
        // and then Owl.
        EXPECT_EQ(names, c.expected);
        // The companion bar is shown only when somebody came along.
        EXPECT_EQ(bar_->gameObject()->activeSelf(), !c.expected.empty());
        EXPECT_EQ(bar_->companions().Count(), static_cast<int32_t>(c.expected.size()));
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(root));
        // Companions are searched for and removed separately from the root, so that none of this
        // round's is left when the next one is built.
        for (const auto& companion : GameObject::FindObjectsOfType<DM::Companion>())
            Engine::Object::DestroyImmediate(Ref<Engine::Object>(companion->gameObject()));
        Step();
    }
}

} // namespace
} // namespace RegionSceneTests
