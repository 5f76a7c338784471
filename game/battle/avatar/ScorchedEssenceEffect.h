#pragma once
// ScorchedEssenceEffect: the burn the fire essence leaves on a part. While
// it stays (until its part dies) no breakable neighbour of the part can
// regrow: each attempt bursts on the neighbour, plays a sound and, after a
// short pause, is refused. It never spreads and outlives the essence.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "game/battle/avatar/RegrowVetoes.h"
#include "game/battle/avatar/TileModifier.h"

namespace Kelmo {
class PrefabPool;
}

namespace DM {

class DeathRecord;
class MeshGenerator;

class ScorchedEssenceEffect : public TileModifier {
    ENGINE_TYPE(ScorchedEssenceEffect, TileModifier)
public:
    // The pause before a veto answers.
    static constexpr float kVetoPause = 0.125f;

    ScorchedEssenceEffect() = default;

    // Serialized, in this order.
    Engine::String stopRegrowthSound;
    Engine::Ref<MeshGenerator> meshGenerator;
    // A pool of ParticleEffect copies.
    Engine::Ref<Kelmo::PrefabPool> burnParticlesPool;

    // The vetoes registered on the neighbours; empty until started.
    Engine::List<RegrowVetoEntry> regrowVetoes;

    void StartEvents() override;
    void StopEvents() override;

    void SpawnParticles(Engine::Vector3 position);
    Engine::Task<bool> OnAdjacentTileTryRegrow(Engine::Vector2 tileCenter);
    Engine::Task<> OnPartDie(std::shared_ptr<DeathRecord> record);
};

} // namespace DM
