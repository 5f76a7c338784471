// The loading scene: it reports itself set up at once but leaves the overlay
// open; by its mode it goes on without loading, loads the newest local save
// or loads the authored save asset; it enters the handed-over scene, else the
// save's scene, else its own, always handing over the loading marker last.
// The newest good save of a folder of good, malformed and foreign files is
// loaded and no file is changed; when saves exist but the newest cannot be
// loaded, nothing else is loaded and the scene stays. The shipped scene loads
// the new game from the content when there is no save.
#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/scenes/TransitionFixture.h"
#include "game/state/GlobalGameData.h"
#include "game/state/LoadingSceneManager.h"
#include "game/state/SaveSystem.h"
#include "kelmo/save/KeSaveSystem.h"
#include "LoadTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ContentDir.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using Kelmo::SaveSystem::KeSaveSystem;
using SceneTesting::Journal;
using Mode = LoadingSceneManager::LoadMode;

// Runs the loading scene inside the transition fixture and judges it by what the following scene
// received. A case sets the mode, the save files or the save asset first and then starts the
// transition, since the scene's builder reads those members at the moment it builds the scene. The
// next scene's entry in the journal tells which scene was reached and with what data, while the
// log and SaveSystem::lastSave tell what was loaded. The data path, the asset catalogue and
// lastSave are shared by the whole process, so SetUp and TearDown reset them around each case.
class LoadingSceneTest : public SceneTesting::TransitionTest {
protected:
    void SetUp() override {
        TransitionTest::SetUp();
        // The old path is kept so that TearDown can put it back; without that, later tests would
        // go on using this case's temporary folder.
        previousDataPath_ = Engine::Application::persistentDataPath();
        Engine::Application::persistentDataPath(String(folder.root()));
        // lastSave is static and would otherwise still hold a save from an earlier case, which
        // would upset the checks on whether anything was loaded.
        SaveSystem::lastSave = nullptr;
        catalogue.Reset();
        forest = catalogue.Add<BiomeData>("Forest", "Biomes/Forest");
        hide = catalogue.Add<ArmorSetData>("Hide", "Equipment/Armor/Hide");
        newGame = catalogue.Add<DMSaveAsset>("NewGame", "Saves/NewGame");
        newGame->save->state->scene = SceneID::HomeBase;
        newGame->save->avatar->renownLevel = 1;
        // The save stores the armor by name, and loading looks it up in the catalogue: "Hide"
        // leads to the asset at Equipment/Armor/Hide added above. A name without such an entry
        // makes the load fail, which a later case uses.
        newGame->save->avatar->equippedArmor = "Hide";

        // The lambda runs when the scene is built and not here, so it sees the values that mode,
        // fallback and withSaveAsset have at that time. Changing them after the transition has
        // built the scene has no effect on that manager.
        builders[SceneID::Loading] = [this] {
            auto go = Engine::GameObject::New("Loading");
            // The object stays inactive while the component is added and its fields are filled, so
            // the manager does not start with default values.
            go->SetActive(false);
            manager = go->AddComponent<LoadingSceneManager>();
            manager->loadMode = mode;
            manager->scene = fallback;
            manager->saveAsset = withSaveAsset ? newGame : Ref<DMSaveAsset>();
            go->SetActive(true);
        };
    }
    void TearDown() override {
        TransitionTest::TearDown();
        Engine::AssetDatabase::Clear();
        SaveSystem::lastSave = nullptr;
        Engine::Application::persistentDataPath(previousDataPath_);
    }

