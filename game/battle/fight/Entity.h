#pragma once
// Entity: the one damageable thing of a fight (a beast tile, the avatar, a
// fired projectile). It owns a health pool and a block pool, belongs to a
// team, and announces every step of a hit, a death, a revival and a turn
// through awaitable events, so that handlers can react in order and change a
// hit before it lands.
//
// Everything here that reads health, block or liveness, or that kills, goes
// through the virtual operations, so a redirecting entity stands for its
// target. The class also keeps the set of enabled entities, through which the
// fight loop starts and ends the turn of a whole team.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/HashSet.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/fight/IDamageDealer.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"

namespace DM {

class Avatar;
class Projectile;
class ImpactRecord;
class AttackRecord;
class DamageRecord;
class DeathRecord;

enum class EntityTeam : int32_t {
    Player = 1,  // the avatar's side
    Beast = 2,   // the beast's side
};

class Entity : public Engine::MonoBehaviour, public IDamageDealer {
    ENGINE_TYPE(Entity, MonoBehaviour)
public:
    // Set membership is by object identity: a destroyed entity still leaves
    // its own slot (destroyed references would otherwise all compare equal).
    struct IdentityEqual {
        bool operator()(const Engine::Ref<Entity>& a, const Engine::Ref<Entity>& b) const noexcept {
            return a.identity() == b.identity();
        }
    };
    using EntitySet = Engine::HashSet<Engine::Ref<Entity>, std::hash<Engine::Ref<Entity>>, IdentityEqual>;

    using TurnEvent = AsyncCallback<>;
    using ImpactEvent = AsyncCallback<std::shared_ptr<ImpactRecord>>;
    using AttackEvent = AsyncCallback<std::shared_ptr<AttackRecord>>;
    using DamageEvent = AsyncCallback<std::shared_ptr<DamageRecord>>;
    using DeathEvent = AsyncCallback<std::shared_ptr<DeathRecord>>;

    Entity();
    ~Entity() override;

    EntityTeam team = EntityTeam::Beast;
    // Audio event paths; empty means silent.
    Engine::String blockSound = Engine::String(std::string());
    Engine::String damageSound = Engine::String(std::string());

    std::shared_ptr<TurnEvent> onTurnStart;
    std::shared_ptr<TurnEvent> onTurnEnd;
    std::shared_ptr<ImpactEvent> onImpact;
    // Raised before damage is applied; handlers may change the attack's amount.
    std::shared_ptr<AttackEvent> onAttacked;
    // Raised after damage is applied, in the parallel form.
    std::shared_ptr<DamageEvent> onDamaged;
    std::shared_ptr<DeathEvent> onPreDie;
    std::shared_ptr<DeathEvent> onDie;
    std::shared_ptr<DeathEvent> onPostDie;
    std::shared_ptr<TurnEvent> onResurrect;

    // Found on the same game object on awake; null elsewhere.
    Engine::Ref<Avatar> avatar;
    Engine::Ref<Projectile> projectile;

    bool isInvulnerable = false;
    bool isDead = false;

    // The entities whose component is enabled, in the runtime's set order.
    // Created on first use and shared by the whole program.
    static EntitySet& enabledEntities();

    // Virtual operations, in slot order.
    // Active, enabled and not dead.
    virtual bool isAlive() const;
    // Amount 0 and no maximum when created; whoever sets the entity up fills it.
    virtual std::shared_ptr<Resource> health() const;
    virtual std::shared_ptr<Resource> block() const;
    // The game object's name.
    Engine::String damageDealerName() const override;
    virtual Engine::Task<> Impact(std::shared_ptr<ImpactRecord> impact);
    // The record of what was applied, or null when nothing was. `kind` is
    // carried unchanged into the record (0 for plain hits).
    virtual Engine::Task<std::shared_ptr<DamageRecord>> Damage(int32_t amount, Engine::Ref<IDamageDealer> dealer,
                                                               std::shared_ptr<ImpactRecord> impact, bool ignoreBlock,
                                                               int32_t kind);
    virtual Engine::Task<> Die(Engine::Ref<IDamageDealer> dealer, bool isDirectHit, bool skipAttackedEvent,
                               bool ignoreInvulnerability, std::shared_ptr<DamageRecord> damageRecord);
    // 0 fills health to its maximum; any other value sets it.
    virtual Engine::Task<> Resurrect(int32_t newHealth);
    virtual Engine::Task<> StartTurn();
    virtual Engine::Task<> EndTurn();

    bool isAvatar() const;
    bool isProjectile() const;
    bool isBeastScale() const;
    bool isBeastCore() const;
    bool isBeastBarrier() const;
    bool isBeastBreakable() const;
    // Scale, core or barrier (a breakable is not a beast component).
    bool isBeastComponent() const;

    // One turn for every enabled entity of the team, one after another.
    static Engine::Task<> StartTurnForTeam(EntityTeam team);
    static Engine::Task<> EndTurnForTeam(EntityTeam team);

    // True when a and b stand for the same damageable thing.
    static bool IsLinked(Engine::Ref<Entity> a, Engine::Ref<Entity> b);

    // Editor commands "Die" and "Damage": started without waiting.
    void DebugDie();
    void DebugDamage();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Task<> TurnForTeam(EntityTeam team, bool start);
    int32_t Layer() const;

    std::shared_ptr<Resource> health_;
    std::shared_ptr<Resource> block_;
};

} // namespace DM
