#pragma once
// DaggerAbility: a dagger ability. It may count the daggers in hand and it
// hears from the daggers it threw: a thrown dagger reports being picked up,
// sticking into an entity and coming loose through the ability's own events,
// also after the ability is unreadied, until the dagger is collected or
// destroyed.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/core/AsyncCallback.h"
#include "game/core/Resource.h"

namespace DM {

class Entity;

class DaggerAbility : public PlayerAbility {
    ENGINE_TYPE(DaggerAbility, PlayerAbility)
public:
    using PickupEvent = AsyncCallback<>;
    using EntityEvent = AsyncCallback<Engine::Ref<Entity>>;

    DaggerAbility() = default;

    // A thrown dagger was collected.
    std::shared_ptr<PickupEvent> onDaggerPickup = std::make_shared<PickupEvent>();
    // A thrown dagger stuck into the entity.
    std::shared_ptr<EntityEvent> onDaggerAttach = std::make_shared<EntityEvent>();
    // A thrown dagger came loose from the entity.
    std::shared_ptr<EntityEvent> onDaggerDetach = std::make_shared<EntityEvent>();

    // Dagger
    int32_t baseCount = 0;
    // The controller pays the whole count in one use instead of 1.
    bool spendsAllDaggers = false;

    // Daggers in hand; made by Initialize.
    std::shared_ptr<Resource> count() const { return count_; }
    // Whether the ability counts daggers at all.
    bool hasCount() const { return baseCount > 0; }

    void Initialize(Engine::Ref<Avatar> avatar, bool isUpgraded) override;
    // The daggers in hand.
    int32_t GetWeaponResourceCount() override;
    // The base registration, then the ability hooks the projectile's dagger item.
    void RegisterProjectileEvents(Engine::Ref<Projectile> projectile) override;
    // The base unregistration; a dagger that was fired keeps its hooks.
    void UnregisterProjectileEvents(Engine::Ref<Projectile> projectile) override;

    // Handlers of a thrown dagger's item.
    Engine::Task<> OnDaggerPickup();
    Engine::Task<> OnDaggerAttach(Engine::Ref<Entity> entity);
    Engine::Task<> OnDaggerDetach(Engine::Ref<Entity> entity);

private:
    std::shared_ptr<Resource> count_;
};

} // namespace DM
