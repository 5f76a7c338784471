#pragma once
// PlayerAbility: the component at the root of every ability prefab. It binds
// one ability data asset to the avatar that owns it, calculates the ability's
// variables (the avatar's stats and the ability's modifiers applied), holds
// the charge cost and, while readied, spawns the projectiles that the avatar
// aims and fires. Its event components do the rest.
//
// Handler order is the ability cycle's order. The avatar's events run their
// handlers newest first, and the ability adds its four avatar handlers after
// its event components added theirs, so on the start event the variables
// freeze before any ability-start effect runs, and on the end event clean-up,
// unfreezing and counter resets run before the ability-end effects. The
// impact handler is likewise added to a projectile after the event
// components', so a shot that does not continue is stopped before the impact
// effects run.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Color.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"
#include "game/battle/ability/PlayerAbilityProjectile.h"
#include "game/battle/fight/Variable.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"
#include "game/data/AbilityData.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class AbilityVariableModifier;
class Avatar;
class ImpactRecord;
class MovePath;
class PlayerAbilityEvent;
class Projectile;

// What flies when the ability is fired. Other values spawn nothing and give
// the steps variable no avatar stat.
enum class AbilityMovementType : int32_t {
    Player = 0,      // the avatar itself, through its own projectile component
    Projectile = 1,  // projectiles spawned from projectileData
    None = 2,        // nothing: the ability acts at once
};

class PlayerAbility : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(PlayerAbility, AddressableMonoBehaviour)
public:
    using DealtDamageEvent = AsyncCallback<Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>>;

    // An effect of this ability dealt damage.
    std::shared_ptr<DealtDamageEvent> onDealtDamage = std::make_shared<DealtDamageEvent>();

    // Player Ability
    Engine::Ref<AbilityData> abilityData;
    int32_t baseChargeCost = 0;
    // Movement
    AbilityMovementType movementType = AbilityMovementType::Player;
    // Shown for Player and Projectile movement.
    std::shared_ptr<PlayerAbilityProjectile> projectileData = std::make_shared<PlayerAbilityProjectile>();

    // Made by Initialize.
    std::shared_ptr<Resource> chargeCost() const { return chargeCost_; }
    bool isUpgraded() const { return isUpgraded_; }
    Engine::Ref<Avatar> targetAvatar() const { return targetAvatar_; }
    // What SpawnProjectiles added since the last unready.
    Engine::List<Engine::Ref<Projectile>>& projectiles() { return projectiles_; }
    const Engine::List<Engine::Ref<Projectile>>& projectiles() const { return projectiles_; }
    // The event components of the ability's tree, found by Initialize.
    const Engine::List<Engine::Ref<PlayerAbilityEvent>>& events() const { return events_; }
    // The modifiers of the ability's tree, stably sorted by sortOrder.
    std::vector<Engine::Ref<AbilityVariableModifier>> variableModifiers;

    // The steps variable after the avatar's step stat and the modifiers.
    Variable steps() { return GetSteps(); }
    // The data's name for the upgrade state; null without data.
    Engine::String displayName() const;
    // None without data.
    Engine::Ref<Engine::Sprite> icon() const;
    // White without data.
    Engine::Color bgColor() const;

    // Binds the ability to the avatar: charge cost, event components (each
    // initialised in tree order), sorted modifiers, the variable hook.
    virtual void Initialize(Engine::Ref<Avatar> avatar, bool isUpgraded);
    // The data's steps variable, calculated (0 without one). Needs the data.
    virtual Variable GetSteps();
    // The weapon resource the WeaponResource repeat counts.
    virtual int32_t GetWeaponResourceCount() = 0;
    // The event components learn of the projectile, then the impact handler is added.
    virtual void RegisterProjectileEvents(Engine::Ref<Projectile> projectile);
    virtual void UnregisterProjectileEvents(Engine::Ref<Projectile> projectile);
    // The avatar's end event: clean-up, reset scale and speed, unfreeze, reset counters.
    virtual void OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability);

    // While readied: the event components listen, then the four avatar handlers.
    void StartListeners();
    void StopListeners();

    // Spawns the copies the settings ask for at the position, in aim order,
    // into the avatar's aimed list and then `projectiles`; the number spawned.
    // A count of 0 or less warns and spawns nothing.
    int32_t SpawnProjectiles(std::shared_ptr<PlayerAbilityProjectile> settings, Engine::Vector2 position);
    // Degrees between neighbouring copies.
    static float CalculateAngleBetween(const PlayerAbilityProjectile& settings, int32_t count);
    // The offset of the first copy.
    static float CalculateMinAngle(const PlayerAbilityProjectile& settings, int32_t count, float angleBetween);

    // The hook on the data asset: base value, the avatar's damage or step
    // stat by kind, then each modifier in order. 0 for no variable.
    int32_t OnCalculateVariable(const std::shared_ptr<AbilityVariable>& variable);
    // Raises onDealtDamage when some damage was dealt and the impact (if any) could do damage.
    Engine::Task<> OnDealtDamage(int32_t damage, Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact);
    // Stops a shot that does not continue after an impact.
    Engine::Task<> OnProjectileImpact(Engine::Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                      std::shared_ptr<MovePath> path);
    // The avatar's ready, unready and start events (their argument is ignored).
    void OnAvatarAbilityReady(Engine::Ref<PlayerAbility> ability);
    void OnAvatarAbilityUnready(Engine::Ref<PlayerAbility> ability);
    Engine::Task<> OnAvatarAbilityStart(Engine::Ref<PlayerAbility> ability);

    // The ability as a subclass, or none.
    template <class T>
    Engine::Ref<T> As() {
        return Engine::Ref<PlayerAbility>(this).As<T>();
    }

protected:
    PlayerAbility() = default;
    // Unhooks the variable calculation.
    void OnDestroy() override;

private:
    VariableCalculationCallback CalculationHook();

    std::shared_ptr<Resource> chargeCost_;
    bool isUpgraded_ = false;
    Engine::Ref<Avatar> targetAvatar_;
    Engine::List<Engine::Ref<Projectile>> projectiles_;
    Engine::List<Engine::Ref<PlayerAbilityEvent>> events_;
};

} // namespace DM
