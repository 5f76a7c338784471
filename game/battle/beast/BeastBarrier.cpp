/*
 * Makes a beast tile invulnerable on waking and switches its visibility and collision together, so
 * a hidden barrier does not block anything.
 */
#include "game/battle/beast/BeastBarrier.h"

#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastBarrier, "DM") {}

void BeastBarrier::Awake() {
    BeastPart::Awake();
    entity()->isInvulnerable = true;
}

void BeastBarrier::Hide() {
    tile()->Hide();
    tile()->DisableCollision();
}

void BeastBarrier::Show() {
    tile()->Show();
    tile()->EnableCollision();
}

} // namespace DM
