// The rolling autosave: the chain of saves that succeed one another (name,
// overwrite chain, count), the predecessor's file deleted only once the new
// one is written, failures that leave the disk and the chain as they were,
// and the scene and battle state each autosave writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/text/Text.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "kelmo/save/KeSaveSystem.h"
#include "StateTestSupport.h"
#include "support/LogCapture.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using Engine::Task;
using Kelmo::SaveSystem::KeSaveSystem;

// Gives each test the global data an autosave reads and helpers that put files in the save folder.
// The tests set SaveSystem::lastSave to choose the predecessor: the next autosave takes its chain
// from there and replaces it once the write succeeds. It is static, so it belongs to no single
// SaveSystem instance.
class AutosaveTest : public StateTest {
protected:
    void SetUp() override {
        // The base setup runs first, since the lines below already use the global instance.
        StateTest::SetUp();
        Ref<GlobalGameData> g = GlobalGameData::I();
        g->avatarData(std::make_shared<AvatarData>());
        g->questManager(std::make_shared<QuestManager>());
        // A recognisable value: the first test reads the file back and expects this 3 in it.
        g->avatarData()->renownLevel = 3;
        system = SaveSystem::I();
    }

    // A save written to disk as the loader would have found it.
    std::shared_ptr<DMSave> StoredSave(const char* saveId, const char* name, const char* overwriteId, int32_t count) {
        auto save = std::make_shared<DMSave>();
        save->metadata->saveId = saveId;
        save->metadata->name = name;
        save->metadata->overwriteId = overwriteId;
        save->metadata->saveCount = count;
        // No frame is stepped here, so the write has to be complete when the call returns. A
        // failure is reported but the save is still handed back.
        EXPECT_TRUE(KeSaveSystem::PersistSaveLocally(save).IsCompletedSuccessfully());
        return save;
    }

    void WriteStray(const std::string& fileName) const {
        // A test may call this before any save was written, when the folder need not exist yet.
        std::filesystem::create_directories(SaveFolder());
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the next line runs.
        std::ofstream(SaveFolder() + "/" + fileName) << "not a save";
    }

    // Expects a task that has already finished and does not wait for it. The exception is read
    // only from a faulted task and the result only from a successful one; otherwise the caller
    // gets null, which is why the tests assert the returned save before using it.
    static std::shared_ptr<DMSave> Done(const Task<std::shared_ptr<DMSave>>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << (task.IsFaulted() ? Engine::DescribeException(task.Exception()).str() : "");
        return task.IsCompletedSuccessfully() ? task.Result() : nullptr;
    }

    Ref<SaveSystem> system;
};

TEST_F(AutosaveTest, TheFirstAutosaveOfARunStartsAChainAndDeletesNothing) {
    // A file outside the chain, which has to survive because an autosave removes only its
    // predecessor and never clears the folder.
    WriteStray("other.json");
    std::shared_ptr<DMSave> save = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(save);
    const auto& meta = *save->metadata;
    EXPECT_EQ(meta.name, String(SaveSystem::DefaultAutosaveName));
    EXPECT_EQ(meta.saveCount, 1);
    EXPECT_FALSE(String::IsNullOrEmpty(meta.overwriteId));
    EXPECT_FALSE(String::IsNullOrEmpty(meta.lineageId));
    // 1 << 32 is 4294967296, one more than an unsigned 32-bit number can hold, so a date cut down
    // to 32 bits would fail here.
    EXPECT_GT(meta.date, int64_t{1} << 32);
    // The identifier ends in the save's name in lower case with hyphens for spaces. The test with
    // a loaded save shows the same rule turning "My Run" into "-my-run".
    EXPECT_TRUE(Engine::EndsWith(meta.saveId, String("-autosave"), Engine::StringComparison::Ordinal)) << meta.saveId;
    EXPECT_EQ(SaveSystem::lastSave, save);
    EXPECT_TRUE(SaveFileExists(meta.saveId));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "/other.json"));
    EXPECT_EQ(save->state->scene, SceneID::HomeBase);
    EXPECT_EQ(save->state->battleState, nullptr);

    // Reads the file again, so the checks below cover what was written and not only the object in
    // memory.
    auto back = KeSaveSystem::GetLocalSave<DMSave>(meta.saveId).Result();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->avatar->renownLevel, 3);
    EXPECT_EQ(back->state->scene, SceneID::HomeBase);
}

