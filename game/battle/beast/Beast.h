#pragma once
// Beast: the component at the root of a fighting beast's prefab. It ties the
// tiles' parts together: the beast's awaitable events, its turn state, the
// bookkeeping of popped scales and living or dead cores, the condition
// buildup counters, the attacks by name and the tile modifiers present on
// its parts.
//
// Start-up: Awake (engine) finds the components and makes the sets the parts
// register in; then the fight manager assigns `stats` and calls Setup. The
// events exist from construction, so they may be subscribed to before Awake.
#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/AnimationEvent.h"
#include "engine/core/Dictionary.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"
#include "game/data/BeastConditionType.h"
#include "game/battle/beast/ShakeEvent.h"
#include "game/battle/beast/SoundEvent.h"
#include "game/data/BeastIdentity.h"
#include "game/state/BeastStats.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {
class TileAdjacencyMatrix;
class TileData;
class Entity;
class DeathRecord;
class BeastScale;
class BeastCore;
class BeastCondition;
class BeastAttack;
class BeastBrain;
class BeastMotePool;
class BeastDeathEffect;
class TileModifier;
class Tile;
class BeastTileTransitioner;
class AvatarSpawnPoints;
}  // namespace DM

namespace DM::Battle {

class RegrowGraph;

// The beast's turn state.
enum class BeastTurnState : int32_t {
    None = 0,
    Regrowing = 1,
    TurnStarted = 2,
    SettingUp = 3,
    Ready = 4,
    Resolving = 5,
    TurnEnded = 6,
    Rampaging = 7,
};

// The animation a phase waits for.
enum class BeastAnimation : int32_t {
    None = 0,
    Setup = 1,
    Resolve = 2,
    Stunned = 3,
    Rampage = 4,
};

class Beast;

// Passed with onDeath: the entity that ended the last vital tile (may be
// null) and the beast.
class BeastDeathRecord {
public:
    BeastDeathRecord(Engine::Ref<Entity> killer_, Engine::Ref<Beast> beast_)
        : killer(std::move(killer_)), beast(std::move(beast_)) {}
    Engine::Ref<Entity> killer;
    Engine::Ref<Beast> beast;
};

class Beast : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(Beast, AddressableMonoBehaviour)
public:
    // Sets keyed by object identity: a destroyed part keeps its own slot.
    template <class T>
    struct IdentityEqual {
        bool operator()(const Engine::Ref<T>& a, const Engine::Ref<T>& b) const noexcept {
            return a.identity() == b.identity();
        }
    };
    using ScaleSet = Engine::HashSet<Engine::Ref<BeastScale>, std::hash<Engine::Ref<BeastScale>>, IdentityEqual<BeastScale>>;
    using CoreSet = Engine::HashSet<Engine::Ref<BeastCore>, std::hash<Engine::Ref<BeastCore>>, IdentityEqual<BeastCore>>;
    using TileModifierList = Engine::List<Engine::Ref<TileModifier>>;

    // Designer names bound to the beasts' animator controllers.
    // The float that scales the primary animation.
    static constexpr const char* kSpeedParameter = "AnimationSpeed";
    static constexpr const char* kStunnedTrigger = "Stunned";
    static constexpr const char* kRampageTrigger = "Rampage";
    // The first side bool the brains write; the rampage resets it.
    static constexpr const char* kSideParameter = "FlipSide";
    // The Animator hash of the stunned trigger, computed on first use.
    static int32_t stunnedTriggerHash();

    Beast();

    // Events, created with the object.
    std::shared_ptr<AsyncCallback<>> onPreRegrow;
    std::shared_ptr<AsyncCallback<>> onPostRegrow;
    std::shared_ptr<AsyncCallback<>> onStartTurn;
    std::shared_ptr<AsyncCallback<>> onPreSetup;
    std::shared_ptr<AsyncCallback<>> onPostSetup;
    std::shared_ptr<AsyncCallback<>> onPreResolve;
    std::shared_ptr<AsyncCallback<>> onPostResolve;
    std::shared_ptr<AsyncCallback<>> onEndTurn;
    std::shared_ptr<AsyncCallback<>> onPlanTurn;
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCondition>>> onGainCondition;
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCondition>>> onLoseCondition;
    std::shared_ptr<AsyncCallback<Engine::String>> onCustomEvent;
    std::shared_ptr<AsyncCallback<std::shared_ptr<BeastDeathRecord>>> onDeath;
    std::shared_ptr<AsyncCallback<Engine::Ref<BeastCore>>> onCoreDie;
    std::shared_ptr<AsyncCallback<Engine::Ref<TileModifier>>> onTileModifierAdded;
    std::shared_ptr<AsyncCallback<Engine::Ref<TileModifier>>> onTileModifierRemoved;

