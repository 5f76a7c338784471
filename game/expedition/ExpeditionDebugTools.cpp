/*
 * Builds four debug tools that act on the current region scene, found through
 * RegionViewController::I(). RevealMap acts at once; the others open a popup and finish in its
 * callback. SwitchCompanion takes the longest path: choose a slot, load the companion assets,
 * choose a replacement, create it, then update both the controller's list and the bar.
 */
#include "game/expedition/ExpeditionDebugTools.h"

#include <utility>

#include "engine/assets/Addressables.h"
#include "engine/core/Exceptions.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/core/Resource.h"
#include "game/data/CompanionData.h"
#include "game/expedition/Companion.h"
#include "game/expedition/CompanionView.h"
#include "game/expedition/CompanionViewController.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionViewController.h"
#include "game/state/RegionStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(ExpeditionDebugTools, "DM") {}

std::vector<std::shared_ptr<DebugTool>> ExpeditionDebugTools::MakeTools(
    const Engine::Ref<DebugToolViewController>& menu) {
    return {std::make_shared<SetMaterials>(menu), std::make_shared<RevealMap>(menu),
            std::make_shared<SwitchCompanion>(menu), std::make_shared<ReactivateCompanion>(menu)};
}

// The entered value becomes the new amount; it is not added to the old one.
void ExpeditionDebugTools::SetMaterials::Execute() {
    controller->ShowValuePopup()->Done([](const int32_t& value) {
        Engine::FireAndForget(RegionViewController::I()->region()->stats()->materials()->SetAmount(value));
    });
}

void ExpeditionDebugTools::RevealMap::Execute() {
    for (const std::shared_ptr<RegionCell>& cell : RegionViewController::I()->region()->allCells()) cell->SetVisible(true);
}

void ExpeditionDebugTools::SwitchCompanion::Execute() {
    std::vector<Engine::String> names;
    // The chosen position is used as the slot number, so an empty slot must still add a name. With
    // a companion, an empty slot and another companion, the third choice is slot 2; skipping the
    // empty one would make it slot 1.
    for (const Engine::Ref<Companion>& companion : RegionViewController::I()->chosenCompanions())
        names.push_back(companion ? companion->displayName() : Engine::String("(none)"));
    // A weak pointer, so an open popup does not keep the tool alive; if the tool is gone, the
    // choice does nothing.
    std::weak_ptr<SwitchCompanion> self = SharedFrom(this);
    controller->ShowChoicePopup(names)->Done([self](const int32_t& slot) {
        if (auto tool = self.lock()) Engine::FireAndForget(tool->OnCompanionChosen(slot));
    });
}

Engine::Task<> ExpeditionDebugTools::SwitchCompanion::OnCompanionChosen(int32_t slot) {
    // Held in the coroutine's frame, so the tool outlives the wait for the assets even if its
    // other owners let go.
    auto keepAlive = SharedFrom(this);
    auto handle = Engine::Addressables::LoadAssetsAsync<CompanionData>(CompanionLabel);
    std::vector<Engine::Ref<CompanionData>> all = co_await handle;
    std::vector<Engine::String> names;
    for (const Engine::Ref<CompanionData>& data : all) names.push_back(data->displayName);
    std::weak_ptr<SwitchCompanion> self = keepAlive;
    // The callback carries its own copy of the list the names were built from, so the chosen index
    // matches the same asset. The slot from the first popup travels with it.
    controller->ShowChoicePopup(names)->Done([self, all, slot](const int32_t& index) {
        if (auto tool = self.lock()) Engine::FireAndForget(tool->ReplaceCompanion(slot, all.at(static_cast<size_t>(index))));
    });
}

Engine::Task<> ExpeditionDebugTools::SwitchCompanion::ReplaceCompanion(int32_t slot, Engine::Ref<CompanionData> data) {
    auto keepAlive = SharedFrom(this);
    const Engine::String label = "Debug companion " + data->name() + " (region map)";
    const Engine::AssetReferenceGameObject prefab = data->trackingPrefab;
    Engine::Task<Engine::Ref<Companion>> made = AssetManager::I()->Instantiate<Companion>(prefab, AssetGroup::HomeBase, label);
    Engine::Ref<Companion> companion = co_await made;
    // Checked before the companion list is touched, so a prefab without a companion leaves the
    // slot as it was.
    if (!companion)
        throw Engine::NullReferenceException("The region-map prefab of the companion " + data->name() +
                                             " carries no companion.");
    // Looked up after the wait, so the replacement goes to the controller that is current once the
    // companion exists.
    Engine::Ref<RegionViewController> region = RegionViewController::I();
    RegionViewController::CompanionList companions = region->chosenCompanions();
    companions[slot] = companion;
    region->chosenCompanions(companions);
    // The bar keeps its own list, so it must be given the new one; setting chosenCompanions here
    // is followed by this call for that reason.
    region->companionViewController->SetCompanions(companions);
}

void ExpeditionDebugTools::ReactivateCompanion::Execute() {
    Engine::Ref<CompanionViewController> bar = RegionViewController::I()->companionViewController;
    std::vector<Engine::String> names;
    for (const Engine::Ref<Companion>& companion : bar->companions())
        names.push_back(companion ? companion->displayName() : Engine::String("(none)"));
    controller->ShowChoicePopup(names)->Done([bar](const int32_t& index) {
        const RegionViewController::CompanionList& companions = bar->companions();
        companions[index]->Reactivate();
        // Draws the buttons again, since a button reads wasUsed only when it is filled. Going to
        // the view directly, rather than through SetCompanions, keeps the selections gathered for
        // the next step.
        bar->view->ShowCompanions(companions);
    });
}

} // namespace DM
