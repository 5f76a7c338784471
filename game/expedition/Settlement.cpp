/*
 * Turns a visit to a settlement into a promise tied to the crafting window. OnAvatarEnter raises
 * the ambience and hands back the promise from ShowBaseShop; OnWindowClosed settles it, and
 * OnAvatarExit lowers the ambience again. pending_ and window_ link the opening to the later close
 * event, with one subscription per pending promise.
 */
#include "game/expedition/Settlement.h"

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "game/core/SoundController.h"
#include "game/data/BiomeData.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/TrackingRecipesViewController.h"

namespace DM::Expedition {

ENGINE_DEFINE_TYPE(Settlement, "DM.Expedition") {}

// Sets the parameter on the ambience track of the expedition's biome: 1 on entering, 0 on leaving.
// A missing controller, expedition or biome throws before any sound call.
void Settlement::SetSettlementAmbience(float value) {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller || !controller->expeditionData())
        throw Engine::NullReferenceException("A settlement needs the region scene's expedition for its ambience.");
    Engine::Ref<BiomeData> biome = controller->expeditionData()->biome();
    if (!biome) throw Engine::NullReferenceException("A settlement needs the expedition's biome for its ambience.");
    SoundController::I().SetAmbienceParameter(biome->ambienceTrack, AmbienceParameter::Settlement, value);
}

RegionObject::PromisePtr Settlement::OnAvatarEnter(const std::shared_ptr<Region>& region) {
    RegionObject::OnAvatarEnter(region);
    SetSettlementAmbience(1.0f);
    return ShowBaseShop();
}

RegionObject::PromisePtr Settlement::OnAvatarExit(const std::shared_ptr<Region>& region) {
    SetSettlementAmbience(0.0f);
    return RegionObject::OnAvatarExit(region);
}

RegionObject::PromisePtr Settlement::ShowBaseShop() {
    Engine::Ref<RegionViewController> controller = RegionViewController::I();
    if (!controller) throw Engine::NullReferenceException("A settlement needs the region scene controller.");
    Engine::Ref<TrackingRecipesViewController> window = controller->recipesViewController;
    if (!window) throw Engine::NullReferenceException("The region scene controller has no crafting window.");

    // Show is called even while a promise is pending; only the promise and the subscription are
    // reused.
    Engine::Task<> opening = window->Show(true);
    if (pending_ && pending_->CurState() == Engine::PromiseState::Pending) {
        // Still waiting for the window: one promise, one subscription.
        Engine::FireAndForget(opening);
        return pending_;
    }
    window_ = window;
    window_->onClosed += {this, &Settlement::OnWindowClosed};
    pending_ = std::make_shared<Engine::IPromise<>>();
    if (opening.IsFaulted()) {
        // The window never opened, so nobody could close it: fail the step instead of waiting forever.
        window_->onClosed -= {this, &Settlement::OnWindowClosed};
        // The local copy makes sure this promise is the one returned, even if a rejection handler
        // calls ShowBaseShop and replaces pending_.
        PromisePtr failed = pending_;
        failed->Reject(opening.Exception());
        return failed;
    }
    Engine::FireAndForget(opening);
    return pending_;
}

// Unsubscribing comes before Resolve, so a continuation that opens the shop again keeps its new
// subscription. The state check leaves an already settled promise alone.
void Settlement::OnWindowClosed() {
    if (TrackingRecipesViewController* window = window_.unchecked())
        window->onClosed -= {this, &Settlement::OnWindowClosed};
    if (pending_ && pending_->CurState() == Engine::PromiseState::Pending) pending_->Resolve();
}

} // namespace DM::Expedition
