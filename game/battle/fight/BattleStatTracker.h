#pragma once
// BattleStatTracker: counts a fight's rounds played, beast cores destroyed,
// conditions the beast gained and pickups collected, for the results screen.
// The table is registered when the fight starts; the core count closes once
// the beast is dead, so cores broken by its death sequence do not count.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/HashSet.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/ScoringStatData.h"
#include "game/state/StatTracker.h"

namespace DM {

class BeastCondition;
class BeastCore;
class Pickup;

enum class BattleStatId : int32_t {
    TurnsPlayed = 0,
    CoresDestroyed = 1,
    ConditionsTriggered = 2,
    PickupsCollected = 3,
};

class BattleStatTracker : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleStatTracker, MonoBehaviour)
public:
    struct SameObject {
        bool operator()(const Engine::Ref<BeastCore>& a, const Engine::Ref<BeastCore>& b) const noexcept {
            return a.identity() == b.identity();
        }
    };
    using CoreSet = Engine::HashSet<Engine::Ref<BeastCore>, std::hash<Engine::Ref<BeastCore>>, SameObject>;

    BattleStatTracker();

    std::shared_ptr<StatTracker<BattleStatId>> tracker;
    // Designer-set: the scoring data of each statistic.
    Engine::Ref<ScoringStatData> turnsPlayed;
    Engine::Ref<ScoringStatData> coresDestroyed;
    Engine::Ref<ScoringStatData> conditionsTriggered;
    Engine::Ref<ScoringStatData> pickupsCollected;
    std::shared_ptr<CoreSet> countedCores;
    bool countCores = true;

    // Every registered record, in registration order.
    auto allStats() const { return tracker->allStats(); }

    void OnFightStart();
    Engine::Task<> OnRoundEnd();
    Engine::Task<> OnBeastConditionTriggered(Engine::Ref<BeastCondition> condition);
    void OnPickupCollected(Engine::Ref<Pickup> pickup);
    Engine::Task<> OnBeastCoreDie(Engine::Ref<BeastCore> core);

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
