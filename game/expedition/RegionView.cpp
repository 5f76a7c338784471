/*
 * Builds the map's cell views and converts between cube coordinates, scene positions and cells.
 * ShowRegion returns the old views to the pool and spawns one for each cell. The two lookups then
 * scan that same list, so they find nothing before the first ShowRegion.
 */
#include "game/expedition/RegionView.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionCellView.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionView, "DM") {
    type.Field("cellViewPool", &RegionView::cellViewPool);
    type.Field("cellSpacing", &RegionView::cellSpacing);
    type.Field("stampInfo", &RegionView::stampInfo);
}

Engine::Vector3 RegionView::CoordsToWorld(Engine::Vector3Int coords) const {
    // With the default spacing of 50, the coordinates (0, 1, -1) give about (25, 43.3): one
    // spacing along the 60 degree direction.
    Engine::Vector2 p = RegionCell::ComputePixelPosition(coords) * cellSpacing;
    return {p.x, p.y, 0.0f};
}

void RegionView::ShowRegion(const std::shared_ptr<Region>& region) {
    if (!region) throw Engine::ArgumentNullException("The map view needs a region to show.");
    if (!cellViewPool) throw Engine::NullReferenceException("The map view '" + name() + "' has no cell view pool.");
    // The list is emptied before the views go back to the pool, so it never holds a view that has
    // been despawned.
    cellViews = {};
    cellViewPool->DespawnAll();
    for (const std::shared_ptr<RegionCell>& cell : region->allCells()) {
        Engine::Ref<RegionCellView> view = cellViewPool->Spawn<RegionCellView>();
        if (!view) throw Engine::NullReferenceException("The map view's pool gave no cell view.");
        view->SetCell(cell, Engine::Ref<RegionView>(this));
        cellViews.push_back(view);
    }
}

Engine::Ref<RegionCellView> RegionView::GetViewForCell(const std::shared_ptr<RegionCell>& cell) const {
    for (const Engine::Ref<RegionCellView>& view : cellViews)
        if (view && view->cell() == cell) return view;
    return {};
}

std::shared_ptr<RegionCell> RegionView::GetCellAtPoint(Engine::Vector2 point) const {
    std::shared_ptr<RegionCell> found;
    const float half = cellSpacing * 0.5f;
    // Comparing squares avoids a square root. At a spacing of 50 the limit starts at 625: a view
    // 20 away gives 400, wins and lowers the limit to 400, while one exactly 25 away is refused.
    float threshold = half * half;
    for (const Engine::Ref<RegionCellView>& view : cellViews) {
        const RegionCellView* shown = view.get();
        if (!shown) continue;
        const Engine::Vector3 position = shown->transform()->position();
        const float dx = position.x - point.x;
        const float dy = position.y - point.y;
        const float d = dx * dx + dy * dy;
        if (d < threshold) {
            found = shown->cell();
            threshold = d;
        }
    }
    return found;
}

} // namespace DM
