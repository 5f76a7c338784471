/*
 * Gives four members separate Resource objects, each starting from the same arguments, so changing
 * one leaves the others alone.
 */
#include "game/state/RegionStats.h"

namespace DM {

RegionStats::RegionStats()
    : materials_(std::make_shared<Resource>(0, -1, false)),
      recon_(std::make_shared<Resource>(0, -1, false)),
      crystals_(std::make_shared<Resource>(0, -1, false)),
      turns_(std::make_shared<Resource>(0, -1, false)),
      consumables_(3) {}

} // namespace DM
