// The shipped hunt scripts, each played by the runner from an empty data
// folder at the fixed frame time and seed: the milestones of the transcript
// (the scene order, the chosen expedition, the fight's end, the banked
// motes) and the last autosave read back from disk, which holds the motes
// (and, after a win, the renown).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/HuntFixture.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/json/Json.h"
#include "support/ContentDir.h"

namespace {

namespace fs = std::filesystem;
using HuntTests::NewestSave;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text after "] <tag>: " of every line with that tag, in order.
std::vector<std::string> Tagged(const std::vector<std::string>& lines, const std::string& tag) {
    std::vector<std::string> found;
    const std::string marker = "] " + tag + ": ";
    for (const std::string& line : lines)
        if (const size_t at = line.find(marker); at != std::string::npos) found.push_back(line.substr(at + marker.size()));
    return found;
}

struct Played {
    int exitCode = -1;
    std::string output;
};

class HuntScripts : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        data = HuntTests::FreshDataFolder("hunt-script");
    }
    void TearDown() override { fs::remove_all(data); }

    Played Play(const std::string& script) {
        Runner::Options options;
        options.dataFolder = data.string();
        options.script = std::string(DM_CONTENT_DIR) + "/scripts/" + script;
        options.frames = 400000;
        std::ostringstream out;
        Played played;
        played.exitCode = Runner::Run(options, out);
        played.output = out.str();
        return played;
    }

    fs::path data;
};

// Off until the content plays a hunt through (see the road test), and for
// the skip until the fight's and the region's statistics outlive their
// scenes: the skip reads them after their assets were released.
TEST_P(HuntScripts, PlaysAWholeHuntAndTheLastAutosaveHoldsWhatItBanked) {
    const Played played = Play(GetParam());
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::vector<std::string> lines = Lines(played.output);
    EXPECT_TRUE(Tagged(lines, "error").empty()) << played.output;
    EXPECT_TRUE(Tagged(lines, "exception").empty()) << played.output;
    EXPECT_NE(played.output.find("script finished"), std::string::npos) << played.output;

    // The scene order of one hunt.
    std::vector<std::string> scenes = Tagged(lines, "scene");
    const std::vector<std::string> road = {"Boot", "MainMenu", "Loading", "HomeBase", "RegionMap",
                                           "Battle", "Results", "HomeBase"};
    EXPECT_EQ(scenes, road) << played.output;

    // The offer and the chosen expedition, a free one; the region hunts it.
    const std::vector<std::string> chosen = Tagged(lines, "expedition");
    ASSERT_EQ(chosen.size(), 1u) << played.output;
    ASSERT_EQ(chosen[0].rfind("chose ", 0), 0u) << chosen[0];
    const size_t comma = chosen[0].find(", ");
    ASSERT_NE(comma, std::string::npos) << chosen[0];
    const std::string number = chosen[0].substr(6, comma - 6);
    const std::string title = chosen[0].substr(comma + 2);
    EXPECT_EQ(title.find(", quest"), std::string::npos) << "the free expedition: " << title;
    const std::vector<std::string> offer = Tagged(lines, "offer " + number);
    ASSERT_EQ(offer.size(), 1u) << played.output;
    EXPECT_EQ(offer[0], title);
    const std::vector<std::string> map = Tagged(lines, "map");
    ASSERT_EQ(map.size(), 1u) << played.output;
    EXPECT_EQ(title.rfind(map[0] + " (", 0), 0u) << "the region hunts the chosen expedition";
    EXPECT_FALSE(Tagged(lines, "avatar").empty()) << "the avatar's steps are printed";

    // The fight's end, as the results show it.
    const std::vector<std::string> fightEnd = Tagged(lines, "fight");
    ASSERT_FALSE(fightEnd.empty()) << played.output;
    const std::string& last = fightEnd.back();
    std::string end;
    for (const char* condition : {"player died", "beast fled", "beast defeated"})
        if (last.rfind(std::string("ended, ") + condition + " after", 0) == 0) end = condition;
    ASSERT_FALSE(end.empty()) << last;
    const std::vector<std::string> results = Tagged(lines, "results");
    ASSERT_FALSE(results.empty());
    EXPECT_NE(results.back().find(", " + end + ","), std::string::npos) << results.back();

    // The banked motes, and the last autosave read back from the file.
    const std::vector<std::string> banked = Tagged(lines, "banked");
    ASSERT_EQ(banked.size(), 1u) << played.output;
    const Engine::JsonValue save = NewestSave(data);
    ASSERT_FALSE(save.is_null()) << "no save in the data folder";
    EXPECT_EQ(save["state"].value("scene", 0), 5) << "the home base's autosave is the last";
    // "now Ember 1 sparks 2 motes, ...; renown level L exp E" against the save's records.
    const size_t nowAt = banked[0].find("now ");
    const size_t renownAt = banked[0].find("; renown level ");
    ASSERT_TRUE(nowAt != std::string::npos && renownAt != std::string::npos) << banked[0];
    std::map<std::string, std::pair<int64_t, int64_t>> held;
    std::string now = banked[0].substr(nowAt + 4, renownAt - nowAt - 4);
    if (now != "none") {
        std::istringstream amounts(now);
        for (std::string entry; std::getline(amounts, entry, ',');) {
            std::istringstream words(entry);
            std::string type, sparksWord, motesWord;
            int64_t sparks = -1, motes = -1;
            words >> type >> sparks >> sparksWord >> motes >> motesWord;
            EXPECT_TRUE(sparksWord == "sparks" && motesWord == "motes") << entry;
            held[type] = {sparks, motes};
        }
    }
    std::map<std::string, std::pair<int64_t, int64_t>> saved;
    for (const auto& record : save["materials"]["sparks"])
        saved[record.value("type", std::string())] = {record.value("sparks", int64_t{0}), record.value("motes", int64_t{0})};
    EXPECT_EQ(saved, held) << banked[0];
    std::istringstream renown(banked[0].substr(renownAt + 15));
    int32_t level = -1, exp = -1;
    std::string expWord;
    renown >> level >> expWord >> exp;
    EXPECT_EQ(expWord, "exp") << banked[0];
    EXPECT_EQ(save["avatar"].value("renownLevel", -1), level);
    EXPECT_EQ(save["avatar"].value("renownExp", -1), exp);
    if (end == "beast defeated") {
        // A new game starts at level 1 with no experience.
        EXPECT_GT(level * 100000 + exp, 100000) << "a win earns renown";
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HuntScripts, testing::Values("hunt.txt", "hunt-skip.txt"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "hunt.txt" ? std::string("Full") : std::string("Skip");
                         });

TEST(HuntScriptWords, BadHuntLinesAreReadErrorsNamingTheLine) {
    const Runner::ScriptRegistry& registry = Runner::ScriptRegistry::Standard();
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"map-ready now", "map-ready"},
        {"menu", "menu"},
        {"now then expedition 0", "from 1"},
        {"now then expedition first", "expedition"},
        {"now then option 0", "from 1"},
        {"now then select cell 1", "cell"},
        {"now then select nowhere 1 2 3", "nowhere"},
        {"now then tap", "tap"},
        {"reveal soon", "reveal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            Runner::ParseScript(std::string("now\n") + c.line + "\n", "hunt.txt", registry);
            ADD_FAILURE() << "read without an error";
        } catch (const Runner::ScriptError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("hunt.txt:2"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

} // namespace
