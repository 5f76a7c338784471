#pragma once
// FightManager: the battle scene's owner of a fight from start to end. It
// spawns and wires the beast, the avatar and the avatar's gear (StartFight),
// runs the round loop until an end condition is set (RunFightLoop), keeps the
// rampage counter `flee`, the status fields on the field and the motes
// collected, and hands the result to the results scene (OnFightEnded).
//
// The fight ends only through `endCondition`, which handlers write at any
// time; the loop reads it at three checkpoints: the loop head, after the
// player's turn and after the rampage.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/IntroMode.h"
#include "game/core/AsyncCallback.h"
#include "game/core/KeSingleton.h"
#include "game/data/Mote.h"

namespace DM {

class Avatar;
class BattleCompanion;
class BattleEffects;
class BattleSetupData;
class BattleStatTracker;
class BeastCore;
class BiomeData;
class MoteDataLookup;
class Resource;
class ResourceChangeRecord;
class SceneData;
class StatusField;
namespace Battle {
class Beast;
class BeastDeathRecord;
}  // namespace Battle

class FightManager : public KeSingleton<FightManager> {
    ENGINE_TYPE(FightManager, MonoBehaviour)
public:
    using MoteCounts = Engine::Dictionary<Mote, int32_t>;
    using MotePrefabs = Engine::Dictionary<Mote, Engine::Ref<Engine::GameObject>>;

    // How long the fight's end holds before the results scene.
    static constexpr float kEndPause = 0.5f;
    // The waits of a round, in seconds before the pause multiplier.
    static constexpr float kAfterSetupWait = 0.25f;
    static constexpr float kBeforePlayerWait = 0.12f;
    static constexpr float kAfterPlayerWait = 0.25f;
    static constexpr float kBeforeRampageWait = 0.12f;
    static constexpr float kBannerSeconds = 2.0f;
    // Round 0's plan overrides: triggers of the beast's setup animation.
    static constexpr const char* kStandardOpeningPlan = "OpeningStandard";
    static constexpr const char* kAdvantageOpeningPlan = "OpeningAdvantage";

    FightManager();

    // Designer-set.
    Engine::Ref<Arena> arena;
    Engine::Ref<BattleStatTracker> statTracker;

    // Events; all exist from construction.
    std::shared_ptr<AsyncCallback<>> onFightStart;
    std::shared_ptr<AsyncCallback<Engine::Ref<BattleCompanion>>> onCompanionInterrupt;
    std::shared_ptr<AsyncCallback<EndCondition>> onFightEnd;
    Engine::Action<Engine::Ref<StatusField>> onStatusFieldAdded;
    Engine::Action<Engine::Ref<StatusField>> onStatusFieldRemoved;
    std::shared_ptr<AsyncCallback<>> onRoundStart;
    std::shared_ptr<AsyncCallback<>> onPlayerTurnStart;
    std::shared_ptr<AsyncCallback<>> onPlayerTurnEnd;
    std::shared_ptr<AsyncCallback<>> onRoundEnd;

    // Designer-set.
    Engine::Ref<BattleEffects> battleEffects;
    Engine::Ref<MoteDataLookup> moteDataLookup;

    // Taken over from the set-up data.
    std::shared_ptr<MotePrefabs> motePrefabs;

    // Properties.
    int32_t fullTurnCount() const { return fullTurnCount_; }
    void fullTurnCount(int32_t value) { fullTurnCount_ = value; }
    const Engine::Ref<Avatar>& avatar() const { return avatar_; }
    void avatar(Engine::Ref<Avatar> value) { avatar_ = std::move(value); }
    const Engine::Ref<Battle::Beast>& beast() const { return beast_; }
    void beast(Engine::Ref<Battle::Beast> value) { beast_ = std::move(value); }
    const std::shared_ptr<Resource>& flee() const { return flee_; }
    void flee(std::shared_ptr<Resource> value) { flee_ = std::move(value); }
    const Engine::Ref<BiomeData>& biome() const { return biome_; }
    void biome(Engine::Ref<BiomeData> value) { biome_ = std::move(value); }
    EndCondition endCondition() const { return endCondition_; }
    void endCondition(EndCondition value) { endCondition_ = value; }
    const std::shared_ptr<MoteCounts>& collectedMotes() const { return collectedMotes_; }
    void collectedMotes(std::shared_ptr<MoteCounts> value) { collectedMotes_ = std::move(value); }

    std::shared_ptr<SceneData> sceneData;
    Engine::List<Engine::Ref<StatusField>> statusFields;
    // The tutorial running this fight, or none.
    Engine::Ref<Engine::MonoBehaviour> tutorial;

    bool isFightOver() const { return endCondition_ != EndCondition::None; }
    bool isTutorial() const { return static_cast<bool>(tutorial); }
    // Status fields that are live (previews excluded).
    int32_t statusFieldCount() const;
    // The game manager's multiplier of the round's waits; 1 without one.
    float pauseMultiplier() const;

    // Spawns and wires the fight; completes after the fight-start event and
    // once the round loop has been started. Faults (no fight) on bad data.
    Engine::Task<> StartFight(std::shared_ptr<BattleSetupData> data);
    // Sets the end condition; the round loop sees it at its next check.
    void EndFight(int32_t condition) { endCondition_ = static_cast<EndCondition>(condition); }
    void AddStatusField(Engine::Ref<StatusField> field);
    void RemoveStatusField(Engine::Ref<StatusField> field);
    // Starts the round loop; returns at its first suspension.
    void RunFightLoop(int32_t opening);

    // Round phases, used by the loop.
    Engine::Task<> StartRound();
    Engine::Task<> RegrowBeastParts();
    Engine::Task<> StartBeastTurn();
    Engine::Task<> PlanBeastTurn();
    Engine::Task<> PlayBeastSetupAnimation();
    Engine::Task<> StartPlayerTurn();
    Engine::Task<> ResolveAvatarTurn();
    Engine::Task<> EndPlayerTurn();
    Engine::Task<> PlayBeastResolveAnimations();
    Engine::Task<> EndBeastTurn();
    Engine::Task<> EndRound();
    bool AreAnyCompanionsUsable() const;
    Engine::Task<> BeastRampage();
    Engine::Task<> OnFightEnded();

    // Handlers of the beast's and the counter's events.
    Engine::Task<> OnBeastCoreDie(Engine::Ref<BeastCore> core);
    Engine::Task<> OnBeastDie(std::shared_ptr<Battle::BeastDeathRecord> record);
    void OnFlee(std::shared_ptr<ResourceChangeRecord> record);

    void Log(const Engine::String& message) const;

protected:
    // A scene left mid-fight: the manager's own handlers leave the counter and the beast.
    void OnDestroy() override;

private:
    void Unsubscribe();
    Engine::Task<> FightLoop(int32_t opening);
    Engine::Task<> PlayRound(int32_t opening);
    Engine::Task<> PlayOpening(int32_t opening);
    Engine::Task<> Wait(float seconds);
    int32_t aggroAmount() const;

    int32_t fullTurnCount_ = 0;
    Engine::Ref<Avatar> avatar_;
    Engine::Ref<Battle::Beast> beast_;
    std::shared_ptr<Resource> flee_;
    Engine::Ref<BiomeData> biome_;
    EndCondition endCondition_ = EndCondition::None;
    std::shared_ptr<MoteCounts> collectedMotes_;
    bool interrupted_ = false;
};

} // namespace DM
