/*
 * Checks the clicked cell in two stages before it spawns a lure. A missing or unseen cell shows
 * the error, while a blocked occupant ends the click silently and without Deselect. The list of
 * blocked classes is built in Awake, which has to run before the first click: with an empty list
 * no occupant would be blocked.
 */
#include "game/expedition/Perfumer.h"

#include <typeinfo>

#include "game/expedition/Beast.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tower.h"

namespace DM {

ENGINE_DEFINE_TYPE(Perfumer, "DM") {}

void Perfumer::Awake() {
    blockedTypes = {&Engine::TypeOf<Expedition::Settlement>(), &Engine::TypeOf<Expedition::Tower>(),
                    &Engine::TypeOf<Expedition::Obstacle>(), &Engine::TypeOf<Expedition::Beast>(),
                    &Engine::TypeOf<Expedition::CorruptionPool>()};
}

void Perfumer::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    std::shared_ptr<RegionCell> cell = CellAt(region, coords);
    if (!cell || !cell->isVisible()) {
        ShowError(errorString);
        return;
    }
    if (const RegionObject* obj = cell->regionObject().get()) {
        // The exact class: a subclass of a blocked class may be covered.
        const std::type_info& runtimeClass = typeid(*obj);
        for (const Engine::TypeInfo* blocked : blockedTypes)
            if (blocked && runtimeClass == blocked->CppType()) return;
    }
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("The perfumer needs the region scene controller.");
    // SpawnObject overwrites the cell's object, so a covered one leaves the board without its
    // OnDestroyed hook.
    region->SpawnObject(controller->GetObjectPrefab(RegionObjectType::Lure), coords);
    Deselect(true);
}

} // namespace DM
