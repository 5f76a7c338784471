/*
 * Counters an attack on the avatar's entity by damaging the attacking entity in turn.
 * StartListeners puts OnAttacked on the entity's onAttacked event, and StopListeners takes it off
 * with a handler built from the same object and method. OnAttacked is a coroutine, so whoever
 * awaits it waits for both the counter-hit and the pause after it.
 */
#include "game/battle/avatar/RetaliateStatus.h"

#include "engine/async/Waits.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(RetaliateStatus, "DM") {}

using Handler = Entity::AttackEvent::AsyncHandler;

void RetaliateStatus::StartListeners() {
    avatar->entity()->onAttacked->Add(Handler(this, &RetaliateStatus::OnAttacked));
}

void RetaliateStatus::StopListeners() {
    // StatusEffect::OnDestroy calls this, possibly when the avatar or its entity is already gone;
    // then there is no event to unhook from.
    if (!avatar || !avatar->entity()) return;
    avatar->entity()->onAttacked->Remove(Handler(this, &RetaliateStatus::OnAttacked));
}

Engine::Task<> RetaliateStatus::OnAttacked(std::shared_ptr<AttackRecord> attack) {
    // Status fields and self-inflicted hits (the toxin) have nobody to answer.
    if (attack->attacker.As<StatusFieldEffect>()) co_return;
    Engine::Ref<Entity> attacker = attack->attackingEntity();
    if (!attacker) co_return;

    PlayActivateSound();
    Stamp("Retaliate!", attacker->transform()->position());
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast() || !fight->beast()->stats())
        throw Engine::NullReferenceException("RetaliateStatus needs the fight's beast and its strength.");
    // Strength is read at the moment of the answer, so the beast's current amount counts: at 4,
    // the attacker takes a hit of 4.
    const int32_t strength = fight->beast()->stats()->strength()->amount();
    Engine::Ref<IDamageDealer> dealer(avatar->entity());
    Engine::Task<std::shared_ptr<DamageRecord>> hit = attacker->Damage(strength, dealer, nullptr, false, 0);
    co_await hit;
    Engine::WaitForSeconds pause(kPause);
    co_await pause;
}

} // namespace DM
