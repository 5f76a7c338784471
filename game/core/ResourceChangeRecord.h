#pragma once
// ResourceChangeRecord: one change of a Resource, handed to every event of that
// change (all handlers of one change share the record). Its derived flags read
// the resource's settings at the moment they are read.
#include <cstdint>
#include <memory>

namespace DM {

class Resource;

class ResourceChangeRecord {
public:
    // previous + change, clamped by the resource's rules.
    ResourceChangeRecord(std::shared_ptr<Resource> resource, int32_t previousAmount, int32_t changeAmount);
    // No change: previous and result are `amount`.
    ResourceChangeRecord(std::shared_ptr<Resource> resource, int32_t amount);

    std::shared_ptr<Resource> resource;
    int32_t previousAmount = 0;
    int32_t resultAmount = 0;
    // Gain and Lose: the requested signed change, unclamped. SetAmount: result - previous.
    int32_t changeAmount = 0;

    // The resource has a maximum and previous + change goes past it.
    bool didPushMax() const;
    // The resource has a maximum and the result equals it.
    bool didBecomeMax() const;
    // Negatives are not allowed and previous + change goes below 0.
    bool didPushZero() const;
    bool didBecomeZero() const { return resultAmount == 0; }

    // A rise past the maximum is cut to it (only a rise: an amount already above
    // the maximum may stay or fall), then a negative result is raised to 0 unless
    // negatives are allowed.
    void ClampResultAmount();
    // Clamps the result, then sets the change to result - previous and returns it.
    int32_t CalculateChangeAmount();

private:
    // NullReferenceException when a handler has cleared `resource`.
    const Resource& Owner() const;
};

} // namespace DM
