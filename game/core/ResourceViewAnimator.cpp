/*
 * Keeps two subscriptions in step: one to the view's onResourceChanged while enabled, and one to
 * the onChange of the resource the view holds. When the view changes resource, the old handler is
 * dropped before a new one is added.
 */
#include "game/core/ResourceViewAnimator.h"

#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(ResourceViewAnimator, "DM") {
    type.Field("animator", &ResourceViewAnimator::animator);
    type.Requires<ResourceView>();
}

namespace {
using ChangeHandler = Resource::ChangeEvent::SyncHandler;
using Handler = Engine::Delegate<void()>;
} // namespace

void ResourceViewAnimator::Awake() { resourceView = GetComponent<ResourceView>(); }

void ResourceViewAnimator::OnEnable() {
    resourceView->onResourceChanged += Handler(this, &ResourceViewAnimator::OnResourceChange);
    StartListening();
}

void ResourceViewAnimator::OnDisable() {
    if (resourceView) resourceView->onResourceChanged -= Handler(this, &ResourceViewAnimator::OnResourceChange);
    StopListening();
}

void ResourceViewAnimator::StartListening() {
    // Without a resource the animator keeps its last amount.
    if (!resourceView->resource()) return;
    resource = resourceView->resource();
    resource->onChange += ChangeHandler(this, &ResourceViewAnimator::OnChangeAmount);
    // Pushes the present amount at once, since onChange reports only later changes.
    animator->SetInteger(amountParameter, resource->amount());
}

void ResourceViewAnimator::StopListening() {
    if (!resource) return;
    resource->onChange -= ChangeHandler(this, &ResourceViewAnimator::OnChangeAmount);
    resource.reset();
}

void ResourceViewAnimator::OnResourceChange() {
    StopListening();
    StartListening();
}

void ResourceViewAnimator::OnChangeAmount(std::shared_ptr<ResourceChangeRecord> record) {
    animator->SetInteger(amountParameter, record->resultAmount);
    // From 3 to 5 sets 5 and fires the trigger; from 5 to 3 only sets 3.
    if (record->resultAmount > record->previousAmount) animator->SetTrigger(gainTrigger);
}

} // namespace DM
