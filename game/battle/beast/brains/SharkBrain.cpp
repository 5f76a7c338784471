/*
 * Hands a chomp target from one turn hook to the next through shared reference fields. After a
 * setup in a chomp state the pending reference is copied, not moved, so it stays set for later
 * rounds; before the resolve the active one is dropped. Neither hook writes attackState or the
 * pending target.
 */
#include "game/battle/beast/brains/SharkBrain.h"

#include "engine/core/ListField.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/beast/TriggerArea.h"

namespace DM {

ENGINE_DEFINE_TYPE(SharkBrain, "DM") {
    type.Field("possibleChompTriggerTiles", &SharkBrain::possibleChompTriggerTiles);
    type.Field("finTriggerTile", &SharkBrain::finTriggerTile);
    type.Field("tailTriggerTile", &SharkBrain::tailTriggerTile);
    type.Field("topTri", &SharkBrain::topTri);
    type.Field("sideTri", &SharkBrain::sideTri);
    type.Field("bottomTri", &SharkBrain::bottomTri);
    type.Field("finCore", &SharkBrain::finCore);
    type.Field("jawCore", &SharkBrain::jawCore);
    type.Field("tailCore", &SharkBrain::tailCore);
    type.Field("activeChompTarget", &SharkBrain::activeChompTarget);
    type.Field("pendingChompTarget", &SharkBrain::pendingChompTarget);
    type.Field("attackState", &SharkBrain::attackState);
}

void SharkBrain::OnPostSetup() {
    // Idle and Recovering leave the active target as it was; in a chomp state an empty pending
    // target empties the active one too.
    if (attackState == AttackState::ChompTop || attackState == AttackState::ChompSide ||
        attackState == AttackState::ChompBottom)
        activeChompTarget = pendingChompTarget;
}

void SharkBrain::OnPreResolve() {
    if (activeChompTarget) activeChompTarget = {};
}

} // namespace DM
