/*
 * Registers the upgrade recipes with the engine's type system, checks them after a read and
 * resolves their references to loaded objects. Validate throws on a null recipe or cost; Init then
 * requests the equipment and spark types, and the load callbacks fill in the recipes and costs.
 * FindMatch compares against those filled members, so it can find a piece only once Init has run
 * and that piece's load has finished.
 */
#include "game/state/UpgradeRecipes.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"

namespace DM {

using Engine::Ref;
using Engine::String;

ENGINE_DEFINE_TYPE(UpgradeRecipes, "DM") {
    type.Field("recipes", &UpgradeRecipes::recipes);
    type.AfterRead(&UpgradeRecipes::Validate);
}

ENGINE_DEFINE_TYPE(SparkCost, "DM") {
    type.Field("sparkReference", &SparkCost::sparkReference);
    type.Field("amount", &SparkCost::amount);
}

// A nested record: registered by hand under the enclosing type's name.
const Engine::TypeInfo& UpgradeRecipes::Recipe::StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Recipe>::Build("Recipe", "DM.UpgradeRecipes", &Recipe::EngineDescribe);
    return info;
}
namespace {
// Initializing this constant calls StaticType, which registers the nested record at static
// initialization instead of at its first use.
[[maybe_unused]] const bool upgradeRecipeRegistered = (static_cast<void>(UpgradeRecipes::Recipe::StaticType()), true);
} // namespace
void UpgradeRecipes::Recipe::EngineDescribe(Engine::TypeBuilder<Recipe>& type) {
    type.Field("costs", &Recipe::costs);
    type.Field("equipmentReference", &Recipe::equipmentReference);
}

void UpgradeRecipes::Validate() {
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // Indices in the messages count from 0, so an empty first entry is reported as recipe 0.
        if (!recipes[i])
            throw Engine::ArgumentException(
                Engine::Format("Recipe {0} of the upgrade recipes '{1}' is empty.", static_cast<int64_t>(i), name()));
        for (std::size_t c = 0; c < recipes[i]->costs.size(); ++c) {
            if (!recipes[i]->costs[c])
                throw Engine::ArgumentException(Engine::Format("Cost {0} of recipe {1} of the upgrade recipes '{2}' is empty.",
                                                               static_cast<int64_t>(c), static_cast<int64_t>(i), name()));
        }
    }
}

String UpgradeRecipes::RequesterText() const { return "the upgrade recipes '" + name() + "'"; }

void UpgradeRecipes::Init() {
    Ref<AssetManager> assets = AssetManager::I();
    const String requester = RequesterText();
    for (const std::shared_ptr<Recipe>& recipe : recipes) {
        // Validate runs only after a read, so a list filled in code can still hold nulls.
        if (!recipe) continue;
        // The callback holds the shared pointer by value, which keeps the recipe alive until the
        // load reports, even if the list changes meanwhile.
        LoadCallback<Equipment> storeEquipment = [recipe](Ref<Equipment> equipment) { recipe->equipment = equipment; };
        assets->Load<Equipment>(recipe->equipmentReference, storeEquipment, AssetGroup::Global, requester);
        for (const std::shared_ptr<SparkCost>& cost : recipe->costs) {
            if (!cost) continue;
            LoadCallback<SparkData> storeSpark = [cost](Ref<SparkData> spark) { cost->spark = spark; };
            assets->Load<SparkData>(cost->sparkReference, storeSpark, AssetGroup::Global, requester);
        }
    }
}

std::shared_ptr<UpgradeRecipes::Recipe> UpgradeRecipes::FindMatch(const Ref<Equipment>& equipment) const {
    for (const std::shared_ptr<Recipe>& recipe : recipes) {
        if (recipe && recipe->equipment == equipment) return recipe;
    }
    return nullptr;
}

} // namespace DM