TEST_F(AutosaveTest, EachAutosaveSucceedsTheLastAndTheFolderKeepsOne) {
    std::shared_ptr<DMSave> first = Done(system->AutosaveHomeBase());
    std::shared_ptr<DMSave> second = Done(system->AutosaveTracking());
    ASSERT_TRUE(first && second);
    // Checked before the third autosave, which shows that the second one alone removed the first
    // file.
    EXPECT_FALSE(SaveFileExists(first->metadata->saveId));
    std::shared_ptr<DMSave> third = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(third);
    EXPECT_EQ(SaveFileCount(), 1);
    EXPECT_TRUE(SaveFileExists(third->metadata->saveId));
    // Along a chain the overwrite identifier stays the same and the count rises by one, here 1, 2,
    // 3, while every save gets an identifier of its own and with it a new file.
    EXPECT_EQ(second->metadata->overwriteId, first->metadata->overwriteId);
    EXPECT_EQ(third->metadata->overwriteId, first->metadata->overwriteId);
    EXPECT_EQ(second->metadata->saveCount, 2);
    EXPECT_EQ(third->metadata->saveCount, 3);
    EXPECT_EQ(third->metadata->name, String(SaveSystem::DefaultAutosaveName));
    EXPECT_NE(third->metadata->saveId, first->metadata->saveId);
    EXPECT_EQ(second->state->scene, SceneID::RegionMap);
    EXPECT_EQ(SaveSystem::lastSave, third);
}

TEST_F(AutosaveTest, AfterALoadTheNextAutosaveTakesTheLoadedSavesPlace) {
    std::shared_ptr<DMSave> stored = StoredSave("loaded", "My Run", "chain", 7);
    // The predecessor is read from disk as after a real load, so the chain has to continue from
    // the stored metadata and not from the object that was written.
    SaveSystem::lastSave = KeSaveSystem::GetLocalSave<DMSave>(String("loaded")).Result();

    std::shared_ptr<DMSave> save = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->metadata->name, "My Run");
    EXPECT_EQ(save->metadata->overwriteId, "chain");
    // The loaded count of 7 plus one. Name and overwrite identifier are carried over unchanged.
    EXPECT_EQ(save->metadata->saveCount, 8);
    EXPECT_TRUE(Engine::EndsWith(save->metadata->saveId, String("-my-run"), Engine::StringComparison::Ordinal));
    EXPECT_FALSE(SaveFileExists("loaded"));
    EXPECT_EQ(SaveFileCount(), 1);
}

TEST_F(AutosaveTest, AnAuthoredPredecessorHasNoFileToDelete) {
    // The new game's save as the loader hands it over: no identifier of its own.
    auto authored = std::make_shared<DMSave>();
    authored->metadata->name = "Autosave";
    SaveSystem::lastSave = authored;
    // This is the file a deletion would hit if the missing identifier were turned into the text
    // "null".
    WriteStray("null.json");

    std::shared_ptr<DMSave> save = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(save);
    EXPECT_EQ(save->metadata->saveCount, 1);
    // The predecessor brings no chain identifier, so a new one is made and the count starts at 1.
    EXPECT_FALSE(String::IsNullOrEmpty(save->metadata->overwriteId));
    EXPECT_TRUE(std::filesystem::exists(SaveFolder() + "/null.json")) << "no file is deleted after a new game";
    EXPECT_EQ(SaveSystem::lastSave, save);
}

TEST_F(AutosaveTest, AGameStateThatCannotBeWrittenChangesNothing) {
    std::shared_ptr<DMSave> previous = StoredSave("previous", "Run", "chain", 2);
    SaveSystem::lastSave = previous;
    // The avatar now holds a companion that cannot be written, so the autosave faults while it
    // gathers the state, before the disk or lastSave is touched.
    GlobalGameData::I()->avatarData()->selectedCompanions.Add(Asset<CompanionData>("Blank", ""));

    Task<std::shared_ptr<DMSave>> autosave = system->AutosaveTracking();
    EXPECT_EQ(FaultMessage<SaveException>(autosave),
              "Companion Blank (DM.CompanionData) in the selected companions has no address.");
    EXPECT_EQ(SaveSystem::lastSave, previous);
    EXPECT_EQ(SaveFileCount(), 1);
    EXPECT_TRUE(SaveFileExists("previous"));

    // Without this the battle autosave could fail over the companion too, and the message below
    // would not be the one about the missing record.
    GlobalGameData::I()->avatarData()->selectedCompanions.Clear();
    Task<std::shared_ptr<DMSave>> battle = system->AutosaveBattle(nullptr);
    EXPECT_EQ(FaultMessage<SaveException>(battle), "Cannot save the battle state without its hand-over record.");
    EXPECT_EQ(SaveFileCount(), 1);
}

