/*
 * Keeps an amount within its limits and reports changes through events. Gain, Lose and SetAmount
 * build a ResourceChangeRecord, let it clamp the result against the resource, store that result
 * and only then raise the change events, so listeners read the new amount. SetMax replaces the
 * limit first and adjusts the amount through Gain or SetAmount. The record is made with
 * shared_from_this, so a Resource has to be owned by a std::shared_ptr before its amount is
 * changed.
 */
#include "kelmo/ui/Resource.h"

#include <algorithm>
#include <string>

namespace Kelmo {

// ---------------------------------------------------------------------------
// ResourceChangeRecord

ResourceChangeRecord::ResourceChangeRecord(std::shared_ptr<Resource> resource_, int32_t previous)
    : resource(std::move(resource_)), previousAmount(previous), resultAmount(previous), changeAmount(0) {}

// Keeps the requested change beside the clamped result: 8 of 10 plus 5 gives resultAmount 10 and
// changeAmount 5 when the maximum is firm. The sum is formed before clamping and has to fit in
// int32_t.
ResourceChangeRecord::ResourceChangeRecord(std::shared_ptr<Resource> resource_, int32_t previous, int32_t change)
    : resource(std::move(resource_)), previousAmount(previous), resultAmount(previous + change), changeAmount(change) {
    ClampResultAmount();
}

bool ResourceChangeRecord::didBecomeMax() const { return resource->hasMax() && resultAmount == resource->max(); }

bool ResourceChangeRecord::didPushMax() const {
    // Uses the change, not the result: 8 + 5 = 13 exceeds 10 although the amount stops at 10.
    // After CalculateChangeAmount the change is the applied one, and the sum equals the clamped
    // result.
    return resource->hasMax() && previousAmount + changeAmount > resource->max();
}

int32_t ResourceChangeRecord::CalculateChangeAmount() {
    ClampResultAmount();
    changeAmount = resultAmount - previousAmount;
    return changeAmount;
}

void ResourceChangeRecord::ClampResultAmount() { resultAmount = resource->Clamp(resultAmount); }

// ---------------------------------------------------------------------------
// Resource

Resource::Resource(int32_t start, int32_t maximum, bool pastMax, bool negative)
    : startAmount_(start), amount_(start), max_(maximum), canGoPastMax_(pastMax), canGoNegative_(negative) {}

Engine::String Resource::ToString() const {
    if (!hasMax()) return Engine::String(std::to_string(amount_));
    return Engine::String(std::to_string(amount_) + "/" + std::to_string(max_));
}

int32_t Resource::Clamp(int32_t value) const noexcept {
    // With canGoPastMax_ set, 12 of 10 stays 12. In the same way -3 stays with canGoNegative_ and
    // becomes 0 without it.
    if (hasMax() && value > max_ && !canGoPastMax_) return max_;
    if (value < 0 && !canGoNegative_) return 0;
    return value;
}

bool Resource::Gain(int32_t n) {
    auto record = std::make_shared<ResourceChangeRecord>(shared_from_this(), amount_, n);
    if (record->resultAmount == record->previousAmount) {
        // A gain on a full resource changes nothing but still counts as a push: 10 of 10 plus 3
        // raises onPushMax and returns false.
        if (record->didPushMax()) onPushMax.Invoke(record);
        return false;
    }
    amount_ = record->resultAmount;
    if (record->previousAmount == 0) onGainFromZero.Invoke(record);
    onGain.Invoke(record);
    onChange.Invoke(record);
    if (record->didBecomeMax()) onBecomeMax.Invoke(record);
    if (record->didPushMax()) onPushMax.Invoke(record);
    return true;
}

// True means the amount moved, not that the whole loss was covered: losing 5 from 3 without
// canGoNegative_ stores 0 and returns true.
bool Resource::Lose(int32_t n) {
    auto record = std::make_shared<ResourceChangeRecord>(shared_from_this(), amount_, -n);
    if (record->resultAmount == record->previousAmount) {
        if (record->didPushZero()) onPushZero.Invoke(record);
        return false;
    }
    amount_ = record->resultAmount;
    onLose.Invoke(record);
    onChange.Invoke(record);
    if (record->didBecomeZero()) onBecomeZero.Invoke(record);
    if (record->didPushZero()) onPushZero.Invoke(record);
    return true;
}

void Resource::SetAmount(int32_t value) {
    if (value == amount_) return;
    auto record = std::make_shared<ResourceChangeRecord>(shared_from_this(), amount_);
    // Replaces the constructor's unchanged result; the next call clamps it and derives the applied
    // change. Setting 15 on 8 of 10 gives result 10 and change 2, so here onPushMax is raised only
    // if canGoPastMax_ lets the result exceed the maximum.
    record->resultAmount = value;
    record->CalculateChangeAmount();
    amount_ = record->resultAmount;
    onChange.Invoke(record);
    if (record->changeAmount > 0) onGain.Invoke(record);
    else if (record->changeAmount < 0) onLose.Invoke(record);
    if (hasMax() && record->resultAmount == max_) onBecomeMax.Invoke(record);
    if (hasMax() && record->resultAmount > max_) onPushMax.Invoke(record);
    if (record->resultAmount == 0) onBecomeZero.Invoke(record);
    if (record->resultAmount < 0) onPushZero.Invoke(record);
}

void Resource::SetMax(int32_t newMaximum, ResourceMaxBehaviour mode) {
    const int32_t oldMaximum = max_;
    // The new limit has to be in place before Gain or SetAmount, which clamp against it.
    max_ = newMaximum;
    switch (mode) {
    case ResourceMaxBehaviour::GainDifference:
        // From 8 of 10, a maximum of 15 gives 13 of 15; a maximum of 5 gives 5 of 5 unless
        // canGoPastMax_ is set.
        if (newMaximum > oldMaximum) Gain(newMaximum - oldMaximum);
        else if (newMaximum < amount_ && !canGoPastMax_) SetAmount(newMaximum);
        break;
    case ResourceMaxBehaviour::SetToMax: SetAmount(newMaximum); break;
    case ResourceMaxBehaviour::Clamp:
        if (newMaximum < amount_ && !canGoPastMax_) SetAmount(newMaximum);
        break;
    }
    // Comes after the amount events, whose listeners already see the new maximum.
    if (newMaximum != oldMaximum) onMaxChange.Invoke(oldMaximum, newMaximum);
}

void Resource::GainMax(int32_t n, ResourceMaxBehaviour mode) { SetMax(max_ + n, mode); }

// The maximum stops at 0: 5 minus 8 gives 0, not -3.
void Resource::LoseMax(int32_t n, ResourceMaxBehaviour mode) { SetMax(std::max(max_ - n, 0), mode); }

void Resource::FillToMax() {
    if (!hasMax()) return;
    // An amount allowed above the maximum is left there; SetAmount would cut 12 of 10 down to 10.
    if (canGoPastMax_ && amount_ > max_) return;
    SetAmount(max_);
}

} // namespace Kelmo
