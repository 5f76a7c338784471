/*
 * Builds a fight's starting record without an expedition, leaving the fields it does not set at
 * their defaults.
 */
#include "game/state/TrackingData.h"

namespace DM {

std::shared_ptr<TrackingData> TrackingData::ForStraightToBattle(const Engine::Ref<BeastIdentity>& beast, int32_t level) {
    auto made = std::make_shared<TrackingData>();
    made->beast = beast;
    made->beastStats = std::make_shared<BeastStats>(beast, level);
    // Slots 0 to 2 exist from here on, each holding an empty reference.
    made->consumables.resize(3);
    return made;
}

} // namespace DM
