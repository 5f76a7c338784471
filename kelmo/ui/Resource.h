#pragma once
// Resource: the studio library's small bounded integer counter with plain
// synchronous callbacks, shown by ResourceBarView and ResourceLabelView.
// (The game has its own asynchronous counter of the same name; this one
// serves only these views.)
//
// Every operation clamps its result (above a present maximum to the maximum
// unless canGoPastMax, else below 0 to 0 unless canGoNegative) and raises its
// callbacks before it returns. The property setters change values without
// any callback.
#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/String.h"

namespace Kelmo {

class Resource;

// One change of a resource.
class ResourceChangeRecord {
public:
    // Result equal to the previous amount, change 0.
    ResourceChangeRecord(std::shared_ptr<Resource> resource, int32_t previousAmount);
    // Result = previous + change, then clamped; the change is kept as asked.
    ResourceChangeRecord(std::shared_ptr<Resource> resource, int32_t previousAmount, int32_t changeAmount);

    std::shared_ptr<Resource> resource;
    int32_t previousAmount = 0;
    int32_t resultAmount = 0;
    int32_t changeAmount = 0;

    bool didBecomeMax() const;
    // The change asked for more than a present maximum.
    bool didPushMax() const;
    bool didBecomeZero() const noexcept { return resultAmount == 0; }
    // The change asked for less than 0.
    bool didPushZero() const noexcept { return previousAmount + changeAmount < 0; }

    // Clamps the result, then sets and returns changeAmount = result - previous.
    int32_t CalculateChangeAmount();
    void ClampResultAmount();
};

enum class ResourceMaxBehaviour : int32_t { Clamp = 0, SetToMax = 1, GainDifference = 2 };

class Resource : public std::enable_shared_from_this<Resource> {
public:
    using Record = std::shared_ptr<ResourceChangeRecord>;

    // Both startAmount and amount become `startAmount`; a negative maximum means none.
    // Held through std::shared_ptr (the records name their resource).
    Resource(int32_t startAmount, int32_t max, bool canGoPastMax, bool canGoNegative);

    Engine::Action<Record> onGainFromZero;
    Engine::Action<Record> onGain;
    Engine::Action<Record> onLose;
    Engine::Action<Record> onChange;
    // Old and new maximum.
    Engine::Action<int32_t, int32_t> onMaxChange;
    Engine::Action<Record> onBecomeMax;
    Engine::Action<Record> onBecomeZero;
    Engine::Action<Record> onPushMax;
    Engine::Action<Record> onPushZero;

    int32_t startAmount() const noexcept { return startAmount_; }
    void startAmount(int32_t value) noexcept { startAmount_ = value; }
    int32_t amount() const noexcept { return amount_; }
    void amount(int32_t value) noexcept { amount_ = value; }
    int32_t max() const noexcept { return max_; }
    void max(int32_t value) noexcept { max_ = value; }
    bool canGoPastMax() const noexcept { return canGoPastMax_; }
    void canGoPastMax(bool value) noexcept { canGoPastMax_ = value; }
    bool canGoNegative() const noexcept { return canGoNegative_; }
    void canGoNegative(bool value) noexcept { canGoNegative_ = value; }

    bool hasMax() const noexcept { return max_ >= 0; }
    bool isAtMax() const noexcept { return hasMax() && amount_ == max_; }
    bool isEmpty() const noexcept { return amount_ == 0; }
    float percent() const noexcept { return static_cast<float>(amount_) / static_cast<float>(max_); }
    operator int32_t() const noexcept { return amount_; }
    // "<amount>" without a maximum, "<amount>/<max>" with one.
    Engine::String ToString() const;

    // Each yields whether the amount changed.
    bool Gain(int32_t n);
    bool Lose(int32_t n);
    void SetAmount(int32_t value);
    bool LoseAll() { return Lose(amount_); }
    bool CanAfford(int32_t n) const noexcept { return amount_ >= n; }
    void SetMax(int32_t newMaximum, ResourceMaxBehaviour mode);
    void GainMax(int32_t n, ResourceMaxBehaviour mode);
    void LoseMax(int32_t n, ResourceMaxBehaviour mode);
    // Nothing without a maximum (it would empty the counter) or when the amount
    // already stands past it; otherwise SetAmount(max).
    void FillToMax();

    // The clamp every operation applies.
    int32_t Clamp(int32_t value) const noexcept;

private:
    int32_t startAmount_ = 0;
    int32_t amount_ = 0;
    int32_t max_ = -1;
    bool canGoPastMax_ = false;
    bool canGoNegative_ = false;
};

} // namespace Kelmo
