#include "game/battle/fight/TileDamageEffect.h"

#include "game/battle/beast/Tile.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(TileDamageEffect, "DM") {}

namespace {
using DeathHandler = Engine::Delegate<void(std::shared_ptr<DeathRecord>)>;
using PlainHandler = Engine::Delegate<void()>;
} // namespace

void TileDamageEffect::Awake() {
    entity_ = GetComponent<Entity>();
    tile_ = GetComponent<Tile>();
    if (!entity_) return;
    entity_->onDie->Add(DeathHandler(this, &TileDamageEffect::OnDie));
    entity_->onResurrect->Add(PlainHandler(this, &TileDamageEffect::OnResurrect));
}

void TileDamageEffect::OnDestroy() {
    if (!entity_) return;
    entity_->onDie->Remove(DeathHandler(this, &TileDamageEffect::OnDie));
    entity_->onResurrect->Remove(PlainHandler(this, &TileDamageEffect::OnResurrect));
}

void TileDamageEffect::OnDie(std::shared_ptr<DeathRecord> record) {
    lastDeath = std::move(record);
    if (tile_) tile_->DisableCollision();
}

void TileDamageEffect::OnResurrect() {
    if (tile_) tile_->EnableCollision();
}

} // namespace DM
