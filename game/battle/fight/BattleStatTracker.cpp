/*
 * Counts four kinds of fight events into a shared StatTracker. Start only subscribes to the
 * fight's start and secures the scoring records; OnFightStart then registers the four statistics
 * and subscribes the counting handlers to the fight, the beast and the avatar's pickup collector.
 * Three of the handlers simply add one, while the core handler uses countedCores and countCores to
 * decide whether a death counts. OnDestroy undoes the subscriptions.
 */
#include "game/battle/fight/BattleStatTracker.h"

#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"

namespace DM {

using Engine::Ref;
using Engine::Task;

ENGINE_DEFINE_TYPE(BattleStatTracker, "DM") {
    type.Field("turnsPlayed", &BattleStatTracker::turnsPlayed);
    type.Field("coresDestroyed", &BattleStatTracker::coresDestroyed);
    type.Field("conditionsTriggered", &BattleStatTracker::conditionsTriggered);
    type.Field("pickupsCollected", &BattleStatTracker::pickupsCollected);
}

namespace {
using PlainEvent = AsyncCallback<>;
using CoreEvent = AsyncCallback<Ref<BeastCore>>;
using ConditionEvent = AsyncCallback<Ref<BeastCondition>>;
} // namespace

// Both tables exist from construction, so allStats and the handlers never meet a null pointer,
// even before Start.
BattleStatTracker::BattleStatTracker()
    : tracker(std::make_shared<StatTracker<BattleStatId>>()), countedCores(std::make_shared<CoreSet>()) {}

// Has to run before the fight starts: a start event raised earlier would be missed, and nothing
// would be registered or counted.
void BattleStatTracker::Start() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("BattleStatTracker needs the scene's fight manager.");
    fight->onFightStart->Add(PlainEvent::SyncHandler(this, &BattleStatTracker::OnFightStart));
    // The records are read on the results screen after this scene (and its
    // hold on the assets) is gone: the global group keeps them.
    for (const Ref<ScoringStatData>& stat : {turnsPlayed, coresDestroyed, conditionsTriggered, pickupsCollected})
        if (stat && !Engine::String::IsNullOrEmpty(stat->address()))
            Engine::Discard(AssetManager::I()->Load<ScoringStatData>(stat->address(), AssetGroup::Global,
                                                                     "Battle statistics"));
}

void BattleStatTracker::OnFightStart() {
    // Registration comes before the subscriptions below, so no handler can modify a statistic that
    // is not in the table yet. The order of these calls is also the order allStats reports.
    tracker->RegisterStat(BattleStatId::TurnsPlayed, turnsPlayed);
    tracker->RegisterStat(BattleStatId::CoresDestroyed, coresDestroyed);
    tracker->RegisterStat(BattleStatId::ConditionsTriggered, conditionsTriggered);
    tracker->RegisterStat(BattleStatId::PickupsCollected, pickupsCollected);

    Ref<FightManager> fight = FightManager::I();
    fight->onRoundEnd->Add(PlainEvent::AsyncHandler(this, &BattleStatTracker::OnRoundEnd));
    // Beast and avatar are fetched here and not in Start, because they belong to the fight that is
    // now beginning.
    const Ref<Battle::Beast>& beast = fight->beast();
    beast->onCoreDie->Add(CoreEvent::AsyncHandler(this, &BattleStatTracker::OnBeastCoreDie));
    beast->onGainCondition->Add(ConditionEvent::AsyncHandler(this, &BattleStatTracker::OnBeastConditionTriggered));
    fight->avatar()->pickupCollector()->onPickupCollected +=
        Engine::Action<Ref<Pickup>>::Handler(this, &BattleStatTracker::OnPickupCollected);
}

Task<> BattleStatTracker::OnRoundEnd() {
    tracker->ModifyStat(BattleStatId::TurnsPlayed, 1);
    return Engine::CompletedTask();
}

Task<> BattleStatTracker::OnBeastConditionTriggered(Ref<BeastCondition> /*condition*/) {
    tracker->ModifyStat(BattleStatId::ConditionsTriggered, 1);
    return Engine::CompletedTask();
}

void BattleStatTracker::OnPickupCollected(Ref<Pickup> /*pickup*/) {
    tracker->ModifyStat(BattleStatId::PickupsCollected, 1);
}

// The set rejects a core reported twice, and the flag closes the count. Say the first core dies
// while the beast lives: count 1. The second kills the beast: the flag closes, yet this call goes
// on to count 2. A third, broken by the death, enters the set but finds the flag closed, so the
// count stays 2.
Task<> BattleStatTracker::OnBeastCoreDie(Ref<BeastCore> core) {
    // The core that kills the beast still counts; those its death breaks do not.
    if (countedCores->Add(core) && countCores) {
        Ref<Battle::Beast> beast = core->beast();
        // A core that has lost its beast is treated as if the beast were dead. The flag is not
        // reset anywhere here, so the tracker serves a single fight.
        if (!beast || !beast->isAlive()) countCores = false;
        tracker->ModifyStat(BattleStatId::CoresDestroyed, 1);
    }
    return Engine::CompletedTask();
}

void BattleStatTracker::OnDestroy() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) return;
    fight->onFightStart->Remove(PlainEvent::SyncHandler(this, &BattleStatTracker::OnFightStart));
    fight->onRoundEnd->Remove(PlainEvent::AsyncHandler(this, &BattleStatTracker::OnRoundEnd));
    // The scene can be torn down without a beast or avatar, for instance before a fight has
    // started, so each is checked before its handlers are removed.
    if (const Ref<Battle::Beast>& beast = fight->beast()) {
        beast->onCoreDie->Remove(CoreEvent::AsyncHandler(this, &BattleStatTracker::OnBeastCoreDie));
        beast->onGainCondition->Remove(
            ConditionEvent::AsyncHandler(this, &BattleStatTracker::OnBeastConditionTriggered));
    }
    if (const Ref<Avatar>& avatar = fight->avatar()) {
        if (Ref<PickupCollector> collector = avatar->pickupCollector())
            collector->onPickupCollected -= Engine::Action<Ref<Pickup>>::Handler(this, &BattleStatTracker::OnPickupCollected);
    }
}

} // namespace DM
