/*
 * Changes an amount and its maximum and tells listeners through awaited events. Gain, Lose and
 * SetAmount each build a record of the change, store the new amount and then raise events one
 * after another with that record. Changes of the maximum go through SetMax, which adjusts the
 * amount by way of SetAmount or Gain before it raises onMaxChange. An event whose handler fails
 * while being awaited ends the operation there, with the new amount already stored.
 */
#include "game/core/Resource.h"

#include <exception>
#include <utility>

#include "engine/async/Scheduler.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Number.h"

namespace DM {

namespace {

using Record = std::shared_ptr<ResourceChangeRecord>;

// Not a coroutine: the null check throws at the call itself, and the event's own task is handed
// straight to the caller.
template <class Event, class... Args>
Engine::Task<> Raise(const std::shared_ptr<Event>& event, Args... args) {
    if (!event) throw Engine::NullReferenceException("A resource event was cleared.");
    return event->Invoke(std::move(args)...);
}

// SetAmount's onChange runs detached: nobody awaits it, but a failure of it
// must not vanish. Stopping play is not a failure.
void ReportDetachedFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::PlayHaltedException&) {
    } catch (...) {
        Engine::Debug::LogWarning("A change handler of a resource failed: " + Engine::DescribeException(error));
    }
}

// The task is taken by value so that the coroutine's frame keeps it after SetAmount has moved on.
Engine::Task<> WatchDetached(Engine::Task<> change) {
    std::exception_ptr error;
    try {
        co_await change;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) ReportDetachedFailure(error);
}

void ObserveDetached(const Engine::Task<>& change) {
    // An unfinished task needs a watcher; a finished one is checked on the spot, where Result
    // rethrows its failure.
    if (!change.IsCompleted()) {
        Engine::Discard(WatchDetached(change));
        return;
    }
    try {
        change.Result();
    } catch (...) {
        ReportDetachedFailure(std::current_exception());
    }
}

} // namespace

Resource::Resource(int32_t startAmount, int32_t max, bool canGoPastMax)
    : startAmount_(startAmount), amount_(startAmount), max_(max), canGoPastMax_(canGoPastMax) {}

// Must be called before amount_ is changed, because it captures the current value as the previous
// amount.
Record Resource::NewRecord(int32_t change) {
    return std::make_shared<ResourceChangeRecord>(Engine::SharedFrom(this), amount_, change);
}

Engine::Task<bool> Resource::Gain(int32_t n) {
    Record record = NewRecord(n);
    // The amount stays put: at most onPushMax is raised, and false tells the caller that nothing
    // was gained.
    if (record->resultAmount == record->previousAmount) {
        if (record->didPushMax()) {
            Engine::Task<> pushed = Raise(onPushMax, record);
            co_await pushed;
        }
        co_return false;
    }
    // Stored before the first event, so handlers that read the resource see the new amount while
    // the record still has the old one.
    amount_ = record->resultAmount;
    // A gain from 0 to 3 raises onGainFromZero, then onGain, then onChange.
    if (record->previousAmount == 0) {
        Engine::Task<> fromZero = Raise(onGainFromZero, record);
        co_await fromZero;
    }
    Engine::Task<> gained = Raise(onGain, record);
    co_await gained;
    Engine::Task<> changed = Raise(onChange, record);
    co_await changed;
    // Tests the record and not amount_, since a handler awaited above may have changed the amount
    // again.
    if (record->didBecomeMax()) {
        Engine::Task<> becameMax = Raise(onBecomeMax, record);
        co_await becameMax;
    }
    if (record->didPushMax()) {
        Engine::Task<> pushed = Raise(onPushMax, record);
        co_await pushed;
    }
    co_return true;
}

Engine::Task<bool> Resource::Lose(int32_t n) {
    // The loss enters the record as a negative change: losing 2 is a change of -2.
    Record record = NewRecord(-n);
    if (record->resultAmount == record->previousAmount) {
        if (record->didPushZero()) {
            Engine::Task<> pushed = Raise(onPushZero, record);
            co_await pushed;
        }
        co_return false;
    }
    amount_ = record->resultAmount;
    Engine::Task<> lost = Raise(onLose, record);
    co_await lost;
    Engine::Task<> changed = Raise(onChange, record);
    co_await changed;
    if (record->didBecomeZero()) {
        Engine::Task<> becameZero = Raise(onBecomeZero, record);
        co_await becameZero;
    }
    if (record->didPushZero()) {
        Engine::Task<> pushed = Raise(onPushZero, record);
        co_await pushed;
    }
    co_return true;
}

