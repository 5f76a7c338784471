/*
 * Lowers the avatar's damage through a calculation hook on its damage stat, added at start and
 * removed at stop, with the stat itself left unwritten here.
 */
#include "game/battle/avatar/SappedStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"

namespace DM {

ENGINE_DEFINE_TYPE(SappedStatus, "DM") { type.Field("damageReduction", &SappedStatus::damageReduction); }

using Handler = PlayerStat::CalculateHandler;

void SappedStatus::StartListeners() { avatar->damage()->onCalculate.Add(Handler(this, &SappedStatus::OnCalculateDamage)); }

void SappedStatus::StopListeners() {
    if (!avatar) return;
    avatar->damage()->onCalculate.Remove(Handler(this, &SappedStatus::OnCalculateDamage));
}

int32_t SappedStatus::OnCalculateDamage(int32_t value) {
    const int32_t reduced = value - damageReduction;
    // With a reduction of 2, a value of 5 becomes 3, but 2 stays 2.
    return reduced > 0 ? reduced : value;
}

} // namespace DM
