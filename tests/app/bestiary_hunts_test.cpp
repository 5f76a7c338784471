// Hunts of the bestiary played by the runner with the shipped scripts. The
// first hunt of a new game is won by a fresh avatar, and its quest completes.
// A hunt in the marsh, from a save in which the drake's trail has opened the
// marsh, builds the marsh's map and fights the marsh beast the hunt drew, to
// its end and back home. Nothing is logged as an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HuntFixture.h"
#include "app/Runner.h"
#include "engine/json/Json.h"
#include "support/ContentDir.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Tagged(const std::string& output, const std::string& tag) {
    std::vector<std::string> found;
    std::istringstream in(output);
    const std::string marker = "] " + tag + ": ";
    for (std::string line; std::getline(in, line);)
        if (const size_t at = line.find(marker); at != std::string::npos) found.push_back(line.substr(at + marker.size()));
    return found;
}

// The new game's save with the marsh opened (the forest beaten) and a free
// marsh hunt on offer, as a local save the loading scene takes as the newest.
void WriteMarshSave(const fs::path& data) {
    std::ifstream in(std::string(DM_CONTENT_DIR) + "/data/saves/NewGame.json");
    Engine::JsonValue save = Engine::JsonValue::parse(in)["save"];
    Engine::JsonValue& offered = save["world"]["expeditions"][0];
    offered["biome"] = "Marsh";
    offered["beast"]["species"] = "Mirefrog";
    offered["beast"]["level"] = 2;
    offered["locationName"] = "Reed Bank";
    offered["displayName"] = "Mirefrog Hunt";
    save["progression"]["unlockedBiomes"] = Engine::JsonValue::parse(
        R"([{"biome": "Marsh", "hasBeatenBoss": false}, {"biome": "Forest", "hasBeatenBoss": true}])");
    save["metadata"]["saveId"] = "marsh";
    save["metadata"]["lineageId"] = "marsh";
    save["metadata"]["saveCount"] = 1;
    save["metadata"]["date"] = 638000000000000000;
    fs::create_directories(data / "saves");
    std::ofstream(data / "saves" / "marsh.json") << save.dump(1);
}

struct Played {
    int exitCode = -1;
    std::string output;
    Engine::JsonValue lastSave;
};

Played Play(const fs::path& data, const char* script) {
    Runner::Options options;
    options.dataFolder = data.string();
    options.script = std::string(DM_CONTENT_DIR) + "/scripts/" + script;
    options.frames = 400000;
    std::ostringstream out;
    Played played;
    played.exitCode = Runner::Run(options, out);
    played.output = out.str();
    played.lastSave = HuntTests::NewestSave(data);
    fs::remove_all(data);
    return played;
}

TEST(BestiaryHunts, AFreshAvatarWinsTheFirstHuntAndItsQuestCompletes) {
    const Played played = Play(HuntTests::FreshDataFolder("first-hunt"), "first-hunt.txt");
    const std::string& output = played.output;
    ASSERT_EQ(played.exitCode, 0) << output;
    EXPECT_TRUE(Tagged(output, "error").empty()) << output;
    const std::vector<std::string> chosen = Tagged(output, "expedition");
    ASSERT_EQ(chosen.size(), 1u) << output;
    EXPECT_EQ(chosen[0].rfind("chose 1, First Hunt (", 0), 0u) << chosen[0];
    const std::vector<std::string> fight = Tagged(output, "fight");
    ASSERT_FALSE(fight.empty()) << output;
    EXPECT_EQ(fight.back().rfind("ended, beast defeated after ", 0), 0u) << fight.back();
    ASSERT_TRUE(played.lastSave.is_object()) << output;
    bool completed = false;
    for (const auto& quest : played.lastSave["progression"]["completedQuests"]) completed = completed || quest == "FirstHunt";
    EXPECT_TRUE(completed) << played.lastSave["progression"].dump();
}

TEST(BestiaryHunts, TheMarshRegionLeadsToAFightWithItsBeast) {
    const fs::path data = HuntTests::FreshDataFolder("marsh-hunt");
    WriteMarshSave(data);
    const Played played = Play(data, "hunt.txt");
    const int exitCode = played.exitCode;
    const std::string& output = played.output;

    ASSERT_EQ(exitCode, 0) << output;
    EXPECT_TRUE(Tagged(output, "error").empty()) << output;
    EXPECT_TRUE(Tagged(output, "exception").empty()) << output;
    const std::vector<std::string> chosen = Tagged(output, "expedition");
    ASSERT_EQ(chosen.size(), 1u) << output;
    EXPECT_NE(chosen[0].find("(Sunken Marsh, Mirefrog level "), std::string::npos) << chosen[0];
    const std::vector<std::string> scenes = Tagged(output, "scene");
    const std::vector<std::string> road = {"Boot", "MainMenu", "Loading", "HomeBase", "RegionMap",
                                           "Battle", "Results", "HomeBase"};
    EXPECT_EQ(scenes, road) << output;
    const std::vector<std::string> fight = Tagged(output, "fight");
    ASSERT_FALSE(fight.empty()) << output;
    EXPECT_EQ(fight.back().rfind("ended, ", 0), 0u) << fight.back();
    const std::vector<std::string> results = Tagged(output, "results");
    ASSERT_FALSE(results.empty()) << output;
    EXPECT_NE(results.back().find("Mirefrog"), std::string::npos) << results.back();
}

} // namespace
