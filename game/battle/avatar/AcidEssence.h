#pragma once
// AcidEssence and FireEssence: each puts a new modifier of its own kind on
// every part it touches that may take one: a breakable part without a
// modifier of that kind, alive, and not a core (tested in that order). A
// part so carries at most one of each; acid and fire together leave both.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/Essence.h"

namespace DM {

class AcidEssenceModifier;
class ScorchedEssenceEffect;
class TileModifier;

// The shared rule: a copy of `prefab` on each eligible entity's part, in list order.
void PlaceEssenceModifiers(const Engine::Ref<TileModifier>& prefab, const Essence::EntityList& entities);

class AcidEssence : public Essence {
    ENGINE_TYPE(AcidEssence, Essence)
public:
    AcidEssence() = default;

    // Serialized.
    Engine::Ref<AcidEssenceModifier> modifierPrefab;

    Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities) override;
};

} // namespace DM
