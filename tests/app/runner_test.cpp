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

    for (auto bad : std::vector<std::vector<const char*>>{{"--bogus"}, {"--frames", "x"}, {"--frames", "-3"}, {"--seconds", "nan"}, {"--seconds", "-NaN"}}) {
        auto p = Parse(bad);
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

TEST(Runner, RunsTheBootSceneForTheGivenFrames) {
    Runner::Options options;
    options.dataFolder = testing::TempDir() + "runner-data";
    options.frames = 4;
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 0);
    EXPECT_NE(out.str().find("scene: Boot"), std::string::npos);
    EXPECT_NE(out.str().find("stopped after 4 frames"), std::string::npos);
}

} // namespace
