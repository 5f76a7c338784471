#pragma once
// Resource: the bounded integer counter under every quantity of play (health,
// block, actions, ammo, charge, condition build-ups, counters of all kinds).
//
// The amount changes only through the asynchronous operations below. Each
// operation builds its change record, clamps it and writes the amount within
// the call, before anything is awaited; then it raises its events one after
// another, each awaited before the next (SetAmount's onChange excepted), and
// tests each event's condition when that event's turn comes. A handler failure
// ends the operation's task; the amount keeps its new value.
//
// A maximum below 0 means there is none. The amount may stand above the
// maximum (canGoPastMax, or a start amount above it) and, with canGoNegative,
// below 0. Create resources with std::make_shared: their operations keep them
// alive while they run.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "game/core/AsyncCallback.h"
#include "game/core/ResourceChangeRecord.h"

namespace DM {

// How SetMax treats the amount.
enum class ResourceMaxBehaviour : int32_t {
    Clamp = 0,           // lowered to the new maximum when above it (unless canGoPastMax)
    SetToMax = 1,        // set to the new maximum
    GainDifference = 2,  // gains the rise of the maximum; otherwise as Clamp
};

class Resource : public Engine::Shared {
public:
    using ChangeEvent = AsyncCallback<std::shared_ptr<ResourceChangeRecord>>;
    using MaxChangeEvent = AsyncCallback<int32_t, int32_t>;

    Resource(int32_t startAmount, int32_t max, bool canGoPastMax);
    // A resource is one object shared by reference; a copy would share its events.
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // A gain that changed the amount up from 0.
    std::shared_ptr<ChangeEvent> onGainFromZero = std::make_shared<ChangeEvent>();
    std::shared_ptr<ChangeEvent> onGain = std::make_shared<ChangeEvent>();
    std::shared_ptr<ChangeEvent> onLose = std::make_shared<ChangeEvent>();
    std::shared_ptr<ChangeEvent> onChange = std::make_shared<ChangeEvent>();
    // A change left the amount equal to the maximum.
    std::shared_ptr<ChangeEvent> onBecomeMax = std::make_shared<ChangeEvent>();
    // A change left the amount at 0.
    std::shared_ptr<ChangeEvent> onBecomeZero = std::make_shared<ChangeEvent>();
    // A change asked to go past the maximum.
    std::shared_ptr<ChangeEvent> onPushMax = std::make_shared<ChangeEvent>();
    // A change asked to go below 0 while negatives are not allowed.
    std::shared_ptr<ChangeEvent> onPushZero = std::make_shared<ChangeEvent>();
    // The maximum changed: (old maximum, new maximum).
    std::shared_ptr<MaxChangeEvent> onMaxChange = std::make_shared<MaxChangeEvent>();

    int32_t startAmount() const { return startAmount_; }
    void startAmount(int32_t value) { startAmount_ = value; }
    int32_t amount() const { return amount_; }
    void amount(int32_t value) { amount_ = value; }
    int32_t max() const { return max_; }
    void max(int32_t value) { max_ = value; }
    bool canGoPastMax() const { return canGoPastMax_; }
    void canGoPastMax(bool value) { canGoPastMax_ = value; }
    bool canGoNegative() const { return canGoNegative_; }
    void canGoNegative(bool value) { canGoNegative_ = value; }

    bool isAtMax() const { return hasMax() && amount_ == max_; }
    bool hasMax() const { return max_ >= 0; }
    bool isEmpty() const { return amount_ == 0; }
    // amount / max in single precision, unguarded: -amount without a maximum
    // (-1), an infinity or NaN for a maximum of 0.
    float percent() const { return static_cast<float>(amount_) / static_cast<float>(max_); }

    // Sets the amount (clamped). onChange is started without being awaited (a
    // failure of it is logged as a warning), then onGain or onLose, onBecomeMax,
    // onPushMax and onBecomeZero follow where they apply.
    Engine::Task<> SetAmount(int32_t value);
    // Whether the amount changed. Neither checks the sign of n.
    Engine::Task<bool> Gain(int32_t n);
    Engine::Task<bool> Lose(int32_t n);
    // Lose of the whole amount at the time of the call.
    Engine::Task<bool> LoseAll();
    bool CanAfford(int32_t n) const { return amount_ >= n; }

    // SetMax(max + n); nothing without a maximum.
    Engine::Task<> GainMax(int32_t n, ResourceMaxBehaviour behaviour);
    // SetMax(max(max - n, 0)), so it never removes the maximum; nothing without one.
    Engine::Task<> LoseMax(int32_t n, ResourceMaxBehaviour behaviour);
    // Sets the maximum at once, adjusts the amount by the behaviour (awaited with
    // its events), then raises onMaxChange when the maximum changed. A negative
    // new maximum removes it and leaves the amount alone; gaining the difference
    // needs an old maximum.
    Engine::Task<> SetMax(int32_t newMax, ResourceMaxBehaviour behaviour);
    // SetAmount(max); nothing without a maximum, or when canGoPastMax holds the
    // amount above it.
    Engine::Task<> FillToMax();

    // "7" without a maximum, "7/10" with one.
    Engine::String ToString() const;
    operator int32_t() const { return amount_; }

private:
    std::shared_ptr<ResourceChangeRecord> NewRecord(int32_t change);

    int32_t startAmount_ = 0;
    int32_t amount_ = 0;
    int32_t max_ = -1;
    bool canGoPastMax_ = false;
    bool canGoNegative_ = false;
};

} // namespace DM
