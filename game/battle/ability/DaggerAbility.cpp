/*
 * Keeps a dagger count in a Resource and relays what happens to thrown daggers. Registering a
 * projectile subscribes this ability to the projectile's DaggerItem; the item's callbacks land in
 * three handlers, which forward them to the ability's own events, where other components listen.
 * Initialize must run before the count is read, because it creates the Resource.
 */
#include "game/battle/ability/DaggerAbility.h"

#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/DaggerItem.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerAbility, "DM") {
    type.Field("baseCount", &DaggerAbility::baseCount);
    type.Field("spendsAllDaggers", &DaggerAbility::spendsAllDaggers);
}

void DaggerAbility::Initialize(Engine::Ref<Avatar> avatar, bool isUpgraded) {
    PlayerAbility::Initialize(std::move(avatar), isUpgraded);
    // Each Initialize builds a new Resource, so a pointer taken from count() before a second call
    // still refers to the old one.
    count_ = std::make_shared<Resource>(baseCount, -1, false);
}

int32_t DaggerAbility::GetWeaponResourceCount() { return count_->amount(); }

void DaggerAbility::RegisterProjectileEvents(Engine::Ref<Projectile> projectile) {
    PlayerAbility::RegisterProjectileEvents(projectile);
    Engine::Ref<DaggerItem> item = projectile->GetComponent<DaggerItem>();
    if (!item) return;
    item->ability(Engine::Ref<DaggerAbility>(this));
    item->onPickedUp->Add(DaggerItem::PickedUpEvent::AsyncHandler(this, &DaggerAbility::OnDaggerPickup));
    item->onAttached->Add(DaggerItem::EntityEvent::AsyncHandler(this, &DaggerAbility::OnDaggerAttach));
    item->onDetached->Add(DaggerItem::EntityEvent::AsyncHandler(this, &DaggerAbility::OnDaggerDetach));
}

void DaggerAbility::UnregisterProjectileEvents(Engine::Ref<Projectile> projectile) {
    PlayerAbility::UnregisterProjectileEvents(projectile);
    // The base has already unregistered at this point; a set shooter only keeps the three dagger
    // hooks below in place.
    if (projectile->shooter) return;  // a thrown dagger goes on reporting
    Engine::Ref<DaggerItem> item = projectile->GetComponent<DaggerItem>();
    if (!item) return;
    // These handlers are built anew, so each must name the same object and method as in
    // RegisterProjectileEvents to match the one added there.
    item->onPickedUp->Remove(DaggerItem::PickedUpEvent::AsyncHandler(this, &DaggerAbility::OnDaggerPickup));
    item->onAttached->Remove(DaggerItem::EntityEvent::AsyncHandler(this, &DaggerAbility::OnDaggerAttach));
    item->onDetached->Remove(DaggerItem::EntityEvent::AsyncHandler(this, &DaggerAbility::OnDaggerDetach));
}

Engine::Task<> DaggerAbility::OnDaggerPickup() {
    std::shared_ptr<Resource> daggers = count_;
    // The gain is started but not awaited, so the pickup is announced without waiting for whatever
    // the gain sets off.
    Engine::Discard(daggers->Gain(1));
    std::shared_ptr<PickupEvent> event = onDaggerPickup;
    Engine::Task<> picked = event->Invoke();
    co_await picked;
}

Engine::Task<> DaggerAbility::OnDaggerAttach(Engine::Ref<Entity> entity) {
    // The local shared pointer keeps the event alive while this coroutine is suspended, even if
    // the ability lets go of it.
    std::shared_ptr<EntityEvent> event = onDaggerAttach;
    Engine::Task<> attached = event->Invoke(entity);
    co_await attached;
}

Engine::Task<> DaggerAbility::OnDaggerDetach(Engine::Ref<Entity> entity) {
    std::shared_ptr<EntityEvent> event = onDaggerDetach;
    Engine::Task<> detached = event->Invoke(entity);
    co_await detached;
}

} // namespace DM
