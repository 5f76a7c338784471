/*
 * Keeps the ritual marker, the perform button and the direction markers in step with the avatar's
 * position. The avatar's enter and leave events and the ritual itself all end in
 * RefreshVisibility, which works everything out again from ritualCell and the avatar's
 * coordinates. Entering a cell allows direction markers, while leaving one clears them until the
 * next arrival. SpawnRitualLocation only stores the cell and moves the marker, so a new location
 * has no effect on button or markers before the next refresh.
 */
#include "game/expedition/RitualLocationViewController.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionCellView.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/RitualLocationDirectionIndicator.h"
#include "game/state/RegionStats.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

ENGINE_DEFINE_TYPE(RitualLocationViewController, "DM") {
    type.Field("ritualLocationView", &RitualLocationViewController::ritualLocationView);
    type.Field("performButton", &RitualLocationViewController::performButton);
    type.Field("arcaneEssence", &RitualLocationViewController::arcaneEssence);
    type.Field("directionIndicatorPool", &RitualLocationViewController::directionIndicatorPool);
}

namespace {

using Engine::Vector3Int;
using Handler = Engine::Action<>::Handler;

// The three hex axes through a cell, each as its two opposite unit directions.
constexpr std::array<std::array<Vector3Int, 2>, 3> Axes = {{
    {Vector3Int(0, -1, 1), Vector3Int(0, 1, -1)},
    {Vector3Int(1, 0, -1), Vector3Int(-1, 0, 1)},
    {Vector3Int(-1, 1, 0), Vector3Int(1, -1, 0)},
}};

// Known to the player: in sight, or seen before and not hiding an obstacle.
bool IsKnown(const RegionCell& cell) {
    if (cell.isVisible()) return true;
    const Engine::Ref<RegionObject>& object = cell.regionObject();
    // A remembered cell without an object counts as known too.
    return cell.wasVisible() && (!object || object->type != RegionObjectType::Obstacle);
}

Engine::Vector3 ViewPosition(const std::shared_ptr<RegionCell>& cell) {
    return RegionViewController::I()->view->GetViewForCell(cell)->transform()->position();
}

} // namespace

// RegionViewController::I() must already be available, because the avatar events are subscribed on
// it. The refresh switches the button off and empties the pool, whatever state the scene was saved
// in.
void RitualLocationViewController::Awake() {
    if (ritualLocationView) ritualLocationView->SetActive(false);
    if (performButton) performButton->onClicked += Handler(this, &RitualLocationViewController::OnPerformRitualClicked);
    RefreshVisibility(false);
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    controller->onAvatarEnterCell += Handler(this, &RitualLocationViewController::OnAvatarEnterCell);
    controller->onAvatarLeaveCell += Handler(this, &RitualLocationViewController::OnAvatarLeaveCell);
}

void RitualLocationViewController::OnDestroy() {
    if (performButton) performButton->onClicked -= Handler(this, &RitualLocationViewController::OnPerformRitualClicked);
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    // The scene controller can be gone before this component during teardown; then there are no
    // events left to unsubscribe from.
    if (!controller) return;
    controller->onAvatarEnterCell -= Handler(this, &RitualLocationViewController::OnAvatarEnterCell);
    controller->onAvatarLeaveCell -= Handler(this, &RitualLocationViewController::OnAvatarLeaveCell);
}

void RitualLocationViewController::SpawnRitualLocation(std::shared_ptr<RegionCell> cell) {
    ritualCell = std::move(cell);
    // A null cell clears the location and leaves the marker where it was.
    if (ritualCell && ritualLocationView) ritualLocationView->transform()->position(ViewPosition(ritualCell));
}

void RitualLocationViewController::OnAvatarEnterCell() { RefreshVisibility(true); }

void RitualLocationViewController::OnAvatarLeaveCell() { RefreshVisibility(false); }

void RitualLocationViewController::OnPerformRitualClicked() {
    const std::shared_ptr<RegionStats>& stats = RegionViewController::I()->stats();
    stats->essence(arcaneEssence);
    stats->onItemsChanged.Invoke();
    // Must be cleared before the refresh below: with the cell still set and the avatar standing on
    // it, RefreshVisibility would switch the marker and the button back on.
    ritualCell.reset();
    if (ritualLocationView) ritualLocationView->SetActive(false);
    RefreshVisibility(false);
}

void RitualLocationViewController::RefreshVisibility(bool showIndicators) {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    const Vector3Int avatar = controller ? controller->avatarCoords() : Vector3Int::zero();
    const bool onRitual = ritualCell && ritualCell->coords() == avatar;
    if (performButton) performButton->gameObject()->SetActive(onRitual);
    // Every refresh starts from an empty pool, so markers from the previous cell never mix with
    // the new ones.
    if (directionIndicatorPool) directionIndicatorPool->DespawnAll();
    if (onRitual) {
        // Once found, the marker stays until the ritual.
        if (ritualLocationView) ritualLocationView->SetActive(true);
        return;
    }
    if (!ritualCell || !showIndicators) return;

    const std::shared_ptr<Region>& region = controller->region();
    // Walks each axis both ways from the avatar to the edge of the map. With the avatar at (0, 0,
    // 0) and the ritual at (2, 0, -2), only the second axis meets the ritual cell, so known cells
    // on both sides of the avatar along it get markers, including those beyond the ritual.
    for (const auto& axis : Axes) {
        std::vector<std::pair<std::shared_ptr<RegionCell>, Vector3Int>> known;
        bool found = false;
        for (Vector3Int d : axis) {
            for (Vector3Int p = avatar + d;; p += d) {
                std::shared_ptr<RegionCell> cell = region->GetCell(p);
                // The first position without a cell ends this direction; cells behind a gap are
                // not reached.
                if (!cell) break;
                if (p == ritualCell->coords()) found = true;
                if (IsKnown(*cell)) known.emplace_back(std::move(cell), d);
            }
        }
        // Known cells are collected first because the ritual may turn up only in the second
        // direction, after cells of the first have been passed.
        if (!found) continue;
        for (const auto& [cell, direction] : known)
            directionIndicatorPool->Spawn<RitualLocationDirectionIndicator>()->SetData(direction, ViewPosition(cell));
    }
}

} // namespace DM