Engine::Task<bool> Resource::LoseAll() {
    return Lose(amount_);
}

// The target is given and the change is worked out from it, the reverse of NewRecord: going from 7
// to 4 is a change of -3, which raises onLose. This path raises neither onGainFromZero nor
// onPushZero.
Engine::Task<> Resource::SetAmount(int32_t value) {
    if (amount_ == value) co_return;
    Record record = std::make_shared<ResourceChangeRecord>(Engine::SharedFrom(this), amount_);
    record->resultAmount = value;
    record->CalculateChangeAmount();
    amount_ = record->resultAmount;
    Engine::Task<> changed = Raise(onChange, record);
    // onChange comes first here and is not awaited, so its handlers may still be running when
    // onGain or onLose is raised.
    ObserveDetached(changed);
    if (record->changeAmount > 0) {
        Engine::Task<> gained = Raise(onGain, record);
        co_await gained;
    } else if (record->changeAmount < 0) {
        Engine::Task<> lost = Raise(onLose, record);
        co_await lost;
    }
    if (record->didBecomeMax()) {
        Engine::Task<> becameMax = Raise(onBecomeMax, record);
        co_await becameMax;
    }
    if (record->didPushMax()) {
        Engine::Task<> pushed = Raise(onPushMax, record);
        co_await pushed;
    }
    if (record->didBecomeZero()) {
        Engine::Task<> becameZero = Raise(onBecomeZero, record);
        co_await becameZero;
    }
}

Engine::Task<> Resource::FillToMax() {
    if (!hasMax()) return Engine::CompletedTask();
    // Where passing the maximum is allowed, filling must not take anything away: 12 with a maximum
    // of 10 stays 12.
    if (canGoPastMax_ && amount_ > max_) return Engine::CompletedTask();
    return SetAmount(max_);
}

Engine::Task<> Resource::GainMax(int32_t n, ResourceMaxBehaviour behaviour) {
    if (!hasMax()) return Engine::CompletedTask();
    return SetMax(max_ + n, behaviour);
}

Engine::Task<> Resource::LoseMax(int32_t n, ResourceMaxBehaviour behaviour) {
    if (!hasMax()) return Engine::CompletedTask();
    const int32_t lowered = max_ - n;
    // Stops at 0 because SetMax treats a negative maximum as no limit: 3 lowered by 5 gives 0, not
    // -2.
    return SetMax(lowered > 0 ? lowered : 0, behaviour);
}

Engine::Task<> Resource::SetMax(int32_t newMax, ResourceMaxBehaviour behaviour) {
    const int32_t oldMax = max_;
    // Set before the amount is touched, so handlers of the events raised below already find the
    // new maximum.
    max_ = newMax;
    if (newMax >= 0) {
        const bool clamp = amount_ > newMax && !canGoPastMax_;
        switch (behaviour) {
        case ResourceMaxBehaviour::Clamp:
            if (clamp) {
                Engine::Task<> clamped = SetAmount(newMax);
                co_await clamped;
            }
            break;
        case ResourceMaxBehaviour::SetToMax: {
            // Moves the amount either way and ignores canGoPastMax_: 12 with a new maximum of 11
            // becomes 11.
            Engine::Task<> filled = SetAmount(newMax);
            co_await filled;
            break;
        }
        case ResourceMaxBehaviour::GainDifference:
            // Raising the maximum from 10 to 15 gains 5, so an amount of 4 becomes 9. If there was
            // no maximum before, there is no difference to gain and the amount is at most clamped.
            if (oldMax >= 0 && newMax - oldMax > 0) {
                const int32_t rise = newMax - oldMax;
                Engine::Task<bool> gained = Gain(rise);
                co_await gained;
            } else if (clamp) {
                Engine::Task<> clamped = SetAmount(newMax);
                co_await clamped;
            }
            break;
        }
    }
    // Raised last, after the amount has settled, and also when the limit is removed. An unchanged
    // maximum raises nothing here, even if SetToMax moved the amount.
    if (newMax != oldMax) {
        Engine::Task<> maxChanged = Raise(onMaxChange, oldMax, newMax);
        co_await maxChanged;
    }
}

// Gives "3/10" with a maximum and "3" without one.
Engine::String Resource::ToString() const {
    if (!hasMax()) return Engine::ToString(amount_);
    return Engine::ToString(amount_) + "/" + Engine::ToString(max_);
}

} // namespace DM
