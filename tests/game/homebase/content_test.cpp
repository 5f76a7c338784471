// The authored home base: the scene document entered from the loading scene
// (the saved offer shown, room 1 open with its button and music, the
// characters by their companions), the new game's offer that can depart, the
// content biomes sharing their pins, and every offered beast at level 1 or more.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/core/SoundController.h"
#include "game/data/Weapon.h"
#include "game/homebase/HomebaseCharacter.h"
#include "game/state/DMSaveAsset.h"
#include "HomeBaseFixture.h"
#include "engine/ui/InputField.h"
#include "game/dialogue/DialogueOverlayController.h"
#include "game/dialogue/DialogueOverlayTester.h"
#include "game/homebase/HomeBaseDebugTools.h"
#include "support/ContentDir.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// Runs against the authored assets under the content root instead of data built in code, so a
// failure here can come from an edited table, biome or scene as well as from a code change.
class ContentTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
        // The sound controller is a singleton shared between tests. Stopping the track up front
        // means the home-base music found later was started by entering the scene.
        SoundController::I().StopMusic(MusicTrack::HomeBase);
    }

    template <class T>
    Ref<T> Load(const char* key) {
        // The request is finished by the single Step that follows. A failed load is only an EXPECT
        // naming the key, so the test runs on with whatever the handle holds, and callers assert
        // the result before they use it.
        auto handle = Engine::Addressables::LoadAssetAsync<T>(String(key));
        Step();
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << key;
        return handle.Result();
    }
    std::shared_ptr<DMSave> NewGame() {
        Ref<DMSaveAsset> asset = Load<DMSaveAsset>(DMSaveAsset::NewGameAddress);
        // Gives null when the asset did not load, which the caller's ASSERT_TRUE turns into a
        // clean stop instead of a null dereference.
        return asset ? asset->save : nullptr;
    }
};

TEST_F(ContentTest, TheNewGameOffersOneFreeExpeditionThatCanDepart) {
    std::shared_ptr<DMSave> save = NewGame();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->state->scene, SceneID::HomeBase) << "a new game resumes at the home base";
    ASSERT_EQ(save->world->expeditions.size(), 1u);
    const DMSaveExpedition& offered = *save->world->expeditions[0];
    EXPECT_TRUE(String::IsNullOrEmpty(offered.quest));

    // The save stores bare names, and the address is the matching SaveSystem prefix plus that
    // name. The beast species below is resolved the same way, so renaming an asset without
    // changing the save breaks these loads.
    Ref<BiomeData> biome = Load<BiomeData>((std::string(SaveSystem::BiomePrefix) + offered.biome.str()).c_str());
    ASSERT_TRUE(biome);
    // Pins count from zero: a biome with a pinCount of 4 accepts 0 to 3, hence the strict upper
    // bound.
    EXPECT_GE(offered.pinIndex, 0);
    EXPECT_LT(offered.pinIndex, biome->pinCount);
    EXPECT_NE(std::find(biome->locationNames.begin(), biome->locationNames.end(), offered.locationName),
              biome->locationNames.end());
    Ref<BeastIdentity> species =
        Load<BeastIdentity>((std::string(SaveSystem::BeastIdentityPrefix) + offered.beast->species.str()).c_str());
    ASSERT_TRUE(species);
    bool drawable = false;
    // Looks for the species among the biome's own entries by comparing asset references, so an
    // equal name on another asset would not do. An empty beast list leaves the flag false and
    // fails the check.
    for (const BiomeBeastData& entry : biome->beasts) drawable = drawable || entry.shardIdentity == species;
    EXPECT_TRUE(drawable) << "a beast of its biome";
    EXPECT_GE(offered.beast->level, 1);
    // The reward is written out in the save but must equal the table's value for the beast's
    // level. Changing the table at that level means changing the new game's offer too.
    EXPECT_EQ(offered.renownReward, Load<LinearTable>("Tables/BeastLevelRenownReward")->GetValue(offered.beast->level));

    // The avatar fights with the selected weapon type: one of its weapons is equipped.
    bool armed = false;
    // One match is enough. Weapons of other types may be equipped as well, but an empty list, or
    // one without the selected type, leaves the avatar unarmed and fails.
    for (const auto& equipped : save->avatar->equippedWeapons) {
        Ref<Weapon> weapon = Load<Weapon>(equipped->weapon.c_str());
        armed = armed || (weapon && weapon->weaponType() == save->avatar->selectedWeaponType);
    }
    EXPECT_TRUE(armed);
}

