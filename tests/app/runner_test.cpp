/*
 * Checks the runner from its command line to its exit code. The parsing tests go through one
 * helper that turns a list of words into an exit code, options and captured text, while the run
 * tests fill the options by hand and call the runner directly. An exit code from parsing means the
 * program ends there, and none means it goes on to run. Runs are judged by their returned code and
 * by phrases in their output.
 */
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/Runner.h"

namespace {

struct Parsed {
    std::optional<int> code;
    Runner::Options options;
    std::string out, err;
};

// Takes the words by value because the program name has to be put in front of them: as in main,
// the first argument is not an option.
Parsed Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "dunmarrow");
    Parsed p;
    std::ostringstream out, err;
    p.code = Runner::ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

TEST(RunnerCommandLine, HelpExitsZeroAndUsageErrorsExitTwo) {
    auto help = Parse({"--help"});
    ASSERT_TRUE(help.code);
    EXPECT_EQ(*help.code, 0);
    EXPECT_NE(help.out.find("--frames"), std::string::npos);

    // The less plain cases: "nan" and "-NaN" are spellings that the standard number parsers
    // accept, yet they are no usable duration; "/tmp" exists but is a folder, not a readable
    // script; the last "--script" has no value after it.
    for (auto bad : std::vector<std::vector<const char*>>{{"--bogus"}, {"--frames", "x"}, {"--frames", "-3"}, {"--seconds", "nan"}, {"--seconds", "-NaN"}, {"--script", "/no/such/plan.txt"}, {"--script", "/tmp"}, {"--script"}}) {
        auto p = Parse(bad);
        // Stops the test here when there is no code, since reading an empty optional on the next
        // line would be undefined.
        ASSERT_TRUE(p.code) << bad[0];
        EXPECT_EQ(*p.code, 2) << bad[0];
        EXPECT_FALSE(p.err.empty());
    }
}

TEST(RunnerCommandLine, OptionsAndDefaults) {
    auto p = Parse({"--data", "/tmp/x", "--frames", "5", "--seed", "7"});
    EXPECT_FALSE(p.code);
    EXPECT_EQ(p.options.dataFolder, "/tmp/x");
    EXPECT_EQ(p.options.frames, 5);
    EXPECT_EQ(p.options.seed, 7);

    auto d = Parse({});
    EXPECT_FALSE(d.code);
    EXPECT_EQ(d.options.frames, 600);  // a default budget so a plain run ends
    EXPECT_FALSE(d.options.dataFolder.empty());
}

TEST(RunnerCommandLine, AScriptIsAReadableFileNamedInTheError) {
    auto missing = Parse({"--script", "/no/such/plan.txt"});
    ASSERT_TRUE(missing.code);
    EXPECT_NE(missing.err.find("/no/such/plan.txt"), std::string::npos) << missing.err;

    const std::string path = testing::TempDir() + "runner-plan.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before parsing checks that it can be read.
    std::ofstream(path) << "now\n";
    auto p = Parse({"--battle-test", "HexbackSword", "--script", path.c_str()});
    EXPECT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.script, path);
    EXPECT_EQ(p.options.battleTest, "HexbackSword");
    EXPECT_FALSE(Parse({}).options.script);
}

TEST(Runner, RunsTheBootSceneForTheGivenFrames) {
    Runner::Options options;
    options.dataFolder = testing::TempDir() + "runner-data";
    options.frames = 4;
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 0);
    EXPECT_NE(out.str().find("scene: Boot"), std::string::npos);
    EXPECT_NE(out.str().find("stopped after 4 frames"), std::string::npos);
}

TEST(Runner, AScriptedRunEndsWithItsScriptAndFailsWhenItCannotFinish) {
    struct Case {
        const char* script;
        int32_t frames;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"# boot, then the menu\nscene MainMenu within 300\n", 400, 0, "script finished"},
        {"now\nscene Nowhere within 20\n", 400, 1, ":2: the wait did not end within 20 frames"},
        {"frames 100\n", 5, 1, "the run stopped before the script's end, at "},
    };
    for (const Case& c : cases) {
        const std::string path = testing::TempDir() + "runner-script.txt";
        // Opening the stream truncates the file, so each case replaces the script of the one
        // before.
        std::ofstream(path) << c.script;
        Runner::Options options;
        options.dataFolder = testing::TempDir() + "runner-data";
        options.frames = c.frames;
        options.script = path;
        std::ostringstream out;
        EXPECT_EQ(Runner::Run(options, out), c.code) << out.str();
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

} // namespace
