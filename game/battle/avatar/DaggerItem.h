#pragma once
// DaggerItem: the pickup on a thrown dagger's projectile object. It lies in
// the arena or sticks in an entity (the stick effect parents it there); it
// comes loose when that entity dies, staying where it was; collecting it
// plays its sound, raises the picked-up event, gives charge and destroys it.
// Each of its three events is raised once per happening.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/Pickup.h"
#include "game/core/AsyncCallback.h"

namespace DM {

class DaggerAbility;
class DeathRecord;
class Entity;

class DaggerItem : public Pickup {
    ENGINE_TYPE(DaggerItem, Pickup)
public:
    using PickedUpEvent = AsyncCallback<>;
    using EntityEvent = AsyncCallback<Engine::Ref<Entity>>;

    DaggerItem() = default;

    // The avatar collected the dagger.
    std::shared_ptr<PickedUpEvent> onPickedUp = std::make_shared<PickedUpEvent>();
    // The dagger stuck in an entity.
    std::shared_ptr<EntityEvent> onAttached = std::make_shared<EntityEvent>();
    // The dagger came loose from the entity it stuck in.
    std::shared_ptr<EntityEvent> onDetached = std::make_shared<EntityEvent>();

    // Serialized: charge the avatar gains on collecting it, when above 0.
    int32_t pickupCharge = 0;
    // Serialized: sound event path.
    Engine::String pickupSound = Engine::String(std::string());

    // The entity the dagger sticks in, or none.
    Engine::Ref<Entity> attachedEntity;

    // The dagger ability that threw it (set by that ability).
    Engine::Ref<DaggerAbility> ability() const { return ability_; }
    void ability(Engine::Ref<DaggerAbility> value) { ability_ = std::move(value); }

    // Called after the dagger was placed at the impact and parented to the entity.
    Engine::Task<> OnAttachToObject(Engine::Ref<Entity> entity);
    Engine::Task<> OnParentDied(std::shared_ptr<DeathRecord> death);
    // Raises the detach event, forgets the entity and unparents the dagger.
    Engine::Task<> Detach();
    Engine::Task<> OnPickup(Engine::Ref<Entity> collector) override;

private:
    Engine::Ref<DaggerAbility> ability_;
};

} // namespace DM
