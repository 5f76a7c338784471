#pragma once
// RitualLocationViewController: the hidden ritual cell of the region map.
// Its marker shows once the avatar has stood on it; while the avatar stands
// on a hex line through it, direction markers lie on the line's known cells;
// on the cell a button performs the ritual, which gives the region's essence
// slot the arcane essence and ends the location.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/EssenceData.h"

namespace Kelmo {
class PrefabPool;
class ToggleButton;
} // namespace Kelmo

namespace DM {

class RegionCell;

class RitualLocationViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(RitualLocationViewController, Engine::MonoBehaviour)
public:
    RitualLocationViewController() = default;

    // The marker of the ritual cell; inactive until the avatar first stands there.
    Engine::Ref<Engine::GameObject> ritualLocationView;
    // Active only while the avatar stands on the ritual cell.
    Engine::Ref<Kelmo::ToggleButton> performButton;
    Engine::Ref<EssenceData> arcaneEssence;
    // Of RitualLocationDirectionIndicator.
    Engine::Ref<Kelmo::PrefabPool> directionIndicatorPool;
    // None before placement and after the ritual.
    std::shared_ptr<RegionCell> ritualCell;

    // Places (or moves) the location; shows nothing yet.
    void SpawnRitualLocation(std::shared_ptr<RegionCell> cell);
    void OnAvatarEnterCell();
    void OnAvatarLeaveCell();
    void OnPerformRitualClicked();
    void RefreshVisibility(bool showIndicators);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
