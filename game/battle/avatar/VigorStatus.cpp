/*
 * Adds a 1-point hit to the targets struck by the avatar's abilities. The avatar's ability start
 * event hooks OnDealtDamage onto that ability, and the end event takes it off again.
 */
#include "game/battle/avatar/VigorStatus.h"

#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(VigorStatus, "DM") {}

using AbilityHandler = Avatar::AbilityEvent::AsyncHandler;
using DealtHandler = PlayerAbility::DealtDamageEvent::AsyncHandler;

void VigorStatus::StartListeners() {
    avatar->onAbilityStart->Add(AbilityHandler(this, &VigorStatus::OnAvatarAbilityStart));
    avatar->onAbilityEnd->Add(AbilityHandler(this, &VigorStatus::OnAvatarAbilityEnd));
}

void VigorStatus::StopListeners() {
    if (!avatar) return;
    avatar->onAbilityStart->Remove(AbilityHandler(this, &VigorStatus::OnAvatarAbilityStart));
    avatar->onAbilityEnd->Remove(AbilityHandler(this, &VigorStatus::OnAvatarAbilityEnd));
}

Engine::Task<> VigorStatus::OnAvatarAbilityStart(Engine::Ref<PlayerAbility> ability) {
    if (ability) ability->onDealtDamage->Add(DealtHandler(this, &VigorStatus::OnDealtDamage));
    return Engine::CompletedTask();
}

Engine::Task<> VigorStatus::OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability) {
    if (ability) ability->onDealtDamage->Remove(DealtHandler(this, &VigorStatus::OnDealtDamage));
    return Engine::CompletedTask();
}

Engine::Task<> VigorStatus::OnDealtDamage(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    if (!impact) co_return;
    Engine::Ref<IDamageDealer> dealer;
    // With no projectile, or one without an entity, the extra hit still lands but has an empty
    // dealer.
    if (projectile && projectile->entity) dealer = Engine::Ref<IDamageDealer>(projectile->entity);
    // A copy: a hit's handlers may change the record's list.
    Engine::List<Engine::Ref<Entity>> targets = impact->hitEntities;
    for (const Engine::Ref<Entity>& target : targets) {
        // Health 2 takes the hit, while health 1 is passed over, as is an empty entry. Health is
        // read per target after the earlier hits were awaited, so their effects count.
        if (!target || target->health()->amount() < 2) continue;
        PlayActivateSound();
        Engine::Task<std::shared_ptr<DamageRecord>> hit = target->Damage(1, dealer, impact, false, 0);
        // One hit finishes before the next target is examined, so the hits land in list order.
        co_await hit;
    }
}

} // namespace DM
