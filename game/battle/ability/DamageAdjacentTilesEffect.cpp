/*
 * Spreads a hit to the neighbouring beast tiles. Both projectile hooks lead to Damage, which works
 * in three passes: it collects the tiles among the hit entities, builds an ordered list of them
 * and their neighbours without repeats, then damages that list one tile at a time. The list is
 * complete before the first damage, so tiles that die along the way do not change which ones are
 * visited.
 */
#include "game/battle/ability/DamageAdjacentTilesEffect.h"

#include <unordered_set>
#include <vector>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(DamageAdjacentTilesEffect, "DM") {
    type.Field("damage", &DamageAdjacentTilesEffect::damage);
    type.Field("hitPause", &DamageAdjacentTilesEffect::hitPause);
}

using Engine::Ref;
using Engine::Task;

int32_t DamageAdjacentTilesEffect::realDamage() const { return Resolve(damage, "damage"); }

Task<> DamageAdjacentTilesEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                     std::shared_ptr<MovePath>) {
    Task<> dealt = Damage(projectile, impact);
    co_await dealt;
}

Task<> DamageAdjacentTilesEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                                     std::shared_ptr<MovePath>) {
    Task<> dealt = Damage(projectile, impact);
    co_await dealt;
}

Task<> DamageAdjacentTilesEffect::Damage(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    // Resolved once up front, so each tile gets the same base damage even if an earlier hit
    // changes the variable.
    const int32_t amount = realDamage();
    Ref<FightManager> fight = FightManager::I();
    // The beast, matrix and record are checked before the hit tiles, so their absence throws even
    // for a hit that touched no tile.
    if (!fight || !fight->beast()) throw Engine::NullReferenceException(name() + ": there is no fighting beast.");
    Ref<TileAdjacencyMatrix> matrix = fight->beast()->GetComponent<TileAdjacencyMatrix>();
    if (!matrix) throw Engine::NullReferenceException(name() + ": the beast has no tile adjacency matrix.");
    if (!impact) throw Engine::NullReferenceException(name() + ": a hit without its record.");

    std::vector<Ref<Tile>> hitTiles;
    for (const Ref<Entity>& entity : impact->hitEntities) {
        if (!entity) continue;  // destroyed since the hit
        Ref<Tile> tile = entity->GetComponent<Tile>();
        if (tile) hitTiles.push_back(tile);
    }
    if (hitTiles.empty()) co_return;

    // The tiles in the order they were first added, each once.
    std::vector<Ref<Tile>> tiles;
    // The set only answers whether a tile was seen; the vector keeps the order, which an unordered
    // set would not.
    std::unordered_set<const void*> added;
    auto add = [&tiles, &added](const Ref<Tile>& tile) {
        if (added.insert(tile.identity()).second) tiles.push_back(tile);
    };
    // Say A and B are hit, A borders B and C, and B borders A and D. A brings in A, B, C; B then
    // adds only D, giving A, B, C, D, with B damaged once.
    for (const Ref<Tile>& hit : hitTiles) {
        add(hit);
        for (const Ref<Tile>& next : matrix->GetAdjacentTiles(hit)) add(next);
    }

    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Tested at the tile's turn, not when the list is built, because the awaits in between
        // leave time for a tile to die or be destroyed.
        if (!tiles[i]) continue;
        Ref<Entity> entity = tiles[i]->GetComponent<Entity>();
        if (!entity || !entity->isAlive()) continue;
        Task<> dealt = DealDamage(amount, projectile, impact, entity, 0);
        co_await dealt;
        // The last damaged tile is followed by a pause too: three living tiles at the default 0.1
        // add about 0.3 seconds before the task completes.
        Engine::WaitForSeconds pause(hitPause);
        co_await pause;
    }
}

} // namespace DM
