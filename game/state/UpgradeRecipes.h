#pragma once
// UpgradeRecipes: what upgrading each piece of equipment costs, a designer
// data asset: per piece, an amount of sparks per spark type. The asset names
// equipment and sparks by reference; Init loads them into the global asset
// group and keeps them on the recipes (they arrive later), and FindMatch
// finds the recipe of a piece.
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/core/AssetReferenceEquipment.h"
#include "game/data/Equipment.h"
#include "game/state/SparkCost.h"

namespace DM {

class UpgradeRecipes : public Engine::ScriptableObject {
    ENGINE_TYPE(UpgradeRecipes, Engine::ScriptableObject)
public:
    class Recipe {
        ENGINE_TYPE(Recipe, void)
    public:
        Recipe() = default;

        // Serialized: the sparks the upgrade costs and the piece it upgrades.
        std::vector<std::shared_ptr<SparkCost>> costs;
        AssetReferenceEquipment equipmentReference;

        // Not serialized; none until its load has finished.
        Engine::Ref<Equipment> equipment;
    };

    UpgradeRecipes() = default;

    // Serialized: tried in this order by FindMatch. Null entries (recipes or
    // costs) are refused when the asset is read.
    std::vector<std::shared_ptr<Recipe>> recipes;

    // Starts, for every recipe, the load of its equipment and of each cost's
    // spark type, and returns at once; each arrival is stored on its recipe or
    // cost. Every call asks again (the asset manager hands repeated requests
    // the same load). A reference that cannot be loaded is logged and its
    // member stays empty.
    void Init();

    // The first recipe whose loaded equipment equals `equipment` (the engine's
    // equality: with none, the first recipe whose equipment has not arrived),
    // or none.
    std::shared_ptr<Recipe> FindMatch(const Engine::Ref<Equipment>& equipment) const;

    // Who asks the asset manager for this asset's loads.
    Engine::String RequesterText() const;

private:
    void Validate();
};

} // namespace DM
