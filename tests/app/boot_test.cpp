/*
 * Runs the whole runner for 120 frames without a script and judges the start by its exit code and
 * transcript alone: the transition is asked for, the scene then loads, and its set-up is reported.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/Runner.h"

namespace {

TEST(RunnerBoot, BootsIntoTheMainMenuThroughTheTransitioner) {
    Runner::Options options;
    options.dataFolder = testing::TempDir() + "runner-boot";
    options.frames = 120;
    std::ostringstream out;
    EXPECT_EQ(Runner::Run(options, out), 0);
    const std::string text = out.str();
    const size_t asked = text.find("Scene transition to MainMenu from None");
    const size_t loaded = text.find("scene: MainMenu");
    const size_t setUp = text.find("Scene MainMenu is set up");
    // Each text must be found first: a missing one gives npos, the largest size_t, so a missing
    // load would still pass the order check below.
    ASSERT_NE(asked, std::string::npos) << text;
    ASSERT_NE(loaded, std::string::npos) << text;
    ASSERT_NE(setUp, std::string::npos) << text;
    EXPECT_LT(asked, loaded);
    EXPECT_EQ(text.find("exception"), std::string::npos) << text;
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    // An empty data folder holds no save: the loading scene says so and starts a new game.
    std::string others;
    // Only lines with that expected notice are dropped, so any other warning still fails.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find("No save file was found") == std::string::npos) others += line + "\n";
    EXPECT_EQ(others.find("warning"), std::string::npos) << text;
}

} // namespace