    // Goes to the loading scene (handing over `received`, if any) and runs
    // frames until the scene after it has been entered; false when none was.
    bool PassThroughLoading(SceneID received = SceneID::None) {
        // The journal is not cleared between calls, so success is measured as exactly one entry
        // more than before. This lets a case pass through the loading scene several times.
        const size_t before = Journal().size();
        // With no scene to hand over, the data is an empty SceneData and not a null pointer.
        auto data = received == SceneID::None ? std::make_shared<SceneData>() : std::make_shared<SceneData>(received);
        transitioner->TransitionToScene(SceneID::Loading, data, false);
        StepUntilEntered(before + 1);
        return Journal().size() == before + 1;
    }
    static std::string ActiveName(SceneID scene) { return SceneTransitioner::GetActiveSceneName(scene).str(); }
    // The hand-over ends with the loading marker.
    static void ExpectMarkerLast(const SceneData& data) {
        // This check must come before back(), which is undefined on an empty list. A fatal
        // assertion leaves just this helper, so the calling test carries on after a failure here.
        ASSERT_GT(data.Count(), 0);
        const SceneData::Entry& last = data.entries().back();
        // The pointer form of any_cast yields null for another type instead of throwing. The next
        // line therefore tests two things: that the entry is a marker at all, and that the shared
        // pointer in it is set.
        const auto* marker = std::any_cast<std::shared_ptr<SceneTransitionMetadata>>(&last.value);
        ASSERT_TRUE(marker && *marker);
        EXPECT_TRUE((*marker)->fromLoadingScene);
    }

    // A save file with the given identifier, date and renown level.
    std::shared_ptr<DMSave> StoreSave(const char* saveId, int64_t date, int32_t renown, SceneID scene = SceneID::HomeBase) {
        // The identifier also names the file, as in saves/newest.json. The save is returned so
        // that a case can alter it and store it again under the same identifier.
        auto save = std::make_shared<DMSave>();
        save->state->scene = scene;
        save->avatar->renownLevel = renown;
        save->metadata->saveId = saveId;
        save->metadata->date = date;
        save->metadata->name = "Run";
        // The task is checked without running a frame, so the file is expected to be written by
        // the time the call returns.
        EXPECT_TRUE(KeSaveSystem::PersistSaveLocally(save).IsCompletedSuccessfully());
        return save;
    }
    void WriteFile(const std::string& relative, const std::string& text) const { folder.Write("saves/" + relative, text); }
    std::string SaveFolder() const { return folder.root() + "/saves"; }

    Testing::TempFolder folder{"dm_loading"};
    CodeCatalogue catalogue;
    Ref<BiomeData> forest;
    Ref<ArmorSetData> hide;
    Ref<DMSaveAsset> newGame;
    Ref<LoadingSceneManager> manager;
    Mode mode = Mode::GoToSceneWithoutLoading;
    // Scoring is used neither as a handed-over scene nor as a saved one in these cases, so
    // reaching it proves that the manager fell back on its own scene.
    SceneID fallback = SceneID::Scoring;
    bool withSaveAsset = true;

private:
    String previousDataPath_;
};

TEST_F(LoadingSceneTest, ItReportsSetUpAtOnceButOnlyTheNextSceneClosesTheOverlay) {
    transitioner->TransitionToScene(SceneID::Loading, std::make_shared<SceneData>(SceneID::RegionMap), false);
    // Stops on the step in which the hand-over arrives, before the next scene is entered, because
    // the checks below are about this moment in between. The manager is tested first, as it is
    // empty until the builder has run.
    StepUntil([&] { return manager && manager->receivedScene != SceneID::None; }, 100);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->receivedScene, SceneID::RegionMap);
    EXPECT_TRUE(transitioner->isSceneSetUp) << "set up as soon as the hand-over arrived";
    EXPECT_TRUE(overlay->isOpen()) << "the overlay stays up";
    EXPECT_TRUE(Journal().empty());

    StepUntilEntered(1);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].activeScene, ActiveName(SceneID::RegionMap));
    // The journal entry keeps the overlay's state as it was on entering the scene, while the next
    // check reads its present state. Together they show that it was closed after the entry and not
    // before.
    EXPECT_TRUE(Journal()[0].overlayOpen) << "the overlay stayed open into the next scene";
    EXPECT_TRUE(overlay->isClosed()) << "the next scene closed it";
}

