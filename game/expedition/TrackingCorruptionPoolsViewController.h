#pragma once
// TrackingCorruptionPoolsViewController: the list of the region's corruption
// pools, one pooled line per beast buff in pool index order.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class Region;

class TrackingCorruptionPoolsViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingCorruptionPoolsViewController, Engine::MonoBehaviour)
public:
    TrackingCorruptionPoolsViewController() = default;

    // Serialized: lines of TrackingCorruptionPoolView.
    Engine::Ref<Kelmo::PrefabPool> pool;

    // Rebuilds the list for the region: the lines of an earlier call go back
    // to the pool, then one line per buff is spawned and bound.
    void SetRegion(const std::shared_ptr<Region>& region);
};

} // namespace DM
