/*
 * Turns a click on a settlement into a reaction that enters it remotely. Any other target shows
 * the error and leaves the courier selected, so another cell can be tried.
 */
#include "game/expedition/Courier.h"

#include "engine/promise/Promise.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(Courier, "DM") {}

namespace {
constexpr const char* kDeliveryDescription = "The courier opens a settlement";
}

void Courier::OnClickCoords(std::shared_ptr<Region> region, Engine::Vector3Int coords) {
    Engine::Ref<RegionObject> settlement = ObjectAt(region, coords);
    if (!settlement || settlement->type != RegionObjectType::Settlement) {
        ShowError(errorString);
        return;
    }
    Engine::Ref<Courier> self(this);
    Controller().reactionTree()->Add(
        [self, settlement, region]() -> std::shared_ptr<Engine::IPromise<>> {
            // Runs with the reaction, not at the click. The settlement's promise is returned, so
            // the reaction lasts as long as the settlement's own entry.
            self->Deselect(true);
            return settlement->OnAvatarEnter(region);
        },
        kDeliveryDescription, {});
}

} // namespace DM
