// The runner's command line: the bytes of one input are its arguments,
// separated by NUL bytes, after the program name.
//
// Holds for every input: parsing never throws; it runs with a frame or time
// budget that is a number and not negative, or stops with 0 (help) or 2 (a usage error
// written to the error stream).
//
// Reader files (scripts/fuzz reports their coverage): app/CommandLine.cpp
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"dunmarrow"};
    std::string current;
    for (char c : Fuzz::Bytes(data, size)) {
        if (c == '\0') {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (size > 0) args.push_back(current);
    if (args.size() > 64) return -1;
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());

    Runner::Options options;
    std::ostringstream out;
    std::ostringstream err;
    const auto code = Runner::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options, out, err);
    if (code) {
        Fuzz::Check(*code == 0 || *code == 2, "the command line stops with 0 or 2");
        if (*code == 2) Fuzz::Check(!err.str().empty(), "a usage error is explained");
        return 0;
    }
    Fuzz::Check(options.frames.has_value() || options.seconds.has_value(), "a run has a budget");
    if (options.frames) Fuzz::Check(*options.frames >= 0, "the frame budget is not negative");
    // NaN compares false with everything: a run with it would never stop.
    if (options.seconds) Fuzz::Check(*options.seconds >= 0.0, "the time budget is a number that is not negative");
    return 0;
}
