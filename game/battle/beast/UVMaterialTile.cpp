/*
 * Resolves its tile on demand, so a lookup that found nothing is repeated next time.
 */
#include "game/battle/beast/UVMaterialTile.h"

#include "game/battle/beast/Tile.h"

namespace DM {

ENGINE_DEFINE_TYPE(UVMaterialTile, "DM") { type.Requires<Tile>(); }

Engine::Ref<Tile> UVMaterialTile::tile() {
    if (!tile_) tile_ = GetComponent<Tile>();
    return tile_;
}

} // namespace DM
