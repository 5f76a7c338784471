#pragma once
// CraftingRecipes: the home base's crafting recipes, a designer data asset. A
// recipe turns a set of spark types, put into the crafting menu's slots, into
// one piece of equipment. The asset names sparks and results by reference;
// Init loads them into the global asset group and keeps them on the recipes
// (they arrive later, as their loads finish), and FindMatch looks a recipe up.
#include <concepts>
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/core/AssetManager.h"
#include "game/core/AssetReferenceEquipment.h"
#include "game/core/AssetReferenceSparkData.h"
#include "game/data/Equipment.h"
#include "game/data/SparkData.h"

namespace DM {

class CraftingRecipes : public Engine::ScriptableObject {
    ENGINE_TYPE(CraftingRecipes, Engine::ScriptableObject)
public:
    class Recipe {
        ENGINE_TYPE(Recipe, void)
    public:
        Recipe() = default;

        // Serialized: the spark types the recipe takes and what it makes.
        std::vector<AssetReferenceSparkData> sparkReferences;
        AssetReferenceEquipment resultReference;

        // Not serialized. The spark types loaded so far (in the order their
        // loads finished); null until Init.
        AssetCollection<SparkData> sparks;
        // Not serialized; none until its load has finished.
        Engine::Ref<Equipment> result;

        // Every spark type of the recipe has arrived.
        bool hasAllSparks() const noexcept { return sparks && sparks->size() == sparkReferences.size(); }
    };

    CraftingRecipes() = default;

    // Serialized: tried in this order by FindMatch. A null entry is refused
    // when the asset is read.
    std::vector<std::shared_ptr<Recipe>> recipes;

    // Starts the loads of every recipe's spark types and result and returns
    // at once. A recipe prepared by an earlier call starts no new spark
    // loads; one whose result has arrived starts no new result load. A
    // reference that cannot be loaded is logged and its member stays empty.
    void Init();

    // The first recipe whose spark types, taken as a set, equal the set of the
    // given ones (empty slots and repeats ignored, order free), or none. A
    // recipe matches only once all its spark types have loaded.
    // InvalidOperationException when Init has not run.
    std::shared_ptr<Recipe> FindMatch(std::span<const Engine::Ref<SparkData>> sparks) const;
    template <class... S>
        requires(std::convertible_to<const S&, Engine::Ref<SparkData>> && ...)
    std::shared_ptr<Recipe> FindMatch(const S&... sparks) const {
        const std::vector<Engine::Ref<SparkData>> slots{Engine::Ref<SparkData>(sparks)...};
        return FindMatch(std::span<const Engine::Ref<SparkData>>(slots));
    }

    // Who asks the asset manager for this asset's loads.
    Engine::String RequesterText() const;

private:
    void Validate();
};

} // namespace DM
