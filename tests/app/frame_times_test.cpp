// The runner's frame-time summary: median, 99th percentile and the worst
// passes with the lines printed in them, and the lines passed on unchanged.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/FrameTimes.h"

namespace {

using Runner::FrameTimes;

// Text goes to the wrapped stream as it comes, while the lines finished between Begin and End are
// also kept with that pass.
TEST(FrameTimes, LinesPassThroughAndStayWithTheirPass) {
    std::ostringstream out;
    FrameTimes times(out);
    // Printed outside a pass, so it reaches the output but is missing from the first frame's
    // lines.
    times.stream() << "before any pass\n";
    times.Begin(7, "Boot");
    // The second line has no newline yet; the next write completes it, and it must be kept as one
    // line, not two.
    times.stream() << "[frame 7] scene: MainMenu\n" << "[frame 7] log: half";
    times.stream() << " a line\n";
    times.End("MainMenu");
    times.Begin(8, "MainMenu");
    times.End("MainMenu");
    EXPECT_EQ(out.str(), "before any pass\n[frame 7] scene: MainMenu\n[frame 7] log: half a line\n");
    ASSERT_EQ(times.frames().size(), 2u);
    EXPECT_EQ(times.frames()[0].frame, 7);
    // A scene change within a pass shows as both names; the second pass begins and ends in one
    // scene and gives the plain name.
    EXPECT_EQ(times.frames()[0].scene, "Boot -> MainMenu");
    EXPECT_EQ(times.frames()[0].lines,
              (std::vector<std::string>{"[frame 7] scene: MainMenu", "[frame 7] log: half a line"}));
    EXPECT_EQ(times.frames()[1].scene, "MainMenu");
    EXPECT_TRUE(times.frames()[1].lines.empty());
    // Measured on a real clock, so no exact value can be expected.
    EXPECT_GE(times.frames()[0].seconds, 0.0);
}

TEST(FrameTimes, ReportsMedianPercentileAndTheWorstFirst) {
    std::ostringstream sink, report;
    // Record takes finished passes with times in seconds, which makes the figures exact; the
    // report prints milliseconds, so 0.030 becomes 30.000 ms.
    FrameTimes times(sink);
    // 200 passes of 1 ms, two slow ones and an equal pair among the worst.
    for (int i = 0; i < 200; ++i) times.Record({i, "HomeBase", 0.001, {}});
    times.Record({200, "RegionMap", 0.030, {"[frame 200] log: Autosaving the game."}});
    times.Record({201, "Battle", 0.050, {"[frame 201] log: Starting the fight.", "[frame 201] round 1"}});
    // These two tie for third place, and the earlier frame must be listed first. They also set the
    // percentile: of 204 sorted times, the 201st and 202nd are 2 ms, and 99 percent of 204 is
    // 201.96.
    times.Record({202, "Battle", 0.002, {}});
    times.Record({203, "Battle", 0.002, {}});
    times.Report(report, 4);
    const std::string text = report.str();
    EXPECT_NE(text.find("frame times: 204 frames, median 1.000 ms, 99th percentile 2.000 ms, worst 50.000 ms"),
              std::string::npos)
        << text;
    // Heading and indented lines are matched as one text, which ties the printed lines to their
    // own frame.
    const auto first = text.find("worst frame 1: frame 201, 50.000 ms, scene Battle\n"
                                 "    [frame 201] log: Starting the fight.\n    [frame 201] round 1\n");
    const auto second = text.find("worst frame 2: frame 200, 30.000 ms, scene RegionMap\n"
                                  "    [frame 200] log: Autosaving the game.\n");
    const auto third = text.find("worst frame 3: frame 202, 2.000 ms, scene Battle, nothing printed\n");
    const auto fourth = text.find("worst frame 4: frame 203, 2.000 ms");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_LT(third, fourth);
    EXPECT_EQ(text.find("worst frame 5"), std::string::npos);

    // With nothing recorded there is no median or worst pass to take, so a single line replaces
    // the whole report.
    std::ostringstream none, empty;
    FrameTimes idle(none);
    idle.Report(empty);
    EXPECT_EQ(empty.str(), "frame times: no frame ran\n");
}

} // namespace
