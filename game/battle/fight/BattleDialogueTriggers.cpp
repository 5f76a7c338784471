/*
 * Subscribes to fight events and forwards them as triggers to the global dialogue manager.
 * Subscription has two stages: Start listens for the fight's start, and that event then hooks the
 * beast's and the avatar's events, which are reached through the fight. The handlers return
 * completed tasks, so the events don't wait for any dialogue. OnDestroy undoes both stages.
 */
#include "game/battle/fight/BattleDialogueTriggers.h"

#include "game/battle/ability/AttackRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/dialogue/DialogueManager.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(BattleDialogueTriggers, "DM") {}

namespace {
using PlainEvent = AsyncCallback<>;
using CoreEvent = AsyncCallback<Ref<BeastCore>>;
using ConditionEvent = AsyncCallback<Ref<BeastCondition>>;

// The dialogue manager is fetched anew for each trigger, so nothing here holds on to it between
// events. A missing one throws into the event that called.
void Fire(DialogueScriptTrigger trigger) {
    Ref<GlobalGameData> global = GlobalGameData::I();
    const std::shared_ptr<DialogueManager>& dialogue = global->dialogueManager();
    if (!dialogue) throw Engine::NullReferenceException("The game state has no dialogue manager.");
    dialogue->Trigger(trigger);
}
} // namespace

void BattleDialogueTriggers::Start() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("BattleDialogueTriggers needs the scene's fight manager.");
    fight->onFightStart->Add(PlainEvent::AsyncHandler(this, &BattleDialogueTriggers::OnFightStart));
}

Task<> BattleDialogueTriggers::OnFightStart() {
    Ref<FightManager> fight = FightManager::I();
    // Beast and avatar are used without null checks, so both must exist by the time onFightStart
    // fires.
    const Ref<Battle::Beast>& beast = fight->beast();
    beast->onCoreDie->Add(CoreEvent::AsyncHandler(this, &BattleDialogueTriggers::OnCoreDie));
    beast->onGainCondition->Add(ConditionEvent::AsyncHandler(this, &BattleDialogueTriggers::OnGainCondition));
    fight->avatar()->entity()->onAttacked->Add(
        Entity::AttackEvent::AsyncHandler(this, &BattleDialogueTriggers::OnAttacked));
    return Engine::CompletedTask();
}

Task<> BattleDialogueTriggers::OnCoreDie(Ref<BeastCore> /*core*/) {
    Fire(DialogueScriptTrigger::BattleCoreDestroyed);
    return Engine::CompletedTask();
}

Task<> BattleDialogueTriggers::OnGainCondition(Ref<BeastCondition> /*condition*/) {
    Fire(DialogueScriptTrigger::BattleConditionGained);
    return Engine::CompletedTask();
}

Task<> BattleDialogueTriggers::OnAttacked(std::shared_ptr<AttackRecord> record) {
    // An attack without a record, or with no attacking entity, leaves this empty and triggers
    // nothing, as does an attacker that isn't a beast component.
    Ref<Entity> attacker = record ? record->attackingEntity() : Ref<Entity>();
    if (attacker && attacker->isBeastComponent()) Fire(DialogueScriptTrigger::BattleAvatarAttacked);
    return Engine::CompletedTask();
}

void BattleDialogueTriggers::OnDestroy() {
    Ref<FightManager> fight = FightManager::I();
    // During teardown the fight manager may already be gone, and its events with it, so this
    // returns quietly where Start would throw.
    if (!fight) return;
    // Each Remove builds a handler from the same object and method as its Add, so a handler
    // changed in one place must be changed in the other.
    fight->onFightStart->Remove(PlainEvent::AsyncHandler(this, &BattleDialogueTriggers::OnFightStart));
    // OnDestroy can run before the fight has a beast or an avatar, so each is checked separately
    // and a missing one doesn't stop the other's cleanup.
    if (const Ref<Battle::Beast>& beast = fight->beast()) {
        beast->onCoreDie->Remove(CoreEvent::AsyncHandler(this, &BattleDialogueTriggers::OnCoreDie));
        beast->onGainCondition->Remove(ConditionEvent::AsyncHandler(this, &BattleDialogueTriggers::OnGainCondition));
    }
    if (const Ref<Avatar>& avatar = fight->avatar()) {
        if (Ref<Entity> entity = avatar->entity())
            entity->onAttacked->Remove(Entity::AttackEvent::AsyncHandler(this, &BattleDialogueTriggers::OnAttacked));
    }
}

} // namespace DM
