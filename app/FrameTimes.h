#pragma once
// FrameTimes: the wall time of every pass of the runner's frame loop, with the
// scene and the lines the runner printed in that pass, so the worst frames of
// a run can be told apart (a scene load, a save, a generation).
//
// It sits between the runner and its output: everything written to stream()
// goes on to the output unchanged and is also kept with the pass it was
// written in. Report() prints the median, the 99th percentile and the worst
// passes with their lines.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Runner {

class FrameTimes {
public:
    struct Frame {
        int64_t frame = 0;       // the frame count when the pass began
        std::string scene;       // the active scene at its end ("A -> B" when it changed)
        double seconds = 0;      // wall time of the pass
        std::vector<std::string> lines;  // what the runner printed in it
    };

    explicit FrameTimes(std::ostream& out);
    ~FrameTimes();
    FrameTimes(const FrameTimes&) = delete;
    FrameTimes& operator=(const FrameTimes&) = delete;

    // What the runner writes to: passed on to the output and kept per pass.
    std::ostream& stream();

    // One pass of the loop: starts the clock; End stops it and keeps the pass.
    void Begin(int64_t frame, std::string scene);
    void End(std::string scene);
    // A pass measured elsewhere.
    void Record(Frame frame);

    const std::vector<Frame>& frames() const noexcept { return frames_; }
    // The summary: count, median, 99th percentile (nearest rank) and the
    // `worst` slowest passes, slowest first, each with its lines.
    void Report(std::ostream& out, std::size_t worst = 5) const;

private:
    class Tee;
    std::unique_ptr<Tee> tee_;
    std::unique_ptr<std::ostream> stream_;
    std::vector<Frame> frames_;
    Frame current_;
    bool inPass_ = false;
    std::chrono::steady_clock::time_point started_;
};

} // namespace Runner