TEST_F(LoadingSceneTest, TheHandedOverSceneWinsThenTheSavesThenItsOwn) {
    // One row of the precedence table. The received scene comes from the transition, the saved one
    // is written into the save asset, and None in either means that it names no scene.
    struct Case {
        const char* what;
        Mode mode;
        SceneID received;
        SceneID saved;
        SceneID expected;
        int handedOver;  // objects before the marker
    };
    // The rows differ in which sources are filled. In the fourth, RegionMap is handed over and the
    // save names HomeBase, so RegionMap wins; in the fifth both are None, which leaves Scoring. In
    // the first two the save names HomeBase but is not loaded, so that scene must not be reached.
    const std::vector<Case> cases = {
        {"without loading, the handed-over scene", Mode::GoToSceneWithoutLoading, SceneID::RegionMap, SceneID::HomeBase,
         SceneID::RegionMap, 0},
        {"without loading or a hand-over, its own scene", Mode::GoToSceneWithoutLoading, SceneID::None, SceneID::HomeBase,
         SceneID::Scoring, 0},
        {"the save asset's scene", Mode::LoadFromUnitySaveAsset, SceneID::None, SceneID::HomeBase, SceneID::HomeBase, 0},
        {"a hand-over before the save's scene", Mode::LoadFromUnitySaveAsset, SceneID::RegionMap, SceneID::HomeBase,
         SceneID::RegionMap, 0},
        {"a save naming no scene, its own scene", Mode::LoadFromUnitySaveAsset, SceneID::None, SceneID::None,
         SceneID::Scoring, 0},
        {"an unknown mode loads nothing", static_cast<Mode>(7), SceneID::None, SceneID::HomeBase, SceneID::Scoring, 0},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the messages of one row from satisfying the checks of
        // the next.
        Testing::LogCapture log;
        mode = c.mode;
        newGame->save->state->scene = c.saved;
        // The row before may have loaded the asset. Without this reset the last row, which must
        // load nothing, would still find the asset's save in lastSave and fail.
        SaveSystem::lastSave = nullptr;
        ASSERT_TRUE(PassThroughLoading(c.received)) << c.what;
        const SceneTesting::Received& entered = Journal().back();
        EXPECT_EQ(entered.activeScene, ActiveName(c.expected)) << c.what;
        ASSERT_TRUE(entered.data) << c.what;
        // The handed-over scene does not count as an entry of the data: even the rows that pass
        // RegionMap on expect a count of 0 + 1, the marker alone.
        EXPECT_EQ(entered.data->Count(), c.handedOver + 1) << c.what;
        ExpectMarkerLast(*entered.data);
        const bool loads = c.mode == Mode::LoadFromUnitySaveAsset;
        EXPECT_EQ(SaveSystem::lastSave == newGame->save, loads) << c.what;
        EXPECT_EQ(log.Contains("The loading scene"), c.mode != static_cast<Mode>(7)) << c.what;
        EXPECT_EQ(log.ErrorCount(), 0) << c.what;
    }
}

