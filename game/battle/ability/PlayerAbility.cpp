/*
 * Takes an ability through its cycle on the avatar's events. Initialize must come first, because
 * StartListeners dereferences the avatar it stores. Ready then prepares the avatar's own
 * projectile or spawns copies, start freezes the variables, end unfreezes them and resets the
 * counters, and unready takes the spawned copies apart. Spawned copies sit both in projectiles_,
 * which this class uses to clean up, and in the avatar's aimed list, so the two are filled
 * together and both reset on unready.
 */
#include "game/battle/ability/PlayerAbility.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/AbilityVariableModifier.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(PlayerAbility, "DM") {
    type.Field("abilityData", &PlayerAbility::abilityData);
    type.Field("baseChargeCost", &PlayerAbility::baseChargeCost);
    type.Field("movementType", &PlayerAbility::movementType);
    type.Field("projectileData", &PlayerAbility::projectileData);
}

namespace {
using AbilityEvent = AsyncCallback<Ref<PlayerAbility>>;
}  // namespace

// ---------------------------------------------------------------------------
// Display

Engine::String PlayerAbility::displayName() const {
    if (!abilityData) return Engine::String();
    return abilityData->GetDisplayName(isUpgraded_);
}

Ref<Engine::Sprite> PlayerAbility::icon() const {
    if (!abilityData) return {};
    return abilityData->icon;
}

Engine::Color PlayerAbility::bgColor() const {
    if (!abilityData) return Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return abilityData->bgColor;
}

// ---------------------------------------------------------------------------
// Binding

VariableCalculationCallback PlayerAbility::CalculationHook() {
    // Add and Remove both get their callback from here, so they name the same object and method
    // and the removal finds what was added.
    return VariableCalculationCallback(this, &PlayerAbility::OnCalculateVariable);
}

// Each call replaces the charge cost with a new Resource and adds the variable hook again, while
// OnDestroy removes the hook once.
void PlayerAbility::Initialize(Ref<Avatar> avatar, bool isUpgraded) {
    targetAvatar_ = std::move(avatar);
    chargeCost_ = std::make_shared<Resource>(baseChargeCost, -1, false);
    isUpgraded_ = isUpgraded;

    events_ = Engine::List<Ref<PlayerAbilityEvent>>(GetComponentsInChildren<PlayerAbilityEvent>());
    // On the first call the avatar, the charge cost and the upgrade state are set by now, but the
    // modifiers and the data hook are not, so an event component must not count on calculated
    // variables during its own Initialize.
    for (const Ref<PlayerAbilityEvent>& event : events_) event->Initialize(Ref<PlayerAbility>(this));

    variableModifiers = GetComponentsInChildren<AbilityVariableModifier>();
    // Order matters because each modifier works on the previous one's result: a modifier that
    // doubled and one that added 1 would turn 3 into 7 or 8. The stable sort keeps modifiers with
    // equal sortOrder in the order they were found, so the result is repeatable.
    std::stable_sort(variableModifiers.begin(), variableModifiers.end(),
                     [](const Ref<AbilityVariableModifier>& a, const Ref<AbilityVariableModifier>& b) {
                         return a->sortOrder() < b->sortOrder();
                     });

    if (abilityData) abilityData->onCalculateVariable.Add(CalculationHook());
}

void PlayerAbility::OnDestroy() {
    // The hook calls a method on this object, so leaving it on the asset would let the asset call
    // an ability that has been destroyed.
    if (abilityData) abilityData->onCalculateVariable.Remove(CalculationHook());
}

