// Type registrations of the types declared ahead of their own work.
#include "game/battle/avatar/StuntedModifier.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastThorn.h"

namespace DM {

ENGINE_DEFINE_TYPE(BeastAttack, "DM") { type.Field("attackingTiles", &BeastAttack::attackingTiles); }

const Engine::List<Engine::Ref<Entity>>& BeastAttack::attackingEntities() {
    if (!attackingEntities_) {
        attackingEntities_.emplace();
        for (const Engine::Ref<TileData>& tile : attackingTiles)
            attackingEntities_->Add(tile ? tile->entity() : Engine::Ref<Entity>());
    }
    return *attackingEntities_;
}
ENGINE_DEFINE_TYPE(BeastThorn, "DM") {}
ENGINE_DEFINE_TYPE(StuntedModifier, "DM") {}

} // namespace DM
