#pragma once
// RegionCellView: the view of one region cell: the fog overlay, the cover of
// a cell never seen, and the map object seen there.
//
// A cell shows through fog when it holds an object that is visible in fog.
//   cover  (unexploredObject): the cell does not show through fog and was never seen;
//   fog    (fogObject):        out of sight (canSee false), not showing through
//                              fog, and the cover is not shown;
//   object (objectView):       set when the cell is bound, from its
//                              visibility changes and its object changes
//                              (see the handlers). What the fog hides keeps
//                              its last seen picture until the cell is seen
//                              again, so a fogged view keeps drawing a beast
//                              until a visible view takes it.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3Int.h"
#include "game/expedition/RegionObjectView.h"

namespace DM {

class RegionCell;
class RegionView;

class RegionCellView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RegionCellView, Engine::MonoBehaviour)
public:
    RegionCellView() = default;

    // Serialized, in this order.
    Engine::Ref<Engine::GameObject> fogObject;
    Engine::Ref<Engine::GameObject> unexploredObject;
    Engine::Ref<RegionObjectView> objectView;

    const std::shared_ptr<RegionCell>& cell() const noexcept { return cell_; }
    const Engine::Ref<RegionView>& regionView() const noexcept { return regionView_; }

    // Binds the view to the cell: places and names it, applies the display
    // rules, shows the cell's object when the cell is in sight or the object
    // shows through fog, and follows the cell from then on.
    void SetCell(std::shared_ptr<RegionCell> cell, Engine::Ref<RegionView> regionView);

    void OnChangeVisibility();
    void OnChangeObject();

    // The text form of cube coordinates, "(x, y, z)".
    static Engine::String CoordsText(Engine::Vector3Int coords);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartListeners();
    void StopListeners();
    void ApplyDisplayRules();

    std::shared_ptr<RegionCell> cell_;
    Engine::Ref<RegionView> regionView_;
    // The cell whose callbacks hold this view, if any.
    std::shared_ptr<RegionCell> listening_;
};

} // namespace DM
