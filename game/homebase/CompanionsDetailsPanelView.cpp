/*
 * Rebuilds the companion lines from the avatar's selection at each refresh, spawning one pooled
 * line per companion.
 */
#include "game/homebase/CompanionsDetailsPanelView.h"

#include "engine/core/Exceptions.h"
#include "game/homebase/CompanionDetailsView.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(CompanionsDetailsPanelView, "DM") {
    type.Field("companionViewPool", &CompanionsDetailsPanelView::companionViewPool);
}

void CompanionsDetailsPanelView::Refresh(bool locked) {
    DetailsPanelView::Refresh(locked);
    // Despawned before the locked test, so a panel that becomes locked keeps no old lines.
    companionViewPool->DespawnAll();
    if (locked) return;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    // A copy, so a change to the avatar's selection while lines are spawned cannot invalidate the
    // loop.
    const std::vector<Ref<CompanionData>> companions(avatar->selectedCompanions.items());
    for (const Ref<CompanionData>& companion : companions) {
        Ref<CompanionDetailsView> line = companionViewPool->Spawn<CompanionDetailsView>();
        if (!line) throw NullReferenceException("The companions panel's pool gave no companion line.");
        line->Refresh(companion);
    }
}

} // namespace DM
