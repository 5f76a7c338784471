/*
 * Holds what the companions share: listening for clicks, marking the use and refusing a target.
 * Select stores the controller and subscribes OnClickCoords; a subclass's override then ends the
 * selection through Deselect or ShowError. The base does not check wasUsed_ when selecting, so
 * keeping to one use is up to the caller.
 */
#include "game/expedition/Companion.h"

#include "engine/core/Exceptions.h"
#include "engine/promise/Promise.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionChoice.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(Companion, "DM") {
    type.Field("companionData", &Companion::companionData);
    type.Field("errorString", &Companion::errorString);
    type.Field("wasUsed", &Companion::wasUsed_, Engine::FieldAccess::Private);
}

namespace {
constexpr const char* kErrorDescription = "A companion refuses the target";

// Returns a reference into the data object, and icon() passes such a reference on, so it is valid
// only as long as that object lives.
const CompanionData& Data(const Engine::Ref<CompanionData>& data) {
    if (!data) throw Engine::NullReferenceException("The companion has no companion data.");
    return *data;
}
} // namespace

Engine::String Companion::displayName() const { return Data(companionData).displayName; }
Engine::String Companion::abilityName() const { return Data(companionData).trackingAbilityName; }
Engine::String Companion::abilityDescription() const { return Data(companionData).trackingAbilityDescription; }
const Engine::AssetReferenceT<Engine::Sprite>& Companion::icon() const { return Data(companionData).icon; }

// The virtual OnClickCoords is bound, so the subclass's override receives the clicks. Deselect
// builds an equal handler to remove it.
void Companion::Select(Engine::Ref<RegionViewController> controller) {
    if (!controller) throw Engine::ArgumentNullException("A companion is selected by the region scene controller.");
    regionViewController = controller;
    controller->onClickCoords +=
        Engine::Action<std::shared_ptr<Region>, Engine::Vector3Int>::Handler(this, &Companion::OnClickCoords);
    onSelect.Invoke();
}

// wasUsed_ is set before onUsed, so listeners already read the new value. The controller reference
// is kept afterwards, which lets Controller() still work after the selection has ended.
void Companion::Deselect(bool used) {
    if (used) {
        wasUsed_ = true;
        onUsed.Invoke();
    }
    if (regionViewController)
        regionViewController->onClickCoords -=
            Engine::Action<std::shared_ptr<Region>, Engine::Vector3Int>::Handler(this, &Companion::OnClickCoords);
    onDeselect.Invoke();
}

void Companion::OnClickCoords(std::shared_ptr<Region>, Engine::Vector3Int) {}

void Companion::OnAvatarLeaveCell(std::shared_ptr<Region>) {}

// Needs an earlier Select, because Controller() throws without one. The reaction shares ownership
// of the choice, which therefore outlives this call.
void Companion::ShowError(const Engine::String& message) {
    auto choice = std::make_shared<RegionChoice>(message);
    choice->AddOption(ConfirmLabel, [] { return std::shared_ptr<Engine::IPromise<>>(Engine::IPromise<>::Resolved()); },
                      {}, true);
    Controller().reactionTree()->Add(
        [choice]() -> std::shared_ptr<Engine::IPromise<>> {
            // Looked up when the reaction runs, not when it was queued, so nothing here depends on
            // the companion still existing.
            Engine::Ref<RegionViewController> controller = RegionViewController::I();
            if (!controller || !controller->choice)
                throw Engine::NullReferenceException("A companion's error box needs the region prompt.");
            return controller->choice->ResolveChoice(choice);
        },
        kErrorDescription, {});
    // Does not wait for the box to be answered; the ability stays unused and can be tried again.
    Deselect(false);
}

RegionViewController& Companion::Controller() const {
    if (!regionViewController)
        throw Engine::NullReferenceException("The companion " + name() + " was used without a region scene controller.");
    return *regionViewController;
}

void Companion::StampOver(const Engine::String& text, Engine::Vector3Int coords) const {
    RegionViewController& controller = Controller();
    controller.Stamp(text, coords, controller.companionStampColor);
}

std::shared_ptr<RegionCell> Companion::CellAt(const std::shared_ptr<Region>& region, Engine::Vector3Int coords) {
    if (!region) throw Engine::ArgumentNullException("A companion acts on a region.");
    return region->GetCell(coords);
}

Engine::Ref<RegionObject> Companion::ObjectAt(const std::shared_ptr<Region>& region, Engine::Vector3Int coords) {
    std::shared_ptr<RegionCell> cell = CellAt(region, coords);
    // A cell off the board and an empty cell look the same to the caller; use CellAt where the
    // difference matters.
    return cell ? cell->regionObject() : Engine::Ref<RegionObject>();
}

} // namespace DM
