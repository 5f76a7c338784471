/*
 * Turns the command line into the run's Options with CLI11. The data folder, seed, opening and the
 * two flags are bound straight to their fields, while frames, seconds, battle test and script go
 * through locals and are copied over only when they were given, so an absent one stays empty. The
 * return value steers the caller: empty means go on and run, a number is the exit code to leave
 * with.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Runner.h"

namespace Runner {

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err) {
    CLI::App app{"Dunmarrow, the headless game: runs the frame loop and prints what happens."};
    // Set before --data is registered, because capture_default_str takes the value the field holds
    // at that moment for the help text.
    options.dataFolder = DefaultDataFolder();
    int32_t frames = 0;
    double seconds = 0;
    app.add_option("--data", options.dataFolder, "Folder for saves")->capture_default_str();
    auto* framesOpt = app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    // NaN passes the non-negative check (it compares false with everything), and a run with it would never stop.
    const CLI::Validator aNumber(
        [](std::string& text) {
            // An empty result means accepted. Text that does not parse as a number passes here too
            // and is left to the other check and the conversion.
            double value = 0;
            if (CLI::detail::lexical_cast(text, value) && std::isnan(value)) return "Value " + text + " is not a number";
            return std::string();
        },
        "NUMBER");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after this much game time")
                           ->check(CLI::NonNegativeNumber)
                           ->check(aNumber);
    app.add_option("--seed", options.seed, "Seed of the random generator")->capture_default_str();
    std::string battleTest;
    auto* battleOpt = app.add_option("--battle-test", battleTest,
                                     "Open the battle scene by itself and fight the test configuration of this name");
    app.add_option("--opening", options.opening, "The fight's opening (with --battle-test)")
        ->check(CLI::IsMember({"none", "standard", "advantage"}))
        ->needs(battleOpt)
        ->capture_default_str();
    std::string script;
    // A missing or unreadable script is a usage error, told before anything runs.
    const CLI::Validator aReadableFile(
        [](std::string& path) {
            // With an error code these queries report failure instead of throwing; a failed exists
            // query reads as false, so the path is told as missing.
            std::error_code error;
            if (!std::filesystem::exists(path, error)) return "The script file " + path + " does not exist";
            if (!std::filesystem::is_regular_file(path, error)) return "The script " + path + " is not a file";
            if (!std::ifstream(path)) return "The script file " + path + " cannot be read";
            return std::string();
        },
        "FILE");
    auto* scriptOpt = app.add_option("--script", script,
                                     "Play the run from this input script (each line waits for a game state, then acts)")
                          ->check(aReadableFile);
    app.add_flag("--frame-times", options.frameTimes,
                 "At the end, print the frame-time median, 99th percentile and the five worst frames");
    app.add_flag("--quiet", options.quiet, "Print only a short summary at the end: the fight's outcome, renown and motes");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help exits 0; every usage error exits 2.
        int code = app.exit(e, out, err);
        return code == 0 ? 0 : 2;
    }
    // An option tests true when it was on the command line, whatever its value, so --frames 0 is
    // stored as zero and the default below does not replace it.
    if (*framesOpt) options.frames = frames;
    if (*secondsOpt) options.seconds = seconds;
    if (*battleOpt) options.battleTest = battleTest;
    if (*scriptOpt) options.script = script;
    // Ten seconds of game time; a whole test fight or a scripted run gets ten minutes.
    if (!options.frames && !options.seconds) options.frames = options.battleTest || options.script ? 36000 : 600;
    return std::nullopt;
}

} // namespace Runner