void PlayerAbility::StartListeners() {
    for (const Ref<PlayerAbilityEvent>& event : events_) event->StartListeners();

    Avatar& avatar = *targetAvatar_;
    avatar.onAbilityReady->Add(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityReady));
    avatar.onAbilityUnready->Add(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityUnready));
    avatar.onAbilityStart->Add(AbilityEvent::AsyncHandler(this, &PlayerAbility::OnAvatarAbilityStart));
    avatar.onAbilityEnd->Add(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityEnd));

    // Player movement reuses the avatar's own projectile, so it is registered for the whole
    // listening period. Spawned projectiles are registered one by one in SpawnProjectiles instead.
    if (movementType == AbilityMovementType::Player) RegisterProjectileEvents(avatar.projectile());
}

// Each Remove pairs with an Add in StartListeners, down to the sync or async handler kind, so a
// handler added there needs its removal here. Both methods read movementType, which must stay the
// same between the two calls or the avatar's projectile would keep or lose the wrong
// registrations.
void PlayerAbility::StopListeners() {
    for (const Ref<PlayerAbilityEvent>& event : events_) event->StopListeners();

    Avatar& avatar = *targetAvatar_;
    avatar.onAbilityReady->Remove(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityReady));
    avatar.onAbilityUnready->Remove(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityUnready));
    avatar.onAbilityStart->Remove(AbilityEvent::AsyncHandler(this, &PlayerAbility::OnAvatarAbilityStart));
    avatar.onAbilityEnd->Remove(AbilityEvent::SyncHandler(this, &PlayerAbility::OnAvatarAbilityEnd));

    if (movementType == AbilityMovementType::Player) UnregisterProjectileEvents(avatar.projectile());
}

// ---------------------------------------------------------------------------
// Variables

int32_t PlayerAbility::OnCalculateVariable(const std::shared_ptr<AbilityVariable>& variable) {
    if (!variable) return 0;
    int32_t value = variable->GetBaseValue(isUpgraded_);
    if (variable->type == VariableType::Damage) {
        value = targetAvatar_->damage()->Calculate(value);
    } else if (variable->type == VariableType::Steps) {
        if (movementType == AbilityMovementType::Player)
            value = targetAvatar_->avatarSteps()->Calculate(value);
        else if (movementType == AbilityMovementType::Projectile)
            value = targetAvatar_->projectileSteps()->Calculate(value);
    }
    // Variables of other types, and steps under a movement with no step stat, skip the avatar's
    // stats but still pass through the modifiers.
    for (const Ref<AbilityVariableModifier>& modifier : variableModifiers) modifier->ApplyModifier(variable->id, value);
    return value;
}

Variable PlayerAbility::GetSteps() {
    std::shared_ptr<AbilityVariable> stepsVariable = abilityData->GetStepsVariable();
    // Calculated on each call rather than cached, so it follows the current avatar stats and
    // modifiers.
    return Variable(OnCalculateVariable(stepsVariable));
}

// ---------------------------------------------------------------------------
// Spawning

float PlayerAbility::CalculateAngleBetween(const PlayerAbilityProjectile& settings, int32_t count) {
    // Cone takes its spacing from the settings, while Circle shares out the full turn: 4 copies
    // stand 90 degrees apart, 3 stand 120. The count must be above 0 for the division, which
    // SpawnProjectiles ensures.
    switch (settings.angleShape) {
        case ProjectileAngleShape::Cone: return settings.angleBetweenProjectiles;
        case ProjectileAngleShape::Circle: return 360.0f / static_cast<float>(count);
        default: return 0.0f;
    }
}

float PlayerAbility::CalculateMinAngle(const PlayerAbilityProjectile& settings, int32_t count, float angleBetween) {
    // Centres the cone on offset 0: 3 copies spaced 20 degrees start at 2 * 20 * -0.5 = -20 and
    // sit at -20, 0 and 20, while 4 copies start at -30. Other shapes put their first copy at 0.
    if (settings.angleShape == ProjectileAngleShape::Cone)
        return static_cast<float>(count - 1) * angleBetween * -0.5f;
    return 0.0f;
}

