/*
 * Rebuilds the list of spark entries from a pool and relays their clicks. Both a toggle change and
 * a click end in Refresh, which lets go of the old entries and spawns new ones from the avatar's
 * store; sparkViews_ holds the entries whose clicks are currently subscribed.
 */
#include "game/homebase/InventoryView.h"

#include <memory>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(InventoryView, "DM") {
    type.Field("sparkPool", &InventoryView::sparkPool);
    type.Field("viewMotesToggle", &InventoryView::viewMotesToggle);
}

void InventoryView::Awake() {
    if (!viewMotesToggle) return;
    // Start in step with the toggle as the scene set it.
    showMotes = viewMotesToggle->isOn();
    viewMotesToggle->onValueChanged.AddListener({this, &InventoryView::OnViewMotesChanged});
}

void InventoryView::OnViewMotesChanged(bool value) {
    showMotes = value;
    Refresh();
}

void InventoryView::OnSparkClicked(Ref<SparkData> spark) {
    if (onSparkClicked) onSparkClicked.Invoke(spark);
    Refresh();
}

void InventoryView::Refresh() {
    // Detach before despawning: a pooled entry can be spawned again, and a handler left on it
    // would then run twice for one click.
    for (const Ref<SparkInventoryView>& view : sparkViews_)
        if (view) view->onClicked -= {this, &InventoryView::OnSparkClicked};
    sparkPool->DespawnAll();
    // Emptied before the avatar check, so a throw there leaves no stale entries behind.
    sparkViews_.clear();

    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The spark list needs the avatar's data.");
    for (const auto& entry : avatar->sparkData->GetAll()) {
        Ref<SparkInventoryView> view = sparkPool->Spawn<SparkInventoryView>();
        if (!view) throw NullReferenceException("The spark list's pool gave no spark entry.");
        view->onClicked += {this, &InventoryView::OnSparkClicked};
        view->Refresh(entry.Key, *entry.Value, showMotes);
        sparkViews_.push_back(view);
    }
}

} // namespace DM
