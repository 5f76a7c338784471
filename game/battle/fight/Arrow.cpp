/*
 * Listens for the end of its projectile's move and answers with a coroutine that destroys the
 * whole game object, not just this component.
 */
#include "game/battle/fight/Arrow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DM {

ENGINE_DEFINE_TYPE(Arrow, "DM") { type.Requires<Projectile>(); }

void Arrow::Awake() {
    projectile_ = GetComponent<Projectile>();
    projectile_->onEndMove += Projectile::EndMoveEvent::SyncHandler(this, &Arrow::OnEndMove);
}

void Arrow::OnEndMove(Engine::Ref<Projectile> shot, std::shared_ptr<MovePath> path) {
    StartCoroutine(DestroyNextFrame());
}

Engine::Coroutine Arrow::DestroyNextFrame() {
    // Waiting a frame lets the remaining handlers of the same event run while the object still
    // exists.
    co_yield nullptr;
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