    // Serialized.
    Engine::Ref<BeastIdentity> identity;
    // May be empty: moves tiles into place during setup.
    Engine::Ref<BeastTileTransitioner> tileTransitioner;
    // The vital tiles: the beast lives while any of their entities lives.
    std::vector<Engine::Ref<TileData>> vitals;
    float arenaSize = 5000.0f;
    bool drawArenaGizmos = true;
    // Named sounds and camera shakes that animation events play.
    std::vector<std::shared_ptr<SoundEvent>> soundEvents;
    std::vector<std::shared_ptr<ShakeEvent>> shakeEvents;

    // Found on the same object in Awake (each may be missing).
    Engine::Ref<Engine::Animator> animator() const { return animator_; }
    Engine::Ref<BeastDeathEffect> deathEffect() const { return deathEffect_; }
    Engine::Ref<BeastBrain> brain() const { return brain_; }
    Engine::Ref<BeastMotePool> motePool() const { return motePool_; }
    Engine::Ref<TileAdjacencyMatrix> tileAdjacencyMatrix() const { return tileAdjacencyMatrix_; }
    Engine::Ref<AvatarSpawnPoints> avatarSpawnPoints() const { return avatarSpawnPoints_; }

    // Assigned by the fight manager before Setup.
    const std::shared_ptr<BeastStats>& stats() const { return stats_; }
    void stats(std::shared_ptr<BeastStats> value) { stats_ = std::move(value); }

    BeastTurnState state() const { return state_; }
    void state(BeastTurnState value) { state_ = value; }

    // Made in Awake; the parts register in them at their own start-up.
    ScaleSet& poppedScales() { return poppedScales_; }
    ScaleSet& allScales() { return allScales_; }
    // The living cores; a dying core moves to destroyedCores.
    CoreSet& allCores() { return allCores_; }
    CoreSet& destroyedCores() { return destroyedCores_; }

    BeastAnimation currentAnimation = BeastAnimation::None;
    Engine::Dictionary<BeastConditionType, std::shared_ptr<Resource>> conditionBuildup;
    Engine::Dictionary<Engine::String, Engine::Ref<BeastAttack>> attacksByName;
    Engine::Dictionary<std::type_index, std::shared_ptr<TileModifierList>> tileModifierLists;
    bool hasSpeedParameter = false;
    float pausedAnimationSpeed = 1.0f;

    // Fight set-up: buildup counters, breakable parts, vital subscriptions.
    void Setup();

    // Queries.
    bool isAlive() const;
    Engine::List<Engine::Ref<Entity>> vitalEntities() const;
    bool isAngry() const { return IsBuildupFull(BeastConditionType::Anger); }
    bool isScarred() const { return IsBuildupFull(BeastConditionType::Scar); }
    bool isSlowed() const { return IsBuildupFull(BeastConditionType::Slow); }
    bool isStunned() const { return IsBuildupFull(BeastConditionType::Stun); }
    bool isWeakened() const { return IsBuildupFull(BeastConditionType::Weak); }
    bool isFirstSlowTurn() const { return isSlowed() && !IsConditionFading(BeastConditionType::Slow); }
    bool isFirstStunTurn() const { return isStunned() && !IsConditionFading(BeastConditionType::Stun); }
    bool IsConditionFading(BeastConditionType type) const;
    // The condition component type of a condition; null for any other value.
    static const Engine::TypeInfo* GetConditionComponentType(BeastConditionType type);
    std::shared_ptr<Resource> GetConditionBuildup(BeastConditionType type) const;
    bool hasFinishedCurrentAnimation() const { return currentAnimation == BeastAnimation::None; }
    // The game manager's beast animation speed, read anew at every use.
    float animationSpeed() const;
    Engine::Ref<BeastAttack> GetAttack(const Engine::String& name) const;
    std::vector<Engine::Ref<BeastAttack>> GetAllAttacks() const;

    // Tile modifier bookkeeping: the events mark the first arrival and the
    // last departure of a modifier type.
    void OnTileModifierAdded(Engine::Ref<TileModifier> modifier);
    void OnTileModifierRemoved(Engine::Ref<TileModifier> modifier);
    // Creates and keeps an empty list for a type never seen.
    std::shared_ptr<TileModifierList> GetTileModifiers(std::type_index type);
    template <class T>
    std::shared_ptr<TileModifierList> GetTileModifiers() {
        return GetTileModifiers(std::type_index(typeid(T)));
    }
    void RemoveScale(Engine::Ref<BeastScale> scale);
    // Editor drawing of the arena outline; nothing to draw here.
    void OnDrawGizmos() {}

