/*
 * Walks outward from the tile that was hit and damages one tile after another. Impact and pierce
 * both lead into Damage, which picks the start tile, then steps through the lazy search of
 * BeastUtil. That search calls back into FilterNonScales, so the filter and the loop take turns
 * and the effect must stay alive until the walk ends.
 */
#include "game/battle/ability/ShatterEffect.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BeastUtil.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/MovePath.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(ShatterEffect, "DM") {
    type.Field("tileCount", &ShatterEffect::tileCount);
    type.Field("delay", &ShatterEffect::delay);
    type.Field("onlyScales", &ShatterEffect::onlyScales);
    type.Field("shatterSound", &ShatterEffect::shatterSound);
}

using Engine::Ref;
using Engine::Task;

Task<> ShatterEffect::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                         std::shared_ptr<MovePath>) {
    Task<> shatter = Damage(projectile, impact);
    co_await shatter;
}

Task<> ShatterEffect::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                         std::shared_ptr<MovePath>) {
    Task<> shatter = Damage(projectile, impact);
    co_await shatter;
}

bool ShatterEffect::FilterNonScales(Ref<Tile> tile) {
    // Null comes first because the lines below use the tile. A live tile without a BeastScale is
    // left out while onlyScales is set and kept when it is off.
    if (!tile) return true;
    if (onlyScales && !tile->GetComponent<BeastScale>()) return true;
    Ref<Entity> entity = tile->GetComponent<Entity>();
    return !entity || !entity->isAlive();
}

Task<> ShatterEffect::Damage(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": the event brought no impact record.");
    Ref<Tile> start;
    // Only the first entity hit counts. An empty list, a missing first entity or one without a
    // Tile leaves start empty, and the shatter ends without an error.
    if (impact->hitEntities.Count() > 0 && impact->hitEntities[0]) start = impact->hitEntities[0]->GetComponent<Tile>();
    if (!start) co_return;
    if (onlyScales && !start->GetComponent<BeastScale>()) co_return;  // a shatter only starts from a scale

    int32_t remaining = Resolve(tileCount, "tileCount");
    Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast()) throw Engine::NullReferenceException(name() + ": there is no fighting beast.");
    // The same variable limits both distance and number: with 6, the walk reaches six steps out
    // but stops after six tiles.
    const int32_t depth = Resolve(tileCount, "tileCount");
    BeastUtil::AdjacentTiles tiles =
        BeastUtil::GetAdjacentTiles(fight->beast(), start, depth, TileFilter(this, &ShatterEffect::FilterNonScales));

    // The next tile is asked for only after this one's point and pause.
    BeastUtil::AdjacentTiles::iterator it = tiles.begin();
    while (!(it == tiles.end())) {
        Ref<Tile> tile = *it;
        SoundController::I().PlayOneShot(shatterSound);
        Ref<Entity> target = tile->GetComponent<Entity>();
        Task<> dealt = DealDamage(1, projectile, impact, target, 0);
        co_await dealt;
        Engine::WaitForSeconds pause(delay);
        co_await pause;
        remaining = remaining - 1;
        // Leaving before the iterator advances spares a search step whose tile would go unused.
        if (remaining <= 0) break;
        ++it;
    }
}

} // namespace DM
