#pragma once
// The headless game: boots the boot scene, runs the frame loop and reports what
// happens as plain lines.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace Runner {

struct Options {
    std::string dataFolder;           // where saves are written
    std::optional<int32_t> frames;    // stop after this many frames
    std::optional<double> seconds;    // or after this much game time
    int32_t seed = 0;                 // the engine generator's seed
    // Opens the battle scene by itself and starts its test set-up with the
    // configuration of this name, instead of booting the game.
    std::optional<std::string> battleTest;
    std::string opening = "standard";  // none, standard or advantage (with battleTest)
    // The input script that plays the run (app/Script.h). Without one the
    // battle test is played by the automatic fight player.
    std::optional<std::string> script;
    // Prints, at the end, the wall times of the loop's passes: median, 99th
    // percentile and the worst five with what the runner printed in them.
    bool frameTimes = false;
    // Print only a short summary at the end (the fight's outcome, renown and motes).
    bool quiet = false;
};

// The game's content: the content folder of the source tree the runner was built from.
std::string ContentFolder();

// The user's data directory for the game: $XDG_DATA_HOME/dunmarrow, else
// ~/.local/share/dunmarrow, else a folder under the system's temporary folder.
std::string DefaultDataFolder();

// Reads the command line into `options`. Returns an exit code when the runner
// should stop at once (0 after --help, 2 after a usage error, with the text
// written to `out` or `err`), nothing when it should run.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err);

// Runs the game until the frame or time budget is spent or the game quits;
// the battle test until its fight has ended and the results are up, a run
// with a script until the script has played to its end. Returns the process
// exit code: 0, or non-zero with a line saying why (2 for a script that
// cannot be read, 1 for a run that stopped at an error or before its end).
int Run(const Options& options, std::ostream& out);

} // namespace Runner
