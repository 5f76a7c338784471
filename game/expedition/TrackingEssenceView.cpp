/*
 * Switches the overlay and the empty state at once but lets the sprite arrive later through a load
 * callback, with essence_ as the shared state that tells a late callback whether its result is
 * still wanted.
 */
#include "game/expedition/TrackingEssenceView.h"

#include <utility>

#include "engine/core/Exceptions.h"
#include "engine/render/Sprite.h"
#include "game/core/AssetManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingEssenceView, "DM") {
    type.Field("icon", &TrackingEssenceView::icon);
    type.Field("upgradedOverlay", &TrackingEssenceView::upgradedOverlay);
}

void TrackingEssenceView::SetEssence(Engine::Ref<EssenceData> essence) {
    if (!icon) throw Engine::NullReferenceException("The essence view '" + name() + "' has no icon.");
    essence_ = std::move(essence);
    if (!essence_) {
        icon->enabled(false);
        if (Engine::Behaviour* overlay = upgradedOverlay.get()) overlay->enabled(false);
        return;
    }
    if (Engine::Behaviour* overlay = upgradedOverlay.get()) overlay->enabled(essence_->isUpgraded);
    Engine::Ref<TrackingEssenceView> self(this);
    Engine::Ref<EssenceData> requested = essence_;
    AssetManager::I()->Load<Engine::Sprite>(
        essence_->icon,
        LoadCallback<Engine::Sprite>([self, requested](Engine::Ref<Engine::Sprite> loaded) {
            // The view may be destroyed, emptied or given another essence before the load ends.
            // requested holds the essence of this call, so only a load that still matches may set
            // the sprite.
            if (!self || self->essence_ != requested) return;
            self->icon->sprite(loaded);
            self->icon->enabled(true);
        }),
        AssetGroup::RegionMap, "essence icon");
}

} // namespace DM
