// The shipped hunt played whole, in process, the way the runner plays it:
// the boot scene, the main menu, the home base, the region map, the fight,
// the results and the way home, from content/scripts/hunt.txt with saves in
// a folder of its own. The counters give the frames of one hunt and the
// game's speed against real time ("game s per wall s"); the worst frames and
// what they did are the runner's --frame-times.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "app/Runner.h"
#include "engine/core/Time.h"

namespace {

// Swallows the runner's lines.
class NullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

void BM_WholeHunt(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "dunmarrow-bench-hunt";
    Runner::Options options;
    options.script = std::string(DM_CONTENT_DIR) + "/scripts/hunt.txt";
    options.frames = 36000;
    double gameSeconds = 0;
    int64_t frames = 0;
    NullBuffer sink;
    std::ostream out(&sink);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(data);
        options.dataFolder = data.string();
        state.ResumeTiming();
        const int code = Runner::Run(options, out);
        state.PauseTiming();
        if (code != 0) {
            state.SkipWithError("the hunt did not play to the script's end");
            break;
        }
        // Run stops the loop but leaves the clock where the hunt ended.
        gameSeconds += Engine::Time::timeAsDouble();
        frames += Engine::Time::frameCount();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(data);
    state.counters["frames per hunt"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["game s per wall s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeHunt)->Unit(benchmark::kMillisecond);

} // namespace