int32_t PlayerAbility::SpawnProjectiles(std::shared_ptr<PlayerAbilityProjectile> settings, Engine::Vector2 position) {
    Avatar& avatar = *targetAvatar_;
    int32_t count = 1;
    switch (settings->repeatMode) {
        case ProjectileRepeatMode::Fixed: count = settings->repeatCount; break;
        case ProjectileRepeatMode::Actions: count = avatar.actions()->amount(); break;
        case ProjectileRepeatMode::WeaponResource: count = GetWeaponResourceCount(); break;
        // Integer division drops the remainder: 7 charge at 3 per repeat gives 2 copies, and 2
        // charge gives 0, which ends in the warning below.
        case ProjectileRepeatMode::Charge:
            // Data is expected to give at least 1; anything less spawns nothing.
            count = settings->chargePerRepeat > 0 ? avatar.charge()->amount() / settings->chargePerRepeat : 0;
            break;
        default: count = 1; break;
    }
    // Returns before the angles are worked out, since a count of 0 would be a divisor in the
    // Circle case.
    if (count <= 0) {
        Engine::Debug::LogWarning(name() + ": no projectile to spawn (repeat mode " +
                                      std::to_string(static_cast<int32_t>(settings->repeatMode)) + " gives " +
                                      std::to_string(count) + ").",
                                  this);
        return 0;
    }

    const float angleBetween = CalculateAngleBetween(*settings, count);
    const float minAngle = CalculateMinAngle(*settings, count, angleBetween);
    for (int32_t i = 0; i < count; ++i) {
        Ref<Projectile> copy = Engine::Object::Instantiate(settings->projectilePrefab);
        copy->speedMultiplier = settings->speedMultiplier;
        // Gives the two writes below an object to go to when the prefab brings none.
        if (!copy->shootModifications) copy->shootModifications = std::make_shared<ShootModifications>();
        copy->shootModifications->angleOffset = minAngle + static_cast<float>(i) * angleBetween;
        // The delay grows with the index: with a shootDelay of 0.2 and a delayPerRepeat of 0.1,
        // the third copy (i = 2) waits 0.4.
        copy->shootModifications->delay = settings->shootDelay + static_cast<float>(i) * settings->delayPerRepeat;
        copy->transform()->position(Engine::Vector3(position.x, position.y, 0.0f));
        // The copies point at the settings' own area data, so a change of its scale shows on each
        // of them.
        if (settings->isAoe) copy->aoeData = settings->aoeData;
        avatar.aimedProjectiles.Add(copy);
        projectiles_.Add(copy);
        // Registered last, so the event components receive a projectile that already has its
        // position, area data and shot settings.
        RegisterProjectileEvents(copy);
    }
    return count;
}

void PlayerAbility::RegisterProjectileEvents(Ref<Projectile> projectile) {
    for (const Ref<PlayerAbilityEvent>& event : events_) event->OnProjectileAdded(projectile);
    projectile->onImpact->Add(Projectile::ImpactEvent::AsyncHandler(this, &PlayerAbility::OnProjectileImpact));
}

void PlayerAbility::UnregisterProjectileEvents(Ref<Projectile> projectile) {
    for (const Ref<PlayerAbilityEvent>& event : events_) event->OnProjectileRemoved(projectile);
    projectile->onImpact->Remove(Projectile::ImpactEvent::AsyncHandler(this, &PlayerAbility::OnProjectileImpact));
}

// ---------------------------------------------------------------------------
// Handlers

Engine::Task<> PlayerAbility::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord>,
                                                 std::shared_ptr<MovePath>) {
    // Under Player movement this also handles the avatar's own projectile, which goes through the
    // same registration.
    if (!projectileData->continuesAfterImpact) projectile->Stop();
    return Engine::CompletedTask();
}

