/*
 * Gives modifiers to the parts an area touches. OnAoeOverlap passes its prefab and the entities to
 * PlaceEssenceModifiers, a free function that takes the prefab as an argument and so can serve
 * other essences.
 */
#include "game/battle/avatar/AcidEssence.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/AcidEssenceModifier.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/fight/Entity.h"

namespace DM {

ENGINE_DEFINE_TYPE(AcidEssence, "DM") { type.Field("modifierPrefab", &AcidEssence::modifierPrefab); }

void PlaceEssenceModifiers(const Engine::Ref<TileModifier>& prefab, const Essence::EntityList& entities) {
    // Checked before the loop, so a missing prefab fails even for an empty list.
    if (!prefab) throw Engine::NullReferenceException("The essence has no modifier prefab.");
    // Walks a copy, so changes to the list while modifiers are added cannot upset the loop.
    for (const Engine::Ref<Entity>& entity : entities.ToArray()) {
        if (!entity) continue;
        Engine::Ref<BeastBreakable> part = entity->GetComponent<BeastBreakable>();
        if (!part) continue;
        // Also covers an entity listed twice: the first pass adds the modifier and the second
        // finds it.
        if (part->HasTileModifier(prefab)) continue;
        if (!entity->isAlive()) continue;
        if (entity->isBeastCore()) continue;
        part->AddTileModifier(Engine::Object::Instantiate(prefab));
    }
}

Engine::Task<> AcidEssence::OnAoeOverlap(std::shared_ptr<EntityList> entities) {
    if (entities) PlaceEssenceModifiers(Engine::Ref<TileModifier>(modifierPrefab), *entities);
    return Engine::CompletedTask();
}

} // namespace DM
