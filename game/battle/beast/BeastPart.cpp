#include "game/battle/beast/BeastPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BeastShaders.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/TileDamageEffect.h"
#include "kelmo/helpers/ZeRereScene.h"

namespace DM {

// Every part sits on a tile that can be hit: an entity, a tile and a collider.
ENGINE_DEFINE_TYPE(BeastPart, "DM") {
    type.Requires<Entity>();
    type.Requires<Tile>();
    type.Requires<Engine::Collider2D>();
}

void BeastPart::Reset() {
    gameObject()->AddComponent<TileDamageEffect>();
    if (!GetComponent<BeastShaders>()) gameObject()->AddComponent<BeastShaders>();
    gameObject()->tag(tag());
    // -1: no layer is excepted.
    Kelmo::ZeRere::SetLayerRecursive(gameObject(), layer(), -1);
}

void BeastPart::Awake() {
    entity_ = GetComponent<Entity>();
    tile_ = GetComponent<Tile>();
    beast_ = GetComponentInParent<Battle::Beast>();
}

} // namespace DM