Engine::Task<> PlayerAbility::OnDealtDamage(int32_t damage, Ref<Projectile> projectile,
                                            std::shared_ptr<ImpactRecord> impact) {
    if (damage <= 0) co_return;
    if (impact && !impact->canDoDamage()) co_return;
    // The local pointer keeps the callback object alive across the wait, even if onDealtDamage is
    // replaced or the ability goes away meanwhile.
    std::shared_ptr<DealtDamageEvent> event = onDealtDamage;
    Engine::Task<> dealt = event->Invoke(projectile, impact);
    co_await dealt;
}

void PlayerAbility::OnAvatarAbilityReady(Ref<PlayerAbility>) {
    Avatar& avatar = *targetAvatar_;
    if (movementType == AbilityMovementType::Player) {
        // Nothing is spawned here; the avatar's own projectile borrows the area data until unready
        // takes it back.
        if (projectileData->isAoe) avatar.projectile()->aoeData = projectileData->aoeData;
    } else if (movementType == AbilityMovementType::Projectile) {
        // Unready leaves the avatar's own projectile in this list, so it is emptied to aim the
        // spawned copies alone. If none are spawned, it stays empty until unready.
        avatar.aimedProjectiles.Clear();
        Engine::Vector3 at = avatar.transform()->position();
        SpawnProjectiles(projectileData, Engine::Vector2(at.x, at.y));
    }
}

Engine::Task<> PlayerAbility::OnAvatarAbilityStart(Ref<PlayerAbility>) {
    if (abilityData) {
        for (const std::shared_ptr<AbilityVariable>& variable : abilityData->variables)
            variable->Freeze(abilityData, isUpgraded_);
    }
    if (movementType == AbilityMovementType::Player) {
        Ref<Projectile> own = targetAvatar_->projectile();
        // Only the delay is written, so the angle offset stays as it was. The avatar's projectile
        // must already have its shootModifications.
        own->shootModifications->delay = projectileData->shootDelay;
        own->speedMultiplier = projectileData->speedMultiplier;
    }
    // The scale lives on the shared settings, so a value changed during one use would carry into
    // the next. It is reset at both start and end.
    if (projectileData->aoeData) projectileData->aoeData->scale = 1.0f;
    return Engine::CompletedTask();
}

void PlayerAbility::OnAvatarAbilityEnd(Ref<PlayerAbility>) {
    if (movementType == AbilityMovementType::Player) targetAvatar_->projectile()->speedMultiplier = 1.0f;
    // Clean-up comes before the unfreezing and the counter resets, so the event components can
    // still read the values this use ran with.
    for (const Ref<PlayerAbilityEvent>& event : events_) event->Cleanup();
    if (projectileData->aoeData) projectileData->aoeData->scale = 1.0f;
    // Passes transform changes to the physics engine at once, so queries made after this see the
    // state left by the clean-up.
    Engine::Physics2D::SyncTransforms();
    if (abilityData) {
        for (const std::shared_ptr<AbilityVariable>& variable : abilityData->variables) variable->Unfreeze();
        for (const std::shared_ptr<AbilityCounter>& counter : abilityData->counters) counter->Reset();
    }
}

void PlayerAbility::OnAvatarAbilityUnready(Ref<PlayerAbility>) {
    Avatar& avatar = *targetAvatar_;
    avatar.aimedProjectiles.Clear();
    avatar.aimedProjectiles.Add(avatar.projectile());
    if (movementType == AbilityMovementType::Player && projectileData->isAoe) avatar.projectile()->aoeData = nullptr;

    for (const Ref<Projectile>& projectile : projectiles_) {
        if (!projectile) continue;  // destroyed elsewhere
        projectile->aoeData = nullptr;
        // Done before any destruction, so the event components let go of a projectile that still
        // exists.
        UnregisterProjectileEvents(projectile);
        // With destroyAfterUse off, a projectile that has a shooter survives. It is already
        // unregistered, and clearing the list ends this ability's hold on it.
        if (projectileData->destroyAfterUse || !projectile->shooter)
            Engine::Object::Destroy(Ref<Engine::Object>(projectile->gameObject()));
    }
    projectiles_.Clear();
}

} // namespace DM
