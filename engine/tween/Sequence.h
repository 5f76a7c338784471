#pragma once
// Sequence: tweens laid out on one time line and played as one tween.
//
//     auto s = Tweens::Sequence();
//     s->Insert(0, DOFade(group, 1.0f, 0.5f));   // at 0 s
//     s->AppendInterval(0.35f);                   // ends at 0.85 s
//     co_await s->AsyncWaitForCompletion();       // awaitable as any tween
//
// A placed tween belongs to the sequence: it no longer plays by itself, and
// the sequence's settings (delay, time, auto-kill) rule. Each placed tween
// keeps its own ease and delay (its span on the time line includes its
// delay), starts (reads its start value) when the time line reaches it, and
// completes, with its OnComplete and awaiters, when the time line passes its
// end. Tweens are played in order of their place, then of their placing, so a
// tween appended after another on the same property starts from where the
// first one ended. Killing the sequence kills the tweens in it.
//
// Only a fresh tween (active, not started, in no sequence) can be placed, and
// only into a sequence that has not started: InvalidOperationException
// otherwise.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence final : public TweenChain<Sequence> {
public:
    explicit Sequence(Tween::Key key);

    // Places `tween` at the current end of the time line.
    std::shared_ptr<Sequence> Append(const std::shared_ptr<Tween>& tween);
    // Places `tween` at `atPosition` seconds (0 or more).
    std::shared_ptr<Sequence> Insert(float atPosition, const std::shared_ptr<Tween>& tween);
    // Places `tween` where the previously placed tween starts (0 when none).
    std::shared_ptr<Sequence> Join(const std::shared_ptr<Tween>& tween);
    // Extends the time line by `interval` seconds (0 or more) of nothing.
    std::shared_ptr<Sequence> AppendInterval(float interval);

    int32_t Count() const noexcept { return static_cast<int32_t>(items_.size()); }

private:
    struct Item {
        std::shared_ptr<Tween> tween;
        double at;
    };

    Ease DefaultEase() const noexcept override { return Ease::Linear; }
    bool Startup() override { return true; }
    void Render(float t, bool atEnd) override;
    void OnKilled() override;

    void Place(double at, const std::shared_ptr<Tween>& tween);
    void CheckOpen() const;

    std::vector<Item> items_;  // sorted by `at`, then by placing
    double lastAt_ = 0.0;
};

} // namespace Engine