    // Turn phases, awaited by the round loop in this order each round:
    // StartTurn, PlanTurn, PlaySetupAnimation, RegrowParts, (player turn),
    // PlayResolveAnimation, EndTurn, and PlayRampageAnimation when due.
    Engine::Task<> StartTurn();
    Engine::Task<> PlanTurn();
    Engine::Task<> PlaySetupAnimation();
    Engine::Task<> PlayResolveAnimation();
    // Plays out an animation a brain's trigger reaction already started.
    Engine::Task<> PlayTriggeredAnimation();
    Engine::Task<> PlayRampageAnimation();
    // Completes at the first frame check that finds no animation awaited.
    Engine::Task<> WaitUntilCurrentAnimationIsFinished();
    Engine::Task<> EndTurn();

    // Primary animation speed: the speed float when the controller has it,
    // else the animator's own speed.
    float GetPrimaryAnimationSpeed() const;
    void SetPrimaryAnimationSpeed(float speed);
    // Saves a non-zero speed, then stops; a second pause keeps the first save.
    void PausePrimaryAnimation();
    void ResumePrimaryAnimation();
    void PlaySoundEvent(Engine::String name);

    // Animation-event receivers (called by name from the clips).
    void Signal_TurnSetUp(Engine::AnimationEvent animationEvent);
    void Signal_TurnResolved();
    void Signal_StunnedSetup(Engine::AnimationEvent animationEvent);
    void Signal_TriggerAttack(Engine::AnimationEvent animationEvent);
    void Signal_RampageInterrupt();
    void Signal_RampageFinished();
    void Signal_CustomEvent(Engine::String text);
    void Signal_PlaySound(Engine::String name);
    void Signal_PlayShake(Engine::String name);

    // Regrowth of popped scales that connect to a living core, once a round.
    virtual Engine::Task<> RegrowParts();
    // Condition buildup; a full counter adds the condition component.
    Engine::Task<> AddConditionBuildup(BeastConditionType type, int32_t amount);
    Engine::Task<> ResetConditionBuildup(BeastConditionType type);

    // Bookkeeping of deaths.
    Engine::Task<> OnCoreDie(Engine::Ref<BeastCore> core, std::shared_ptr<DeathRecord> record);
    Engine::Task<> OnCoreRegenerate(Engine::Ref<BeastCore> core);
    Engine::Task<> OnScaleDestroyed(Engine::Ref<BeastScale> scale);
    Engine::Task<> OnVitalDie(std::shared_ptr<DeathRecord> record);
    Engine::Task<> Die(Engine::Ref<Entity> killer);
    Engine::Task<> OnStunned();
    Engine::Task<> CustomEvent(Engine::String text);

protected:
    void Awake() override;

private:
    bool IsBuildupFull(BeastConditionType type) const;
    Engine::Task<> FreezeAtEvent(Engine::AnimationEvent animationEvent);
    Engine::Task<> StrikeWith(Engine::Ref<BeastAttack> attack);
    Engine::Task<> RaiseCustomEvent(Engine::String text);
    // Breadth-first from the start tile through living tiles not next to a
    // stunted part; appends the dead scale tiles at the border. `graph` keeps
    // what one regrowth step's searches share (the tiles' neighbours and
    // parts), so each search only walks.
    void FindCandidates(RegrowGraph& graph, const Engine::Ref<Tile>& start,
                        Engine::List<Engine::Ref<BeastScale>>& candidates, ScaleSet& candidateSet) const;
    void PopBeastView();

    Engine::Ref<Engine::Animator> animator_;
    Engine::Ref<BeastDeathEffect> deathEffect_;
    Engine::Ref<BeastBrain> brain_;
    Engine::Ref<BeastMotePool> motePool_;
    Engine::Ref<TileAdjacencyMatrix> tileAdjacencyMatrix_;
    Engine::Ref<AvatarSpawnPoints> avatarSpawnPoints_;
    std::shared_ptr<BeastStats> stats_;
    BeastTurnState state_ = BeastTurnState::None;
    ScaleSet poppedScales_;
    ScaleSet allScales_;
    CoreSet allCores_;
    CoreSet destroyedCores_;
};

} // namespace DM::Battle