TEST_F(LoadingSceneTest, TheNewestGoodSaveOfAMixedFolderIsLoadedAndNoFileChanges) {
    mode = Mode::LoadFromMostRecentSaveFile;
    StoreSave("older", 100, 2);
    // Date 300 beats 100 and 50. This save also has its own scene and a renown level of 3, so the
    // checks below can tell it from the others by its contents as well as by its identifier.
    StoreSave("newest", 300, 3, SceneID::RegionMap);
    StoreSave("oldest", 50, 4);
    WriteFile("broken.json", "{ \"state\": ");
    // The dates 900 here and 999 in the subfolder are later than 300. If the mistyped file or the
    // one below the save folder were counted, it would win over the good save.
    WriteFile("mistyped.json", "{\"avatar\": {\"renownLevel\": \"high\"}, \"metadata\": {\"date\": 900}}");
    WriteFile("nometadata.json", "{\"metadata\": null}");
    WriteFile("notes.txt", "not a save at all");
    WriteFile("left.json.tmp", "{}");
    WriteFile("other/newer.json", "{\"metadata\": {\"saveId\": \"newer\", \"date\": 999}}");
    // Taken after the last file is written and before the scene runs, so a difference found later
    // comes from the loading. It covers write times too, so rewriting a file with the same bytes
    // would also show.
    const FolderSnapshot before = FolderSnapshot::Of(folder.root());
    Testing::LogCapture log;

    ASSERT_TRUE(PassThroughLoading());
    const SceneTesting::Received& entered = Journal().back();
    EXPECT_EQ(entered.activeScene, ActiveName(SceneID::RegionMap)) << "the scene the save names";
    ASSERT_TRUE(SaveSystem::lastSave);
    EXPECT_EQ(SaveSystem::lastSave->metadata->saveId, "newest");
    EXPECT_EQ(GlobalGameData::I()->avatarData()->renownLevel, 3);
    ExpectMarkerLast(*entered.data);
    EXPECT_TRUE(log.Contains("Loaded the newest save 'newest'"));
    EXPECT_GE(log.Count(Engine::LogType::Warning), 4) << "each unreadable file is warned about";
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_TRUE(FolderSnapshot::Of(folder.root()) == before) << "loading changes no file";

    // As designed, the first autosave after the load takes the loaded save's place.
    std::shared_ptr<DMSave> autosave = SaveSystem::I()->AutosaveHomeBase().Result();
    ASSERT_TRUE(autosave);
    const FolderSnapshot after = FolderSnapshot::Of(folder.root());
    // The loaded save's file is gone and one named after the autosave's identifier has come, which
    // leaves the number of files unchanged. The broken and foreign files count towards that
    // number, so the autosave must leave them in place.
    EXPECT_EQ(after.files.count("saves/newest.json"), 0u);
    EXPECT_EQ(after.files.count("saves/" + autosave->metadata->saveId.str() + ".json"), 1u);
    EXPECT_EQ(after.files.size(), before.files.size()) << "one save replaced, every other file kept";
    // The autosave carries on from the loaded save: it keeps the name "Run", and its save count is
    // 1.
    EXPECT_EQ(autosave->metadata->saveCount, 1);
    EXPECT_EQ(autosave->metadata->name, "Run");
}

TEST_F(LoadingSceneTest, AmongEqualDatesTheLaterSaveInTheListingIsLoaded) {
    mode = Mode::LoadFromMostRecentSaveFile;
    StoreSave("first", 500, 5);
    StoreSave("second", 500, 6);
    StoreSave("early", 10, 7);
    std::vector<String> listing = KeSaveSystem::GetAllLocalSaveIds().Result();
    String later;
    // The order of the listing is not taken for granted; the test asks for it and keeps
    // overwriting the result, which leaves whichever of the two equal dates comes last. The save
    // with date 10 is there to be passed over.
    for (const String& id : listing) {
        if (id == "first" || id == "second") later = id;
    }
    ASSERT_TRUE(PassThroughLoading());
    ASSERT_TRUE(SaveSystem::lastSave);
    EXPECT_EQ(SaveSystem::lastSave->metadata->saveId, later);
    // The renown level must belong to the same save as the identifier: 5 for "first", 6 for
    // "second".
    EXPECT_EQ(GlobalGameData::I()->avatarData()->renownLevel, later == "first" ? 5 : 6);
}

