#include "game/battle/avatar/IncreaseStrengthStatus.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/core/ResourceChangeRecord.h"

namespace DM {

ENGINE_DEFINE_TYPE(IncreaseStrengthStatus, "DM") {}

using Handler = Resource::ChangeEvent::SyncHandler;

void IncreaseStrengthStatus::StartListeners() {
    value()->onChange->Add(Handler(this, &IncreaseStrengthStatus::OnValueChanged));
    modifier = std::make_shared<PlayerStatModifier>(value()->amount());
    avatar->damage()->AddModifier(modifier);
    PlayActivateSound();
}

void IncreaseStrengthStatus::StopListeners() {
    // A status never initialised has no value to leave.
    if (value()) value()->onChange->Remove(Handler(this, &IncreaseStrengthStatus::OnValueChanged));
    if (!avatar || !modifier) return;
    avatar->damage()->RemoveModifier(modifier);
}

void IncreaseStrengthStatus::OnValueChanged(std::shared_ptr<ResourceChangeRecord> record) {
    if (record->changeAmount > 0) PlayActivateSound();
    // Changed in place: the stat reads it at its next calculation.
    modifier->addend = record->resultAmount;
}

} // namespace DM
