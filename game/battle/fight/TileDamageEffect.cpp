/*
 * Turns the entity's damage, death and resurrection events into effects on the tile of the same
 * object. Damage flashes the tile; death switches collision off at once and hides the tile after a
 * delay; resurrection undoes both. DieRun and OnResurrect share deathCounter, which tells a
 * waiting death whether it still counts.
 */
#include "game/battle/fight/TileDamageEffect.h"

#include "engine/async/Waits.h"
#include "engine/core/Color.h"
#include "game/battle/ability/DeathRecord.h"
#include "game/battle/beast/ShatteredTileFragment.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAfterImage.h"
#include "game/battle/fight/Entity.h"
#include "kelmo/helpers/ZeRereGeneral.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileDamageEffect, "DM") {
    type.Requires<Entity>();
    type.Requires<Tile>();
}

namespace {
using DamageHandler = Engine::Delegate<void(std::shared_ptr<DamageRecord>)>;
using DeathHandler = Engine::Delegate<void(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<void()>;
} // namespace

void TileDamageEffect::Awake() {
    entity_ = GetComponent<Entity>();
    tile_ = GetComponent<Tile>();
    // Without an entity there are no events to follow, and OnDestroy skips the removal in the same
    // way.
    if (!entity_) return;
    entity_->onDamaged->Add(DamageHandler(this, &TileDamageEffect::OnDamaged));
    entity_->onDie->Add(DeathHandler(this, &TileDamageEffect::OnDie));
    entity_->onResurrect->Add(PlainHandler(this, &TileDamageEffect::OnResurrect));
}

void TileDamageEffect::OnDestroy() {
    if (!entity_) return;
    entity_->onDamaged->Remove(DamageHandler(this, &TileDamageEffect::OnDamaged));
    entity_->onDie->Remove(DeathHandler(this, &TileDamageEffect::OnDie));
    entity_->onResurrect->Remove(PlainHandler(this, &TileDamageEffect::OnResurrect));
}

void TileDamageEffect::OnDamaged(std::shared_ptr<DamageRecord>) {
    if (tile_) tile_->Flash(Kelmo::ZeRere::Alpha(Engine::Color::white(), 0.5f), kFlashSeconds);
}

void TileDamageEffect::OnDie(std::shared_ptr<DeathRecord> record) { Engine::FireAndForget(DieRun(std::move(record))); }

Engine::Task<> TileDamageEffect::DieRun(std::shared_ptr<DeathRecord> record) {
    lastDeath = record;
    if (tile_) tile_->DisableCollision();
    // This death might take number 1; a resurrection during the wait makes the counter 2, so the
    // resumed run leaves the tile shown. A further death also outdates it.
    const int32_t death = ++deathCounter;
    Engine::WaitForSeconds wait(kHideDelay);
    co_await wait;
    // A resurrection in the meantime dropped this hide.
    if (deathCounter != death || !tile_) co_return;
    Engine::Ref<Tile> owner = tile_;
    owner->Hide();
    // An entity that killed itself is hidden without after-image or fragments. A null record does
    // not count as such, so the fragments then get a null damage record.
    const bool bySelf = record && entity_ && record->attackingEntity().identity() == entity_.identity();
    if (bySelf) co_return;
    TileAfterImage::SpawnAfterImage(owner);
    ShatteredTileFragment::ShatterTile(owner, record ? record->damageRecord : nullptr);
}

void TileDamageEffect::OnResurrect() {
    if (tile_) {
        tile_->EnableCollision();
        tile_->Show();
    }
    // Drops a hide still waiting in DieRun, which would otherwise remove the tile just shown.
    ++deathCounter;
}

} // namespace DM
