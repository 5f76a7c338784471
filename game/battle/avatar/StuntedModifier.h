#pragma once
// StuntedModifier: a tile that stops its neighbours from regrowing. The
// beast's regrowth search does not pass on from the tiles next to it, and it
// vetoes the regrowth of every breakable neighbour (a burst on the
// neighbour, a sound, a short pause, then no). It stays until its part dies.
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

class StuntedModifier : public TileModifier {
    ENGINE_TYPE(StuntedModifier, TileModifier)
public:
    // The pause before a veto answers.
    static constexpr float kVetoPause = 0.125f;

    StuntedModifier() = default;

    // Serialized, in this order.
    Engine::String stopRegrowthSound;
    Engine::Ref<MeshGenerator> meshGenerator;
    // A pool of ParticleEffect copies.
    Engine::Ref<Kelmo::PrefabPool> particlesPool;

    // The vetoes registered on the neighbours; empty until started.
    Engine::List<RegrowVetoEntry> regrowVetoes;

    void StartEvents() override;
    void StopEvents() override;

    Engine::Task<bool> OnAdjacentTileTryRegrow(Engine::Vector2 centre);
    void SpawnParticles(Engine::Vector3 position);
    Engine::Task<> OnPartDie(std::shared_ptr<DeathRecord> death);
};

} // namespace DM
