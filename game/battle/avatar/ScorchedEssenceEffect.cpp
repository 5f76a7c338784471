/*
 * Marks a beast part as burnt and blocks regrowth around it. StartEvents sets up the overlay,
 * listens for the part's death, registers a veto on the neighbours and plays a burst on the part.
 * Each veto leads back to OnAdjacentTileTryRegrow, and StopEvents undoes the registrations held in
 * regrowVetoes. OnPartDie ends the effect by having it remove itself.
 */
#include "game/battle/avatar/ScorchedEssenceEffect.h"

#include "engine/async/Waits.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"
#include "game/core/MeshGenerator.h"
#include "game/core/SoundController.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

ENGINE_DEFINE_TYPE(ScorchedEssenceEffect, "DM") {
    type.Field("stopRegrowthSound", &ScorchedEssenceEffect::stopRegrowthSound);
    type.Field("meshGenerator", &ScorchedEssenceEffect::meshGenerator);
    type.Field("burnParticlesPool", &ScorchedEssenceEffect::burnParticlesPool);
}

namespace {
using DeathHandler = Entity::DeathEvent::AsyncHandler;
}  // namespace

void ScorchedEssenceEffect::StartEvents() {
    SetupOverlay(meshGenerator);
    // A redirect entity gets the overlay and the burst but no death handler and no vetoes, and
    // StopEvents tests the same condition so that it removes only what was added.
    if (!isRedirectEntity()) {
        beastPart->entity()->onDie->Add(DeathHandler(this, &ScorchedEssenceEffect::OnPartDie));
        Engine::Ref<ScorchedEssenceEffect> self(this);
        RegrowVetoes::AddAround(
            beastPart, [self](Engine::Vector2 centre) { return self->OnAdjacentTileTryRegrow(centre); },
            regrowVetoes);
    }
    const Engine::Vector2 own = beastPart->tile()->GetCenter();
    SpawnParticles(Engine::Vector3(own.x, own.y, 0.0f));
}

void ScorchedEssenceEffect::StopEvents() {
    // Without the part or its beast the neighbours can't be reached through them, so the entries
    // are just dropped and no handler is removed.
    if (!beastPart || !beastPart->beast() || isRedirectEntity()) {
        regrowVetoes.Clear();
        return;
    }
    beastPart->entity()->onDie->Remove(DeathHandler(this, &ScorchedEssenceEffect::OnPartDie));
    RegrowVetoes::RemoveAll(regrowVetoes);
}

void ScorchedEssenceEffect::SpawnParticles(Engine::Vector3 position) {
    RegrowVetoes::SpawnBurst(burnParticlesPool, position);
}

Engine::Task<bool> ScorchedEssenceEffect::OnAdjacentTileTryRegrow(Engine::Vector2 tileCenter) {
    SpawnParticles(Engine::Vector3(tileCenter.x, tileCenter.y, 0.0f));
    SoundController::I().PlayOneShot(stopRegrowthSound);
    Engine::WaitForSeconds pause(kVetoPause);
    // The regrowing neighbour gets its answer only after this wait, so the burst and sound come
    // before the refusal.
    co_await pause;
    co_return false;
}

Engine::Task<> ScorchedEssenceEffect::OnPartDie(std::shared_ptr<DeathRecord>) {
    RemoveSelf();
    return Engine::CompletedTask();
}

} // namespace DM
