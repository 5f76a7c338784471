/*
 * Tracks which entities stand in a collider by comparing each physics query with the list kept
 * from the pass before. A pass updates that shared list, then awaits the exit handlers and after
 * them the enter handlers. Passes start from Update for a constant area or from FlashAndDie for a
 * single flash, and disabling an area that has not stopped reports the remaining entities as
 * leaving.
 */
#include "game/battle/fight/AreaOfEffect.h"

#include <cstdint>
#include <span>

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics2d/ContactFilter2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "game/battle/fight/CollisionValue.h"

namespace DM {

using Engine::Ref;

ENGINE_DEFINE_TYPE(AreaOfEffect, "DM") {
    type.Field("overlapMask", &AreaOfEffect::overlapMask);
    type.Field("flashTime", &AreaOfEffect::flashTime);
    type.Field("overlapCollider", &AreaOfEffect::overlapCollider);
    type.Field("overlapOnce", &AreaOfEffect::overlapOnce);
    type.Field("isConstant", &AreaOfEffect::isConstant_);
}

namespace {

// Membership by object identity: a destroyed entity still stands for itself.
int32_t IndexOfEntity(const AreaOfEffect::EntityList& list, const Ref<Entity>& entity) {
    for (int32_t i = 0; i < list.Count(); ++i)
        if (list[i].identity() == entity.identity()) return i;
    return -1;
}

}  // namespace

// The events exist from construction, so listeners can be added before Awake; the entity list is
// made in Awake, and a pass needs it.
AreaOfEffect::AreaOfEffect()
    : onOverlapEnter(std::make_shared<OverlapEvent>()), onOverlapExit(std::make_shared<OverlapEvent>()) {}

void AreaOfEffect::Reset() { gameObject()->layer(static_cast<int32_t>(GameLayer::AreaOfEffect)); }

void AreaOfEffect::Awake() { entities_ = std::make_shared<EntityList>(); }

void AreaOfEffect::Update() {
    // Update does not wait for the pass, so slow handlers do not hold up the frame.
    if (!overlapStopped && isConstant_) Engine::FireAndForget(UpdateOverlap());
}

void AreaOfEffect::OnDisable() {
    // A stopped area raises no exit event, so a flash with overlapOnce set ends without one when
    // its object is destroyed.
    if (overlapStopped) return;
    Engine::FireAndForget(ExitAll());
}

Engine::Task<> AreaOfEffect::ExitAll() {
    // The handlers receive the live list itself, so it is cleared only after they finish. The
    // local pointer keeps the list alive meanwhile, even if the area goes away.
    std::shared_ptr<EntityList> inside = entities_;
    if (inside->Count() > 0) {
        Engine::Task<> exiting = onOverlapExit->Invoke(inside);
        co_await exiting;
    }
    inside->Clear();
}

Engine::Task<> AreaOfEffect::UpdateOverlap() {
    // The query must see the positions changed this frame.
    Engine::Physics2D::SyncTransforms();

    Engine::ContactFilter2D filter;
    filter.layerMask = overlapMask;  // layer filtering stays off
    std::array<Ref<Engine::Collider2D>, kOverlapBufferSize> results;
    const int32_t count =
        Engine::Physics2D::OverlapCollider(overlapCollider, filter, std::span<Ref<Engine::Collider2D>>(results));

    // Each entity once, however many of its colliders overlap.
    Entity::EntitySet found;
    for (int32_t i = 0; i < count; ++i) {
        // The entity is looked up on the collider's own object; colliders without one there are
        // skipped.
        Ref<Entity> entity = results[static_cast<std::size_t>(i)]->GetComponent<Entity>();
        if (entity) found.Add(entity);
    }

    std::shared_ptr<EntityList> inside = entities_;
    auto entered = std::make_shared<EntityList>();
    // Both differences are taken before any handler runs. With A and B inside and B and C found, A
    // has left and C has entered; the list becomes B for the exit event, then B and C for the
    // enter event.
    for (const Ref<Entity>& entity : found)
        if (IndexOfEntity(*inside, entity) < 0) entered->Add(entity);
    auto left = std::make_shared<EntityList>();
    for (const Ref<Entity>& entity : *inside)
        if (!found.Contains(entity)) left->Add(entity);

    // The list is up to date before each event, so handlers see its new contents.
    if (left->Count() > 0) {
        for (const Ref<Entity>& entity : *left) {
            // Each removal shifts the entities behind it, so the index is looked up afresh every
            // time.
            int32_t index = IndexOfEntity(*inside, entity);
            if (index >= 0) inside->RemoveAt(index);
        }
        Engine::Task<> exiting = onOverlapExit->Invoke(left);
        co_await exiting;
    }
    if (entered->Count() > 0) {
        for (const Ref<Entity>& entity : *entered) inside->Add(entity);
        Engine::Task<> entering = onOverlapEnter->Invoke(entered);
        co_await entering;
    }
    // Set only once the handlers have finished, so a constant area may start more passes while the
    // first still waits.
    if (overlapOnce) overlapStopped = true;
}

Engine::Task<> AreaOfEffect::FlashAndDie() {
    Engine::Task<> pass = UpdateOverlap();
    // Waiting for the pass includes its handlers, so flashTime counts from when they finish and
    // the object can live longer than that.
    co_await pass;
    Engine::WaitForSeconds flash(flashTime);
    co_await flash;
    Engine::Object::Destroy(Ref<Engine::Object>(gameObject()));
}

void AreaOfEffect::ShowAsPreview() {
    // Stopped before activation, so Update starts no pass once the object is active.
    overlapStopped = true;
    gameObject()->SetActive(true);
}

void AreaOfEffect::HideVisuals() {
    for (const Ref<Engine::Renderer>& renderer : GetComponentsInChildren<Engine::Renderer>()) renderer->enabled(false);
}

} // namespace DM
