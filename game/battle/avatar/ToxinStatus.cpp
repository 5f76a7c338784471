/*
 * Turns the status value into a hit on the avatar's own entity at turn start, then hands over to
 * the base class step.
 */
#include "game/battle/avatar/ToxinStatus.h"

#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(ToxinStatus, "DM") { type.Field("ignoreBlock", &ToxinStatus::ignoreBlock); }

Engine::Task<> ToxinStatus::OnPlayerTurnStart() {
    Engine::Ref<Entity> entity = avatar->entity();
    const int32_t amount = value()->amount();
    Engine::Task<std::shared_ptr<DamageRecord>> hit = entity->Damage(amount, {}, nullptr, ignoreBlock, 0);
    // Awaited first, so the base step starts only when the hit has finished.
    co_await hit;
    Engine::Task<> ticked = StatusEffect::OnPlayerTurnStart();
    co_await ticked;
}

} // namespace DM
