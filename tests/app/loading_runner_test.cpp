// The runner's road into the game: it boots, passes the main menu and goes
// through the loading scene, which loads the newest save of the data folder
// (the new game when there is none) and enters the scene it names; loading
// writes, deletes and changes no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;

// Takes a snapshot of a folder as a map from relative path to file bytes. Two snapshots are equal
// only when the same files hold the same bytes, which is how a test shows that loading left the
// saves alone. Subfolders are walked but not listed, so an empty one leaves no trace.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // The directory iterator throws on a missing path. SetUp removes the data folder without
    // creating it, so a missing folder has to count as one with no files.
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = bytes.str();
    }
    return files;
}

// A non-zero exit is recorded with EXPECT, not ASSERT, so the output is still returned and the
// caller's later checks can show where the run went off its road.
std::string RunFor(const fs::path& data, int32_t frames) {
    Runner::Options options;
    options.dataFolder = data.string();
    options.frames = frames;
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 0);
    return out.str();
}

// The position of `text` in `output`, after `from`; fails the test when missing.
size_t Find(const std::string& output, const std::string& text, size_t from = 0) {
    const size_t at = output.find(text, from);
    EXPECT_NE(at, std::string::npos) << "missing: " << text << "\n" << output;
    // A missing text hands back `from`, not npos, so the next search of a chain goes on from the
    // last good place and reports its own result.
    return at == std::string::npos ? from : at;
}

class RunnerLoading : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder; the removal below clears what an earlier process with the same id left behind.
        data = fs::path(testing::TempDir()) / ("runner-loading-" + std::to_string(::getpid()));
        fs::remove_all(data);
    }
    void TearDown() override { fs::remove_all(data); }

    fs::path data;
};

TEST_F(RunnerLoading, WithoutASaveTheMenuLeadsThroughTheLoadingSceneIntoTheNewGame) {
    const std::string output = RunFor(data, 200);
    size_t at = Find(output, "scene: MainMenu");
    // Each search starts at the previous match, so the chain checks the order of the milestones
    // and not just their presence.
    at = Find(output, "press: StartButton", at);
    at = Find(output, "scene: Loading", at);
    at = Find(output, "No save file was found", at);
    at = Find(output, "Loaded the save asset 'NewGame'", at);
    at = Find(output, "Scene transition to HomeBase from Loading", at);
    Find(output, "scene: HomeBase", at);
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("exception:"), std::string::npos) << output;
    EXPECT_TRUE(FilesIn(data).empty()) << "loading the new game writes nothing";
}

TEST_F(RunnerLoading, TheNewestSaveOfTheDataFolderIsLoadedAndNoFileChanges) {
    const fs::path saves = data / "saves";
    fs::create_directories(saves);
    // Writes one complete save. The temporary stream closes at the end of the statement, so the
    // bytes are on disk before the run starts. The two saves differ in id, date and renown, and
    // the larger date marks the newer one.
    auto write = [&](const char* id, long long date, int renown) {
        std::ofstream(saves / (std::string(id) + ".json"))
            << R"({"state": {"scene": 5, "battleState": null}, "avatar": {"renownLevel": )" << renown
            << R"(, "equippedArmor": "HideArmor"}, "progression": {"unlockedBiomes": [{"biome": "Forest", "hasBeatenBoss": false}]},)"
            << R"( "metadata": {"saveId": ")" << id << R"(", "lineageId": "l", "overwriteId": "o", "saveCount": 3, "date": )"
            << date << R"(, "name": "Run"}})";
    };
    write("older-run", 638000000000000000LL, 2);
    write("newest-run", 638100000000000000LL, 4);
    // Neither of these two may stop the load or be chosen: one has the saves' extension but does
    // not parse, the other is no JSON file. Both are part of the snapshot, so they must also
    // survive unchanged.
    std::ofstream(saves / "broken.json") << "{ not json";
    std::ofstream(saves / "readme.txt") << "notes";
    const auto before = FilesIn(data);

    const std::string output = RunFor(data, 200);
    size_t at = Find(output, "scene: Loading");
    at = Find(output, "Loaded the newest save 'newest-run'", at);
    Find(output, "scene: HomeBase", at);
    EXPECT_EQ(output.find("Loaded the save asset"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;
    EXPECT_EQ(output.find("exception:"), std::string::npos) << output;
    EXPECT_EQ(FilesIn(data), before) << "loading changes no file";
}

} // namespace
