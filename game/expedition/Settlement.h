#pragma once
// Settlement: where the region's materials are spent; the generator's
// reachability source and the beast's fallback goal, which the beast avoids by
// class on its way to pools and lures.
//
// Entering it opens the scene's crafting window at a settlement and returns a
// promise that stays pending until the window closes, so the reaction tree,
// and with it the rest of the avatar's step and the beast's move, waits for
// the player. The settlement also raises the biome ambience's settlement
// parameter while the avatar stands on it.
#include <memory>

#include "game/expedition/RegionObject.h"

namespace DM {
class TrackingRecipesViewController;
}

namespace DM::Expedition {

class Settlement : public RegionObject {
    ENGINE_TYPE(Settlement, RegionObject)
public:
    Settlement() = default;

    PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region) override;
    PromisePtr OnAvatarExit(const std::shared_ptr<Region>& region) override;

    // Opens the crafting window at a settlement and returns the pending
    // promise that its closing resolves. While one is pending, the same
    // promise is returned. A window that fails to open at once rejects it.
    PromisePtr ShowBaseShop();
    // The window's onClosed: stops listening and resolves the kept promise.
    void OnWindowClosed();

    // The promise of the open window; null before the first ShowBaseShop.
    const PromisePtr& pendingPromise() const noexcept { return pending_; }

private:
    static void SetSettlementAmbience(float value);

    PromisePtr pending_;
    Engine::Ref<TrackingRecipesViewController> window_;
};

} // namespace DM::Expedition