TEST_F(LoadingSceneTest, WithoutASaveFileTheSaveAssetIsTheNewGame) {
    mode = Mode::LoadFromMostRecentSaveFile;
    // The folder exists but holds no save, so the search has to ignore the text file and not take
    // it for a save that cannot be read.
    WriteFile("notes.txt", "not a save");
    Testing::LogCapture log;
    ASSERT_TRUE(PassThroughLoading());
    EXPECT_EQ(Journal().back().activeScene, ActiveName(SceneID::HomeBase));
    // This compares pointers: lastSave must be the very record held by the asset and not a copy
    // with equal contents.
    EXPECT_EQ(SaveSystem::lastSave, newGame->save) << "the asset's own record, read in place";
    // The name "Hide" in the save has been turned into the catalogue's asset, which shows that the
    // avatar was really built from the save.
    EXPECT_EQ(GlobalGameData::I()->avatarData()->equipmentData->equippedArmorSet(), hide);
    EXPECT_TRUE(log.Contains("No save file was found"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LoadingSceneTest, WithNeitherASaveNorASaveAssetOnlyTheMarkerIsHandedOn) {
    mode = Mode::LoadFromMostRecentSaveFile;
    withSaveAsset = false;
    Testing::LogCapture log;
    ASSERT_TRUE(PassThroughLoading(SceneID::RegionMap));
    const SceneTesting::Received& entered = Journal().back();
    EXPECT_EQ(entered.activeScene, ActiveName(SceneID::RegionMap));
    EXPECT_EQ(entered.data->Count(), 1);
    ExpectMarkerLast(*entered.data);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2);
    // With nothing to load, no avatar is made; the scene still goes on, because a missing save is
    // not treated as a failed load.
    EXPECT_FALSE(GlobalGameData::I()->avatarData()) << "the game state is left as it was";
    EXPECT_FALSE(SaveSystem::lastSave);

    // The second pass hands over no scene, and there is no save to name one, so the manager's own
    // scene is what remains.
    ASSERT_TRUE(PassThroughLoading());
    EXPECT_EQ(Journal().back().activeScene, ActiveName(SceneID::Scoring));
}

TEST_F(LoadingSceneTest, WhenTheNewestSaveCannotBeLoadedNothingElseIsLoadedAndTheSceneStays) {
    mode = Mode::LoadFromMostRecentSaveFile;
    StoreSave("older", 100, 2);
    std::shared_ptr<DMSave> newest = StoreSave("newest", 300, 3);
    // The save is stored again under the same identifier with a companion that the catalogue
    // lacks. The file itself reads well, so it is still chosen as the newest; the failure comes
    // later, when the names are looked up.
    newest->avatar->selectedCompanions = {"Nobody"};
    ASSERT_TRUE(KeSaveSystem::PersistSaveLocally(newest).IsCompletedSuccessfully());
    const FolderSnapshot before = FolderSnapshot::Of(folder.root());
    Testing::LogCapture log;

    EXPECT_FALSE(PassThroughLoading());
    // The further steps make sure that the scene really stays and is not merely late in moving on.
    Step(60);
    EXPECT_TRUE(Journal().empty()) << "no scene is entered";
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), ActiveName(SceneID::Loading));
    EXPECT_TRUE(overlay->isOpen()) << "the overlay stays up";
    EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "The newest save could not be loaded"), 1);
    EXPECT_GE(log.Count(Engine::LogType::Exception), 1) << "the failure itself";
    EXPECT_TRUE(log.Contains("Companions/Nobody"));
    // lastSave already names the chosen save although its load failed, so a filled lastSave does
    // not prove that a load succeeded. Here it shows that neither the older save nor the asset
    // took its place.
    ASSERT_TRUE(SaveSystem::lastSave);
    EXPECT_EQ(SaveSystem::lastSave->metadata->saveId, "newest") << "the save asset was not loaded";
    EXPECT_FALSE(log.Contains("Loaded the save asset"));
    EXPECT_TRUE(FolderSnapshot::Of(folder.root()) == before);
}

