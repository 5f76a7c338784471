/*
 * Shows a consumable's icon and uses, or hides both when given none. SetConsumable stores the new
 * consumable before it starts the icon load, because the load's callback checks the stored value
 * before it touches the icon.
 */
#include "game/expedition/TrackingConsumableView.h"

#include <utility>

#include "engine/async/Task.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/core/AssetManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(TrackingConsumableView, "DM") {
    type.Field("icon", &TrackingConsumableView::icon);
    type.Field("countView", &TrackingConsumableView::countView);
}

void TrackingConsumableView::SetConsumable(Engine::Ref<ConsumableData> consumable) {
    if (!icon) throw Engine::NullReferenceException("The consumable view '" + name() + "' has no icon.");
    if (!countView) throw Engine::NullReferenceException("The consumable view '" + name() + "' has no counter view.");
    if (!count) {
        count = std::make_shared<Resource>(0, -1, false);
        countView->SetResource(count);
    }
    consumable_ = std::move(consumable);
    if (!consumable_) {
        icon->enabled(false);
        countView->gameObject()->SetActive(false);
        return;
    }
    Engine::Ref<TrackingConsumableView> self(this);
    // The callback compares against this copy: if A is requested and then B, A's late sprite finds
    // B stored and is dropped. After a call with none, a late sprite likewise cannot switch the
    // icon back on.
    Engine::Ref<ConsumableData> requested = consumable_;
    AssetManager::I()->Load<Engine::Sprite>(
        consumable_->icon,
        LoadCallback<Engine::Sprite>([self, requested](Engine::Ref<Engine::Sprite> loaded) {
            if (!self || self->consumable_ != requested) return;
            self->icon->sprite(loaded);
            self->icon->enabled(true);
        }),
        AssetGroup::RegionMap, "consumable icon");
    // Shown first: a counter view follows its resource only while enabled.
    countView->gameObject()->SetActive(true);
    // The amount changes asynchronously and is not awaited, so SetConsumable does not wait for it
    // to complete.
    Engine::FireAndForget(count->SetAmount(consumable_->uses));
}

} // namespace DM
