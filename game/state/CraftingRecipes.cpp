/*
 * Loads the spark types and results that recipes name by reference, then finds the recipe for a
 * given set of sparks. Reading the asset rejects null entries, Init starts the loads, and
 * FindMatch compares what has arrived. Init must come before FindMatch, which passes over a recipe
 * until its sparks are complete.
 */
#include "game/state/CraftingRecipes.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/AssetGroup.h"

namespace DM {

using Engine::Ref;
using Engine::String;

ENGINE_DEFINE_TYPE(CraftingRecipes, "DM") {
    type.Field("recipes", &CraftingRecipes::recipes);
    type.AfterRead(&CraftingRecipes::Validate);
}

// A nested record: registered by hand under the enclosing type's name.
const Engine::TypeInfo& CraftingRecipes::Recipe::StaticType() {
    static const Engine::TypeInfo& info =
        Engine::TypeBuilder<Recipe>::Build("Recipe", "DM.CraftingRecipes", &Recipe::EngineDescribe);
    return info;
}
namespace {
// Calls StaticType during static initialization, so the record is registered even if no other code
// asks for it; the comma expression only supplies a value to store.
[[maybe_unused]] const bool craftingRecipeRegistered = (static_cast<void>(CraftingRecipes::Recipe::StaticType()), true);
} // namespace
void CraftingRecipes::Recipe::EngineDescribe(Engine::TypeBuilder<Recipe>& type) {
    type.Field("sparkReferences", &Recipe::sparkReferences);
    type.Field("resultReference", &Recipe::resultReference);
}

void CraftingRecipes::Validate() {
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        // The index in the message counts from 0.
        if (!recipes[i])
            throw Engine::ArgumentException(
                Engine::Format("Recipe {0} of the crafting recipes '{1}' is empty.", static_cast<int64_t>(i), name()));
    }
}

String CraftingRecipes::RequesterText() const { return "the crafting recipes '" + name() + "'"; }

void CraftingRecipes::Init() {
    Ref<AssetManager> assets = AssetManager::I();
    const String requester = RequesterText();
    for (const std::shared_ptr<Recipe>& recipe : recipes) {
        if (!recipe) continue;
        // The list's existence marks the recipe as prepared, so it is created before the loads
        // that fill it.
        if (!recipe->sparks) {
            recipe->sparks = std::make_shared<std::vector<Ref<SparkData>>>();
            for (const AssetReferenceSparkData& reference : recipe->sparkReferences)
                assets->LoadInto<SparkData>(reference, recipe->sparks, AssetGroup::Global, requester);
        }
        if (recipe->result == nullptr) {
            // Captures its own shared pointer, which keeps the recipe alive for a load that
            // finishes late.
            LoadCallback<Equipment> store = [recipe](Ref<Equipment> result) { recipe->result = result; };
            assets->Load<Equipment>(recipe->resultReference, store, AssetGroup::Global, requester);
        }
    }
}

namespace {

// The set of objects named, by identity, without order or repeats.
std::vector<const void*> IdentitySet(std::vector<const void*> identities) {
    std::sort(identities.begin(), identities.end());
    // unique drops only neighbouring repeats, hence the sort: B, A, B becomes A, B, B and then A,
    // B.
    identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
    return identities;
}

} // namespace

std::shared_ptr<CraftingRecipes::Recipe> CraftingRecipes::FindMatch(std::span<const Ref<SparkData>> sparks) const {
    std::vector<const void*> given;
    for (const Ref<SparkData>& spark : sparks) {
        if (spark != nullptr) given.push_back(spark.identity());
    }
    given = IdentitySet(std::move(given));

    for (const std::shared_ptr<Recipe>& recipe : recipes) {
        if (!recipe) continue;
        // Tested recipe by recipe: an empty list, or a match further up, returns without reaching
        // it.
        if (!recipe->sparks)
            throw Engine::InvalidOperationException("The crafting recipes '" + name() +
                                                    "' cannot be matched before Init has started their loads.");
        // A recipe still waiting for a spark type (or missing one that failed) matches nothing.
        if (!recipe->hasAllSparks()) continue;
        std::vector<const void*> needed;
        for (const Ref<SparkData>& spark : *recipe->sparks) needed.push_back(spark.identity());
        // A recipe listing A, A, B needs three loads to be complete but compares as the set A, B.
        if (IdentitySet(std::move(needed)) == given) return recipe;
    }
    return nullptr;
}

} // namespace DM