TEST_F(AutosaveTest, AFailedWriteKeepsThePredecessorAndItsFile) {
    auto previous = std::make_shared<DMSave>();
    previous->metadata->saveId = "previous";
    SaveSystem::lastSave = previous;
    // A file where the save folder should be: the folder cannot be made.
    std::ofstream(SaveFolder()) << "in the way";

    Task<std::shared_ptr<DMSave>> autosave = system->AutosaveHomeBase();
    ASSERT_TRUE(autosave.IsFaulted());
    // lastSave moves on only after a successful write, so the next attempt still succeeds the same
    // predecessor.
    EXPECT_EQ(SaveSystem::lastSave, previous);
}

TEST_F(AutosaveTest, APredecessorThatCannotBeDeletedIsOnlyWarnedAbout) {
    auto previous = std::make_shared<DMSave>();
    previous->metadata->saveId = "stuck";
    SaveSystem::lastSave = previous;
    std::filesystem::create_directories(SaveFolder() + "/stuck.json");  // a folder cannot be deleted as a save

    // Capturing starts after the setup, so the counts below cover only the two autosaves.
    Testing::LogCapture log;
    std::shared_ptr<DMSave> save = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(save);
    // The new save was already written when the deletion failed, so the autosave still counts as
    // successful and the chain moves on.
    EXPECT_EQ(SaveSystem::lastSave, save);
    EXPECT_TRUE(SaveFileExists(save->metadata->saveId));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "stuck"), 1);

    // The next autosave succeeds the new save, not the stuck one.
    std::shared_ptr<DMSave> next = Done(system->AutosaveHomeBase());
    ASSERT_TRUE(next);
    EXPECT_FALSE(SaveFileExists(save->metadata->saveId));
    // Still the one warning from before: the second autosave deleted its predecessor without
    // trouble and did not try the stuck one again.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
}

TEST_F(AutosaveTest, TheBattleAutosaveCarriesTheFightsHandOver) {
    auto drake = Asset<BeastIdentity>("Drake", "Beasts/Drake");
    auto tracking = std::make_shared<TrackingData>();
    tracking->beast = drake;
    // The arguments are level, strength, defense and aggro. The 8 is checked in memory as
    // strength, and the 4 as aggro after a trip through the file.
    tracking->beastStats = std::make_shared<BeastStats>(2, 8, 3, 4);
    std::shared_ptr<DMSave> save = Done(system->AutosaveBattle(tracking));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->state->scene, SceneID::Battle);
    ASSERT_TRUE(save->state->battleState);
    EXPECT_EQ(save->state->battleState->beast->species, "Drake");
    EXPECT_EQ(save->state->battleState->beast->strength, 8);

    auto back = KeSaveSystem::GetLocalSave<DMSave>(save->metadata->saveId).Result();
    ASSERT_TRUE(back && back->state->battleState);
    EXPECT_EQ(back->state->battleState->beast->aggro, 4);
}

TEST_F(AutosaveTest, TheSaveSystemIsMadeOnceAndSurvivesSceneLoads) {
    EXPECT_EQ(SaveSystem::I(), system);
    EXPECT_EQ(system->gameObject()->name(), String(SaveSystem::ObjectName));
    // Objects in this scene are kept when other scenes load, which is what lets one instance serve
    // the whole run.
    EXPECT_EQ(system->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_FALSE(system->transitionToLoadingSceneOnAwake);
    // Destroyed at once and not at the end of the frame, so the very next I() has to notice it and
    // make a new instance. From here on system refers to the destroyed one.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(system->gameObject()));
    Ref<SaveSystem> next = SaveSystem::I();
    ASSERT_TRUE(next);
    EXPECT_NE(next, system);
}

} // namespace
} // namespace StateTests
