/*
 * Works out the result of one requested change under the resource's limits and answers what the
 * change ran into. The push flags compare the unclamped sum with the limits, while the become
 * flags look at the clamped result.
 */
#include "game/core/ResourceChangeRecord.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "game/core/Resource.h"

namespace DM {

ResourceChangeRecord::ResourceChangeRecord(std::shared_ptr<Resource> resource_, int32_t previousAmount_,
                                           int32_t changeAmount_)
    : resource(std::move(resource_)),
      previousAmount(previousAmount_),
      resultAmount(previousAmount_ + changeAmount_),
      changeAmount(changeAmount_) {
    // Needs a resource: a null one throws out of this constructor, while the two-argument one
    // accepts it.
    ClampResultAmount();
}

ResourceChangeRecord::ResourceChangeRecord(std::shared_ptr<Resource> resource_, int32_t amount)
    : resource(std::move(resource_)), previousAmount(amount), resultAmount(amount), changeAmount(0) {}

const Resource& ResourceChangeRecord::Owner() const {
    if (!resource) throw Engine::NullReferenceException("The change record has no resource.");
    return *resource;
}

bool ResourceChangeRecord::didPushMax() const {
    const Resource& owner = Owner();
    return owner.hasMax() && previousAmount + changeAmount > owner.max();
}

bool ResourceChangeRecord::didBecomeMax() const {
    const Resource& owner = Owner();
    return owner.hasMax() && resultAmount == owner.max();
}

bool ResourceChangeRecord::didPushZero() const {
    return !Owner().canGoNegative() && previousAmount + changeAmount < 0;
}

void ResourceChangeRecord::ClampResultAmount() {
    const Resource& owner = Owner();
    // With a maximum of 10, 8 + 5 is cut to 10, but 12 - 1 stays 11.
    if (owner.hasMax() && !owner.canGoPastMax() && resultAmount > owner.max() && resultAmount > previousAmount)
        resultAmount = owner.max();
    if (!owner.canGoNegative() && resultAmount < 0) resultAmount = 0;
}

int32_t ResourceChangeRecord::CalculateChangeAmount() {
    ClampResultAmount();
    // After 8 + 5 cut to 10, the change drops from 5 to 2 and didPushMax turns false, as 8 + 2
    // does not pass 10.
    changeAmount = resultAmount - previousAmount;
    return changeAmount;
}

} // namespace DM
