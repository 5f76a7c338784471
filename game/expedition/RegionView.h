#pragma once
// RegionView: the region map's view: one pooled RegionCellView per cell of
// the region, in the region's creation order, placed by CoordsToWorld; the
// conversion from cube coordinates to the scene and the picking of the cell
// under a point. The views are built once per region by ShowRegion and then
// follow the model through the cells' callbacks.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector3Int.h"
#include "game/core/StampInfo.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class Region;
class RegionCell;
class RegionCellView;

class RegionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionView, MonoBehaviour)
public:
    RegionView() = default;

    // Serialized: pool of RegionCellView.
    Engine::Ref<Kelmo::PrefabPool> cellViewPool;
    // Scene distance between neighbouring cell centres.
    float cellSpacing = 50.0f;
    // The style of the stamps shown over cells.
    std::shared_ptr<StampInfo> stampInfo = std::make_shared<StampInfo>();

    // One per cell, in region creation order.
    std::vector<Engine::Ref<RegionCellView>> cellViews;

    // Returns every pooled view and builds one per cell of the region.
    void ShowRegion(const std::shared_ptr<Region>& region);
    // x * cellSpacing along the unit vector at 120 degrees plus y * cellSpacing
    // along the one at 60 degrees (single precision); z is 0. The cell views'
    // local position.
    Engine::Vector3 CoordsToWorld(Engine::Vector3Int coords) const;
    // The first cell view showing the cell, or null.
    Engine::Ref<RegionCellView> GetViewForCell(const std::shared_ptr<RegionCell>& cell) const;
    // The cell whose view's world position is nearest the point, strictly
    // closer than half a spacing; null when none is.
    std::shared_ptr<RegionCell> GetCellAtPoint(Engine::Vector2 point) const;
};

} // namespace DM
