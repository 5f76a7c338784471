/*
 * Handles a dagger's life as an item: it can be attached to an entity, comes loose when that
 * entity dies or the dagger is picked up, and is destroyed after pickup. attachedEntity links
 * these steps, and the death handler is held only while attached. The events are awaited, so
 * listeners finish before the next step, and they may destroy the item in the meantime.
 */
#include "game/battle/avatar/DaggerItem.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/ability/DaggerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Entity.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerItem, "DM") {
    type.Field("pickupCharge", &DaggerItem::pickupCharge);
    type.Field("pickupSound", &DaggerItem::pickupSound);
}

using DieHandler = Entity::DeathEvent::AsyncHandler;

Engine::Task<> DaggerItem::OnAttachToObject(Engine::Ref<Entity> entity) {
    attachedEntity = entity;
    if (entity) entity->onDie->Add(DieHandler(this, &DaggerItem::OnParentDied));
    // The local copy keeps the event alive through the await, even if a listener destroys this
    // item.
    std::shared_ptr<EntityEvent> attached = onAttached;
    Engine::Task<> raised = attached->Invoke(entity);
    co_await raised;
}

Engine::Task<> DaggerItem::OnParentDied(std::shared_ptr<DeathRecord>) {
    Engine::Task<> detached = Detach();
    co_await detached;
}

Engine::Task<> DaggerItem::Detach() {
    Engine::Ref<DaggerItem> self(this);
    Engine::Ref<Entity> entity = attachedEntity;
    std::shared_ptr<EntityEvent> detached = onDetached;
    // Raised while attachedEntity is still set, so listeners can read the old parent from the item
    // as well as from the argument.
    Engine::Task<> raised = detached->Invoke(entity);
    co_await raised;
    // Ends the subscription made in OnAttachToObject; otherwise the old parent's death would
    // detach the item again.
    if (entity) entity->onDie->Remove(DieHandler(this, &DaggerItem::OnParentDied));
    attachedEntity = nullptr;
    // It stays where it is, on the arena.
    if (self) transform()->SetParent(nullptr, true);
}

Engine::Task<> DaggerItem::OnPickup(Engine::Ref<Entity> collector) {
    Engine::Ref<DaggerItem> self(this);
    // An item still stuck in an entity comes loose first, so its detached listeners run before the
    // picked-up ones.
    if (attachedEntity) {
        Engine::Task<> detached = Detach();
        co_await detached;
    }
    if (!Engine::String::IsNullOrEmpty(pickupSound)) SoundController::I().PlayOneShot(pickupSound);
    std::shared_ptr<PickedUpEvent> pickedUp = onPickedUp;
    Engine::Task<> raised = pickedUp->Invoke();
    co_await raised;
    // If a listener has destroyed the item, the rest is skipped, including the charge gain.
    if (!self) co_return;
    Engine::Ref<Engine::Collider2D> collider = GetComponent<Engine::Collider2D>();
    // Switched off ahead of the Destroy below, so the item stops colliding as soon as it is
    // collected.
    if (collider) collider->enabled(false);
    // Only a positive charge needs a collector with an avatar. With pickupCharge 0 even a null
    // collector is accepted and the item is simply destroyed.
    if (pickupCharge > 0) {
        Engine::Ref<Avatar> avatar = collector ? collector->avatar : Engine::Ref<Avatar>();
        if (!avatar || !avatar->charge())
            throw Engine::NullReferenceException("DaggerItem: the collector is not an avatar in a fight.");
        Engine::Discard(avatar->charge()->Gain(pickupCharge));
    }
    Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
