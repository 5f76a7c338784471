/*
 * Links an ability's dealt-damage reports to the effects that handle them. StartListeners
 * subscribes, each report then passes through Dispatch with the data for the conditions, and
 * StopListeners unsubscribes.
 */
#include "game/battle/ability/DealtDamageEvent.h"

#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"

namespace DM {

ENGINE_DEFINE_TYPE(DealtDamageEvent, "DM") {}

namespace {
using Handler = PlayerAbility::DealtDamageEvent::AsyncHandler;
} // namespace

void DealtDamageEvent::StartListeners() {
    ability()->onDealtDamage->Add(Handler(this, &DealtDamageEvent::OnDealtDamage));
}

void DealtDamageEvent::StopListeners() {
    // Removal relies on a handler built from the same object and method matching the one added.
    ability()->onDealtDamage->Remove(Handler(this, &DealtDamageEvent::OnDealtDamage));
}

Engine::Task<> DealtDamageEvent::OnDealtDamage(Engine::Ref<Projectile> projectile,
                                               std::shared_ptr<ImpactRecord> impact) {
    // The lambda keeps its own copies, because the parameters are gone once this function has
    // returned the task.
    return Dispatch(CheckConditionData(ability(), projectile, impact, {}),
                    [projectile, impact](IDealtDamage& handler) { return handler.OnDealtDamage(projectile, impact); });
}

} // namespace DM
