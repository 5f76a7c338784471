/*
 * Plays a list of tweens as one by turning its own progress into a position on a shared time line.
 * Append, Insert and Join differ only in the position they pass to Place, which checks the tween,
 * takes it over and stretches duration_. Once playing, Render hands each live child its own
 * elapsed time through MoveTo, and a kill reaches the children through OnKilled.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {
void CheckSeconds(float seconds, const char* what) {
    if (std::isnan(seconds) || seconds < 0.0f || std::isinf(seconds))
        throw ArgumentOutOfRangeException(String("A sequence ") + what + " must be a finite number of seconds, 0 or more.");
}
} // namespace

// Unset resolves through DefaultEase to Linear, replacing the OutQuad the base constructor stored.
Sequence::Sequence(Tween::Key key) : TweenChain<Sequence>(key, 0.0, Ref<Object>()) { SetEaseImpl(Ease::Unset); }

std::shared_ptr<Sequence> Sequence::Append(const std::shared_ptr<Tween>& tween) {
    Place(duration_, tween);
    return Me();
}

std::shared_ptr<Sequence> Sequence::Insert(float atPosition, const std::shared_ptr<Tween>& tween) {
    CheckSeconds(atPosition, "position");
    Place(atPosition, tween);
    return Me();
}

std::shared_ptr<Sequence> Sequence::Join(const std::shared_ptr<Tween>& tween) {
    Place(lastAt_, tween);
    return Me();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float interval) {
    CheckSeconds(interval, "interval");
    CheckOpen();
    // lastAt_ stays put, so a Join after an interval still lands at the earlier tween's place.
    duration_ += interval;
    return Me();
}

void Sequence::CheckOpen() const {
    if (!IsActive() || started() || IsComplete())
        throw InvalidOperationException("A sequence takes no more tweens once it has started or was killed.");
}

void Sequence::Place(double at, const std::shared_ptr<Tween>& tween) {
    if (!tween) throw ArgumentNullException("A sequence cannot hold a null tween.");
    CheckOpen();
    if (tween.get() == this) throw InvalidOperationException("A sequence cannot hold itself.");
    // Sequences placed in a loop would own each other and recurse without end in Render.
    for (auto outer = parent_.lock(); outer; outer = outer->parent_.lock())
        if (outer == tween) throw InvalidOperationException("A sequence cannot hold a sequence it is inside.");
    if (!tween->active_ || tween->started_ || tween->nested_ || tween->complete_)
        throw InvalidOperationException(
            "Only a fresh tween can be placed in a sequence (this one was killed, has started or is in a sequence).");

    tween->nested_ = true;
    tween->parent_ = std::static_pointer_cast<Sequence>(SharedFrom(static_cast<Tween*>(this)));
    // upper_bound lands after equal positions: with items at 0, 0.5 and 0.5, a new 0.5 goes last.
    auto place = std::upper_bound(items_.begin(), items_.end(), at, [](double a, const Item& i) { return a < i.at; });
    items_.insert(place, Item{tween, at});
    // Placed at 0.2 with delay 0.1 and duration 0.5, a tween ends at 0.8; a longer time line keeps
    // its length.
    duration_ = std::max(duration_, at + tween->delay_ + tween->duration_);
    lastAt_ = at;
}

void Sequence::Render(float t, bool atEnd) {
    double position = atEnd ? duration_ : static_cast<double>(EvaluateEase(ease(), t)) * duration_;
    // Placing is closed once the sequence has started, so items_ is fixed here.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (!IsActive() || IsComplete()) return;
        Tween& child = *items_[i].tween;
        if (!child.active_ || child.complete_) continue;
        // A tween not reached yet waits, as one in its delay does.
        child.MoveTo(position - items_[i].at, atEnd);
    }
}

void Sequence::OnKilled() {
    // Deactivate rather than Kill, which throws for a nested tween; the children get no end value
    // and no OnComplete.
    for (auto& item : items_) item.tween->Deactivate();
}

} // namespace Engine
