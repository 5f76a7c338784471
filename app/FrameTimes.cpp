/*
 * Times the passes of a loop and remembers the text printed in them. Output written to stream()
 * goes through Tee, which forwards it and stores finished lines in the current pass. Begin and End
 * bracket a pass and move it into the list that Report sorts and prints.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <streambuf>

namespace Runner {

// Passes every character on and collects whole lines for the pass under way.
class FrameTimes::Tee : public std::streambuf {
public:
    Tee(std::streambuf* target, FrameTimes& owner) : target_(target), owner_(owner) {}

    // The line still without its newline. It carries over between passes, so a line belongs to the
    // pass in which its newline arrives.
    std::string pending;

protected:
    int_type overflow(int_type ch) override {
        // An end-of-file argument carries no character to write, so it is answered with a value
        // that means success.
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        Keep(traits_type::to_char_type(ch));
        return target_->sputc(traits_type::to_char_type(ch));
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i) Keep(s[i]);
        return target_->sputn(s, n);
    }
    int sync() override { return target_->pubsync(); }

private:
    void Keep(char c) {
        if (c != '\n') {
            pending.push_back(c);
            return;
        }
        // Outside a pass the line is not stored, though its characters still reach the target. The
        // clear below gives the moved-from string a known empty state.
        if (owner_.inPass_) owner_.current_.lines.push_back(std::move(pending));
        pending.clear();
    }

    std::streambuf* target_;
    FrameTimes& owner_;
};

FrameTimes::FrameTimes(std::ostream& out)
    : tee_(std::make_unique<Tee>(out.rdbuf(), *this)), stream_(std::make_unique<std::ostream>(tee_.get())) {}

// Defined here because Tee is incomplete in the header and unique_ptr needs the full type to
// delete it.
FrameTimes::~FrameTimes() = default;

std::ostream& FrameTimes::stream() { return *stream_; }

void FrameTimes::Begin(int64_t frame, std::string scene) {
    current_ = Frame{frame, std::move(scene), 0, {}};
    inPass_ = true;
    // Read last, so that storing the scene is not timed.
    started_ = std::chrono::steady_clock::now();
}

void FrameTimes::End(std::string scene) {
    if (!inPass_) return;
    const auto elapsed = std::chrono::steady_clock::now() - started_;
    current_.seconds = std::chrono::duration<double>(elapsed).count();
    if (scene != current_.scene) current_.scene += " -> " + scene;
    inPass_ = false;
    frames_.push_back(std::move(current_));
    current_ = Frame{};
}

void FrameTimes::Record(Frame frame) { frames_.push_back(std::move(frame)); }

void FrameTimes::Report(std::ostream& out, std::size_t worst) const {
    const auto ms = [](double seconds) {
        std::ostringstream text;
        text << std::fixed << std::setprecision(3) << seconds * 1000.0 << " ms";
        return text.str();
    };
    if (frames_.empty()) {
        out << "frame times: no frame ran\n";
        return;
    }
    std::vector<double> sorted;
    sorted.reserve(frames_.size());
    for (const Frame& f : frames_) sorted.push_back(f.seconds);
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // Nearest rank counts from 1: 150 passes give 148.5, rounded up to 149, which is index 148.
    const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
    const double p99 = sorted[std::max<std::size_t>(rank, 1) - 1];
    out << "frame times: " << n << " frames, median " << ms(median) << ", 99th percentile " << ms(p99)
        << ", worst " << ms(sorted.back()) << '\n';

    // The slowest passes, slowest first; among equal times the earlier pass.
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = i;
    const std::size_t shown = std::min(worst, n);
    // Sorts indices and leaves the frames in place. Just the first places are put in order, and
    // comparing indices on equal times makes the result repeatable.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(shown), order.end(),
                      [&](std::size_t a, std::size_t b) {
                          if (frames_[a].seconds != frames_[b].seconds) return frames_[a].seconds > frames_[b].seconds;
                          return a < b;
                      });
    for (std::size_t i = 0; i < shown; ++i) {
        const Frame& f = frames_[order[i]];
        out << "worst frame " << i + 1 << ": frame " << f.frame << ", " << ms(f.seconds) << ", scene " << f.scene;
        if (f.lines.empty()) out << ", nothing printed";
        out << '\n';
        for (const std::string& line : f.lines) out << "    " << line << '\n';
    }
}

} // namespace Runner
