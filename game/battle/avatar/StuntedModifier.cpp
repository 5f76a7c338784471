/*
 * Blocks regrowth around one beast part by registering a veto with its neighbours, and removes
 * itself when the part dies. StartEvents fills regrowVetoes and StopEvents hands the same list
 * back to be undone. On a redirect part only the overlay and the opening burst happen.
 */
#include "game/battle/avatar/StuntedModifier.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/SoundController.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

ENGINE_DEFINE_TYPE(StuntedModifier, "DM") {
    type.Field("stopRegrowthSound", &StuntedModifier::stopRegrowthSound);
    type.Field("meshGenerator", &StuntedModifier::meshGenerator);
    type.Field("particlesPool", &StuntedModifier::particlesPool);
}

namespace {
using DeathHandler = Entity::DeathEvent::AsyncHandler;
}  // namespace

void StuntedModifier::StartEvents() {
    // Done before the redirect check, because a visual copy needs its overlay too.
    SetupOverlay(meshGenerator);
    if (!isRedirectEntity()) {
        beastPart->entity()->onDie->Add(DeathHandler(this, &StuntedModifier::OnPartDie));
        // The callback holds a counted reference, so the modifier it calls is kept referenced as
        // long as the veto is stored.
        Engine::Ref<StuntedModifier> self(this);
        RegrowVetoes::AddAround(
            beastPart, [self](Engine::Vector2 centre) { return self->OnAdjacentTileTryRegrow(centre); },
            regrowVetoes);
    }
    const Engine::Vector2 own = beastPart->tile()->GetCenter();
    SpawnParticles(Engine::Vector3(own.x, own.y, 0.0f));
}

void StuntedModifier::StopEvents() {
    // The object can be destroyed before a part was ever set, or after the beast is gone, so both
    // are tested before the part's entity is touched.
    if (!beastPart || !beastPart->beast() || isRedirectEntity()) {
        // Nothing left to unsubscribe from; only the own bookkeeping goes.
        regrowVetoes.Clear();
        return;
    }
    beastPart->entity()->onDie->Remove(DeathHandler(this, &StuntedModifier::OnPartDie));
    RegrowVetoes::RemoveAll(regrowVetoes);
}

// The centre passed in places the burst on the tile trying to regrow, not on this modifier's own.
// Burst and sound start first, and the refusal follows 0.125 seconds later.
Engine::Task<bool> StuntedModifier::OnAdjacentTileTryRegrow(Engine::Vector2 centre) {
    SpawnParticles(Engine::Vector3(centre.x, centre.y, 0.0f));
    SoundController::I().PlayOneShot(stopRegrowthSound);
    Engine::WaitForSeconds pause(kVetoPause);
    co_await pause;
    co_return false;
}

void StuntedModifier::SpawnParticles(Engine::Vector3 position) { RegrowVetoes::SpawnBurst(particlesPool, position); }

Engine::Task<> StuntedModifier::OnPartDie(std::shared_ptr<DeathRecord>) {
    // Removal is only a request to the part, with nothing to wait for, hence the finished task.
    RemoveSelf();
    return Engine::CompletedTask();
}

} // namespace DM