TEST_F(ContentTest, TheContentBiomesShareOnePinSpace) {
    auto forest = Load<BiomeData>("Biomes/Forest");
    auto marsh = Load<BiomeData>("Biomes/Marsh");
    ASSERT_TRUE(forest && marsh);
    // The bootstrapper is used on its own, without entering the scene, so the two tables the
    // generation reads are assigned by hand from the content.
    auto boot = Engine::GameObject::New("Entry")->AddComponent<HomeBaseSceneBootstrapper>();
    boot->beastLevelTable = Load<LinearTable>("Tables/RenownBeastLevel");
    boot->renownRewardTable = Load<LinearTable>("Tables/BeastLevelRenownReward");
    avatar->renownLevel = 3;
    avatar->unlockedBiomes.Add(forest);
    avatar->unlockedBiomes.Add(marsh);
    // Every free expedition offered at once has a pin in each biome.
    EXPECT_GE(forest->pinCount, 4);
    EXPECT_GE(marsh->pinCount, 4);
    for (int32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        // Fixing the seed makes each round repeatable, so a failure can be replayed from the seed
        // in the trace.
        Engine::Random::InitState(seed);
        boot->GenerateAvailableExpeditions();
        // Also shows that generating replaces the earlier offers: if it appended, the second seed
        // would end with 8. It asserts because the pin count below means nothing with another
        // number of offers.
        ASSERT_EQ(avatar->expeditions.Count(), 4);
        std::set<int32_t> pins;
        for (const auto& e : avatar->expeditions) {
            // Pins are gathered across both biomes without noting which one they belong to. Pin 2
            // in the forest and pin 2 in the marsh would merge into one entry, leaving 3 instead
            // of 4, so the set size proves that the biomes share one pin space.
            pins.insert(e->pinIndex);
            EXPECT_LT(e->pinIndex, e->biome()->pinCount);
            EXPECT_GT(e->renownReward, 0);
        }
        EXPECT_EQ(pins.size(), 4u);
    }
    // Counted once after all 20 seeds, so a warning from any of the rounds fails the test.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

// A beast of level 0 has no renown reward and drops no motes: whatever the
// avatar's renown, the content tables and biomes keep every offered beast,
// normal, harder or of a beaten biome, at level 1 or more (the level draw
// may take one off the base).
TEST_F(ContentTest, EveryOfferedBeastHasALevelAndARenownRewardAtEveryRenownLevel) {
    auto forest = Load<BiomeData>("Biomes/Forest");
    auto marsh = Load<BiomeData>("Biomes/Marsh");
    ASSERT_TRUE(forest && marsh);
    auto boot = Engine::GameObject::New("Entry")->AddComponent<HomeBaseSceneBootstrapper>();
    // The two tables work in a chain: the first turns the avatar's renown into a beast level, the
    // second turns that level into a reward. A level that slips to 0 therefore shows up in both
    // checks below.
    boot->beastLevelTable = Load<LinearTable>("Tables/RenownBeastLevel");
    boot->renownRewardTable = Load<LinearTable>("Tables/BeastLevelRenownReward");

    // Past the tables' last rows the values stay put.
    for (int32_t renown = 0; renown <= 8; ++renown) {
        for (const bool beaten : {false, true}) {
            SCOPED_TRACE(testing::Message() << "renown level " << renown << (beaten ? ", beaten biomes" : ", open biomes"));
            avatar->renownLevel = renown;
            avatar->unlockedBiomes.Clear();
            avatar->beatenBiomes.Clear();
            // Just one of the two lists is filled per pass and the other stays empty, so the
            // offers of open and of beaten biomes are tested apart. With renown 0 to 8, two passes
            // and 20 seeds, that makes 360 generations.
            Engine::List<Ref<BiomeData>>& biomes = beaten ? avatar->beatenBiomes : avatar->unlockedBiomes;
            biomes.Add(forest);
            biomes.Add(marsh);
            for (int32_t seed = 1; seed <= 20; ++seed) {
                Engine::Random::InitState(seed);
                boot->GenerateAvailableExpeditions();
                for (const auto& e : avatar->expeditions) {
                    // Asserts because the next line reads through the beast; without one the test
                    // must stop here.
                    ASSERT_TRUE(e->beast());
                    EXPECT_GE(e->beast()->level, 1) << e->biome()->name().str() << ", seed " << seed;
                    EXPECT_GT(e->renownReward, 0) << e->biome()->name().str() << ", seed " << seed;
                }
            }
        }
    }
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

TEST_F(ContentTest, TheHomeBaseSceneEntersFromTheLoadingSceneAndOpensRoomOne) {
    MakeTransitioner();
    auto forest = Load<BiomeData>("Biomes/Forest");
    auto drake = Load<BeastIdentity>("Beasts/Emberdrake");
    auto owl = Load<CompanionData>("Companions/Owl");
    ASSERT_TRUE(forest && drake && owl);
    avatar->renownLevel = 1;
    avatar->unlockedBiomes.Add(forest);
    // The owl is the only companion unlocked, which is what makes the owl show in the first room
    // and the hound stay hidden in the second.
    avatar->unlockedCompanions.Add(owl);
    auto offered = std::make_shared<ExpeditionData>();
    offered->biome(forest);
    offered->beast(std::make_shared<BeastData>(drake, 1));
    // These values return in the log line checked below: level 1, pin 0, the location and the
    // display name. The reward is not set here, and the line reports it as renown 0.
    offered->pinIndex = 0;
    offered->locationName = "Mossy Hollow";
    offered->displayName("Emberdrake Hunt");
    avatar->expeditions.Add(offered);

    auto marker = std::make_shared<SceneTransitionMetadata>();
    // Marks the transition as coming from the loading scene, the way a resumed save enters. The
    // offer made above must then survive the entry.
    marker->fromLoadingScene = true;
    transitioner->TransitionToScene(SceneID::HomeBase, marker);
    // Waits for both conditions, since the scene may be set up while the overlay still covers it.
    // The assertion after the steps catches a wait that ran out.
    StepUntil([&] { return transitioner->isSceneSetUp && overlay->isClosed(); }, 300);
    Step(40);  // room 1 opens, then its button

    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), "HomeBase");
    ASSERT_TRUE(transitioner->isSceneSetUp);
    ASSERT_EQ(avatar->expeditions.Count(), 1);
    // Compares the pointers, so a newly generated offer with the same contents would not pass: the
    // very object added before the transition must still be there.
    EXPECT_EQ(avatar->expeditions[0], offered) << "the saved offer is kept";
    EXPECT_TRUE(log.Contains("On offer: Emberdrake Hunt (Forest, Mossy Hollow, beast level 1, pin 0, renown 0)"));

    auto rooms = Engine::Object::FindObjectOfType<HomeBaseRoomsController>();
    ASSERT_TRUE(rooms);
    EXPECT_EQ(rooms->currentRoom(), HomeBaseRoom::Hearth);
    EXPECT_TRUE(rooms->currentView()->isOpen());
    EXPECT_TRUE(rooms->fadeView->isClosed());
    auto table = Engine::GameObject::Find("MapTable");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->GetComponent<RoomButtonView>()->isOpen());
    EXPECT_TRUE(Group::IsRegisteredPendingFocus(rooms->currentView()->toggleButtonGroup));

    ASSERT_TRUE(SoundController::I().musicInstances.count(MusicTrack::HomeBase));
    // Starts at a value the test does not expect, so a parameter read that fails and writes
    // nothing cannot pass for the wanted 1.
    float hearth = -1.0f;
    SoundController::I().musicInstances.at(MusicTrack::HomeBase).getParameterByName("Hearth", hearth);
    EXPECT_EQ(hearth, 1.0f);

    auto owlCharacter = Engine::GameObject::Find("Owl");
    ASSERT_TRUE(owlCharacter);
    EXPECT_EQ(owlCharacter->GetComponent<HomebaseCharacter>()->canvasGroup->alpha(), 1.0f) << "the owl is unlocked";
    // The whole list is compared, order included: the room's trigger comes before the one for the
    // home base, and each fires once.
    EXPECT_EQ(Triggers(log), (std::vector<std::string>{"RoomOneEntered", "HomeBaseEntered"}));

    // The debug menu's owner, with the overlay tester (hidden) holding the sample table.
    auto debugTools = Engine::Object::FindObjectOfType<HomeBaseDebugTools>();
    ASSERT_TRUE(debugTools);
    EXPECT_TRUE(debugTools->viewControllerPrefab);
    ASSERT_TRUE(debugTools->dialogueTester);
    EXPECT_FALSE(debugTools->dialogueTester->gameObject()->activeSelf());
    // The field has a more general type, so it is cast to reach the tester's own fields. A
    // component of another type gives an empty reference and stops the test here.
    auto tester = debugTools->dialogueTester.As<DM::DialogueOverlayTester>();
    ASSERT_TRUE(tester && tester->dialogueOverlay && tester->csvTextArea);
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test for the table's header row.
    EXPECT_EQ(tester->csvTextArea->text().str().rfind("ConversationId,", 0), 0u);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Conditions(Engine::LogType::Error).front() : "");

    // The kitchen tab moves to room 2, where the hound is not unlocked.
    Engine::Object::FindObjectOfType<HomeBaseRoomsMenuView>()->tabButtons[1]->onClicked.Invoke();
    Step(40);
    EXPECT_EQ(rooms->currentRoom(), HomeBaseRoom::Kitchen);
    auto hound = Engine::GameObject::Find("Hound");
    ASSERT_TRUE(hound);
    // The room is open and the hound's object exists in it, so an alpha of 0 means hidden by the
    // missing unlock and not absent from the scene.
    EXPECT_EQ(hound->GetComponent<HomebaseCharacter>()->canvasGroup->alpha(), 0.0f);
    EXPECT_TRUE(Engine::GameObject::Find("CraftingBench")->GetComponent<RoomButtonView>()->isOpen());
    // Checked a second time because the count above was taken before the room change; this one
    // also covers closing one room and opening the other.
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
} // namespace HomeBaseTesting