TEST_F(LoadingSceneTest, AFailedSaveAssetStopsTheSceneWithTheOverlayUp) {
    // The save folder is empty in this case, so both modes below end up at this asset: one
    // directly, the other for want of a save file.
    newGame->save->avatar->equippedArmor = "Missing";
    for (Mode m : {Mode::LoadFromUnitySaveAsset, Mode::LoadFromMostRecentSaveFile}) {
        Testing::LogCapture log;
        mode = m;
        // The first mode leaves the loading scene active, so the second round goes from the
        // loading scene to itself. The journal must not grow in either round.
        const size_t entered = Journal().size();
        transitioner->TransitionToScene(SceneID::Loading, std::make_shared<SceneData>(), false);
        // There is no entry to wait for, so a fixed number of steps is run to give the load time
        // to fail.
        Step(90);
        EXPECT_EQ(Journal().size(), entered);
        EXPECT_EQ(Engine::SceneManager::GetActiveScene().name(), ActiveName(SceneID::Loading));
        EXPECT_TRUE(overlay->isOpen());
        EXPECT_TRUE(log.Contains("Equipment/Armor/Missing"));
        EXPECT_GE(log.Count(Engine::LogType::Exception), 1);
        // With no save file the asset is the fallback, tried once more after its failure was logged.
        EXPECT_EQ(log.CountContaining(Engine::LogType::Error, "Loading the newest save failed"),
                  m == Mode::LoadFromMostRecentSaveFile ? 1 : 0);
        EXPECT_EQ(log.CountContaining("No save file was found"), m == Mode::LoadFromMostRecentSaveFile ? 1 : 0);
    }
}

// The shipped loading scene, from the content, with the other scenes still
// the fixture's receivers.
class ShippedLoadingSceneTest : public LoadingSceneTest {
protected:
    void SetUp() override {
        LoadingSceneTest::SetUp();
        // Removes the entries that the base SetUp made in code before the real content is set as
        // the source, so that none of them can stand in for a shipped asset.
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetContentRoot(String(DM_CONTENT_DIR));
        // Loading is not in this list, because a receiver registered for it would take the place
        // of the scene under test.
        for (SceneID id : {SceneID::RegionMap, SceneID::Battle, SceneID::Scoring, SceneID::HomeBase, SceneID::MainMenu}) {
            // The lambda captures id by value: it runs long after the loop has ended, when the
            // loop variable no longer exists.
            Engine::SceneManager::Register({SceneTransitioner::GetActiveSceneName(id), -1,
                                            SceneTransitioner::GetSceneName(id), [this, id](Engine::Scene) {
                                                ++built[id];
                                                AddReceiver("receiver", SceneTesting::Report::CloseOverlay);
                                            }});
        }
    }
};

TEST_F(ShippedLoadingSceneTest, ItLoadsTheNewestSaveOrElseTheNewGame) {
    Testing::LogCapture log;
    transitioner->TransitionToScene(SceneID::Loading, std::make_shared<SceneData>(), false);
    // The manager member is filled by the fixture's own builder, which is not used for the shipped
    // scene, so the component is looked up by its type.
    StepUntil([] { return static_cast<bool>(Engine::Object::FindObjectOfType<LoadingSceneManager>()); }, 100);
    Ref<LoadingSceneManager> shipped = Engine::Object::FindObjectOfType<LoadingSceneManager>();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->loadMode, Mode::LoadFromMostRecentSaveFile);
    ASSERT_TRUE(shipped->saveAsset);
    EXPECT_EQ(shipped->saveAsset->address(), String(DMSaveAsset::NewGameAddress));

    StepUntilEntered(1);
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Journal()[0].activeScene, ActiveName(SceneID::HomeBase));
    ExpectMarkerLast(*Journal()[0].data);
    std::shared_ptr<AvatarData> a = GlobalGameData::I()->avatarData();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->renownLevel, 1);
    ASSERT_TRUE(a->equipmentData->equippedArmorSet());
    // The fixture's armor in code lies at Equipment/Armor/Hide. This other address shows that the
    // new game came from the shipped content.
    EXPECT_EQ(a->equipmentData->equippedArmorSet()->address(), "Equipment/Armor/HideArmor");
    EXPECT_TRUE(log.Contains("No save file was found"));
    EXPECT_EQ(log.ErrorCount(), 0) << (log.ErrorCount() ? log.Conditions(Engine::LogType::Error).front() : "");
    EXPECT_EQ(FolderSnapshot::Of(folder.root()).files.size(), 0u) << "loading writes nothing";
}

} // namespace
} // namespace StateTests
