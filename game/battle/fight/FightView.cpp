/*
 * Registers the playfield rectangle that the fight's camera fitting reads.
 */
#include "game/battle/fight/FightView.h"

namespace DM {

ENGINE_DEFINE_TYPE(FightView, "DM") { type.Field("playfield", &FightView::playfield); }

} // namespace DM
