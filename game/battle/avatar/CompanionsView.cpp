/*
 * Fills the companion row in one pass: it hides the tooltip, switches the header by the companion
 * count, then spawns one pooled icon per companion and starts its Init. With no companions the
 * header goes inactive and nothing is spawned.
 */
#include "game/battle/avatar/CompanionsView.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/CompanionView.h"

namespace DM {

ENGINE_DEFINE_TYPE(CompanionsView, "DM") {
    type.Field("header", &CompanionsView::header);
    type.Field("companionPool", &CompanionsView::companionPool);
    type.Field("tooltipView", &CompanionsView::tooltipView);
}

void CompanionsView::Init(Engine::Ref<Avatar> avatar) {
    if (!avatar) throw Engine::ArgumentNullException("CompanionsView.Init needs the avatar.");
    if (tooltipView) tooltipView->Hide();
    header->SetActive(avatar->companions.Count() > 0);
    for (const Engine::Ref<BattleCompanion>& companion : avatar->companions) {
        Engine::Ref<Battle::CompanionView> view = companionPool->Spawn<Battle::CompanionView>();
        // Not awaited, so the icons load side by side and this method can return before their
        // sprites have arrived.
        Engine::FireAndForget(view->Init(companion));
    }
}

} // namespace DM
