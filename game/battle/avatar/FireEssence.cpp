/*
 * Passes the touched entities and its modifier prefab to the shared placing function and completes
 * at once; a null list places nothing.
 */
#include "game/battle/avatar/FireEssence.h"

#include "game/battle/avatar/ScorchedEssenceEffect.h"

namespace DM {

ENGINE_DEFINE_TYPE(FireEssence, "DM") { type.Field("modifierPrefab", &FireEssence::modifierPrefab); }

Engine::Task<> FireEssence::OnAoeOverlap(std::shared_ptr<EntityList> entities) {
    if (entities) PlaceEssenceModifiers(Engine::Ref<TileModifier>(modifierPrefab), *entities);
    return Engine::CompletedTask();
}

} // namespace DM
