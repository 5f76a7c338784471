/*
 * Lets a tile modifier have a say in whether the parts around it regrow, and plays a pooled
 * particle burst. AddAround hooks a veto into each adjacent breakable and records it in the
 * caller's list; RemoveAll takes that same list to unhook them. SpawnBurst is independent of both
 * and returns its effect to the pool when it finishes.
 */
#include "game/battle/avatar/RegrowVetoes.h"

#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/dialogue/ParticleEffect.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM::RegrowVetoes {

void AddAround(const Engine::Ref<BeastBreakable>& part, const Answer& answer, Engine::List<RegrowVetoEntry>& into) {
    Engine::Ref<Battle::Beast> beast = part->beast();
    // Thrown before any veto is added, so the caller's list is unchanged on this failure.
    if (!beast || !beast->tileAdjacencyMatrix())
        throw Engine::NullReferenceException(part->name() + ": regrowth vetoes need the beast's tile adjacency.");
    Engine::List<Engine::Ref<Tile>> neighbours = beast->tileAdjacencyMatrix()->GetAdjacentTiles(part->tile());
    for (const Engine::Ref<Tile>& tile : neighbours.ToArray()) {
        Engine::Ref<BeastBreakable> neighbour = tile ? tile->GetComponent<BeastBreakable>() : nullptr;
        if (!neighbour) continue;
        // Each veto is its own delegate: its identity is a token only it holds.
        auto token = std::make_shared<char>();
        // The lambda captures the token to keep it alive as long as the delegate; once freed, its
        // address could be reused and two vetoes might compare equal. The answer is asked for the
        // neighbour's centre, not the part's.
        BeastBreakable::RegrowVeto veto = BeastBreakable::RegrowVeto::Bind(
            token.get(), [token, answer, tile]() -> Engine::Task<bool> { return answer(tile->GetCenter()); });
        neighbour->onTryRegrow.Add(veto);
        // The delegate is stored because removal needs this very identity; binding again would
        // make a different one.
        into.Add(RegrowVetoEntry{tile, veto});
    }
}

void RemoveAll(Engine::List<RegrowVetoEntry>& vetoes) {
    for (const RegrowVetoEntry& entry : vetoes.ToArray()) {
        // Tiles that are gone by now are skipped, as are those without a breakable.
        if (!entry.tile) continue;
        if (Engine::Ref<BeastBreakable> neighbour = entry.tile->GetComponent<BeastBreakable>())
            neighbour->onTryRegrow.Remove(entry.handler);
    }
    // With the list emptied, a second call does nothing.
    vetoes.Clear();
}

void SpawnBurst(const Engine::Ref<Kelmo::PrefabPool>& pool, Engine::Vector3 position) {
    // Without its pool a modifier still vetoes; it only shows no burst.
    if (!pool) {
        Engine::Debug::LogWarning("A tile modifier has no particle pool; its burst is not shown.");
        return;
    }
    Engine::Ref<ParticleEffect> effect = pool->Spawn<ParticleEffect>();
    if (!effect) throw Engine::NullReferenceException(pool->name() + ": the pool gave no particle effect.");
    // Placed before Play, so the burst starts at the requested position.
    effect->transform()->position(position);
    effect->Play();
    Engine::Ref<Kelmo::PrefabPool> home = pool;
    effect->onFinished += Engine::Action<>::Handler::Bind(effect.identity(), [home, effect] {
        // A pooled effect can be spawned again, and a handler left behind would despawn it once
        // more at its next finish. Clearing also ends the reference the effect holds to itself
        // through this handler.
        effect->onFinished = Engine::Action<>();
        if (home) home->Despawn(effect);
    });
}

} // namespace DM::RegrowVetoes
