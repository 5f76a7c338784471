// Crafting and upgrade recipes: spark sets matched in any slot order with
// empty slots and repeats ignored, the earlier of two equal recipes winning,
// a recipe matching only once all its sparks have loaded; Init preparing a
// recipe once; upgrade recipes found by their loaded equipment; the recipe
// assets read from content, refusing empty entries.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "game/core/AssetManager.h"
#include "game/data/ArmorSetData.h"
#include "game/data/SwordWeapon.h"
#include "game/state/CraftingRecipes.h"
#include "game/state/UpgradeRecipes.h"
#include "LoadTestSupport.h"
#include "StateTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace StateTests {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using Recipe = CraftingRecipes::Recipe;

// Recipes name sparks and equipment by address only, while the tests compare them with the Ref
// members below. SetUp registers each asset under its address in the catalogue, so a string such
// as "Sparks/Fire" in a recipe and the member fire lead to the same object once the load has
// finished.
class RecipesTest : public StateTest {
protected:
    void SetUp() override {
        // The asset database is static and outlives the fixture object. It is emptied before the
        // base set-up and again after the base tear-down, so what one test registers does not
        // reach the next.
        Engine::AssetDatabase::Clear();
        StateTest::SetUp();
        catalogue.Reset();
        fire = catalogue.Add<SparkData>("Fire", "Sparks/Fire");
        ice = catalogue.Add<SparkData>("Ice", "Sparks/Ice");
        storm = catalogue.Add<SparkData>("Storm", "Sparks/Storm");
        blade = catalogue.Add<SwordShieldKit>("Blade", "Equipment/Sword/Blade");
        plate = catalogue.Add<ArmorSetData>("Plate", "Equipment/Armor/Plate");
        cap = catalogue.Add<ArmorSetData>("Cap", "Equipment/Armor/Cap");
        // The names given here matter: the tests look for 'Crafting' and 'Upgrades' in the
        // messages of refused calls and failed loads.
        crafting = Make<CraftingRecipes>("Crafting");
        upgrades = Make<UpgradeRecipes>("Upgrades");
    }
    void TearDown() override {
        StateTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // Fills in the references only. The recipe's sparks and result stay unset until Init has run
    // and the loads have arrived, so a test must do both before it compares them. Repeated sparks
    // are kept as listed: naming fire twice gives two references.
    static std::shared_ptr<Recipe> Crafts(std::vector<const char*> sparks, const char* result) {
        auto recipe = std::make_shared<Recipe>();
        for (const char* spark : sparks) recipe->sparkReferences.emplace_back(String(spark));
        recipe->resultReference = AssetReferenceEquipment(String(result));
        return recipe;
    }
    // Builds an upgrade recipe from pairs of spark address and amount. The costs keep the order of
    // the pairs, so the first pair is costs[0]; an empty list gives a recipe without costs.
    static std::shared_ptr<UpgradeRecipes::Recipe> Upgrades(const char* equipment,
                                                            std::vector<std::pair<const char*, int32_t>> costs) {
        auto recipe = std::make_shared<UpgradeRecipes::Recipe>();
        recipe->equipmentReference = AssetReferenceEquipment(String(equipment));
        for (auto [spark, amount] : costs) {
            auto cost = std::make_shared<SparkCost>();
            cost->sparkReference = AssetReferenceSparkData(String(spark));
            cost->amount = amount;
            recipe->costs.push_back(cost);
        }
        return recipe;
    }

    CodeCatalogue catalogue;
    Ref<SparkData> fire, ice, storm;
    Ref<Equipment> blade, plate, cap;
    Ref<CraftingRecipes> crafting;
    Ref<UpgradeRecipes> upgrades;
};

TEST_F(RecipesTest, SlotsMatchTheFirstRecipeOfTheSameSparkSet) {
    // Ice is listed before fire so that a match for the slots fire, ice cannot come from comparing
    // the two lists position by position.
    auto iceAndFire = Crafts({"Sparks/Ice", "Sparks/Fire"}, "Equipment/Sword/Blade");
    auto fireAlone = Crafts({"Sparks/Fire"}, "Equipment/Armor/Plate");
    auto fireTwice = Crafts({"Sparks/Fire", "Sparks/Fire"}, "Equipment/Armor/Cap");
    auto nothing = Crafts({}, "Equipment/Armor/Cap");
    // The order is part of the test: fireAlone and fireTwice both come down to the set {fire}, and
    // the one that stands first must be found.
    crafting->recipes = {iceAndFire, fireAlone, fireTwice, nothing};
    crafting->Init();
    // Init only starts loads; the results and spark sets checked below are filled while these
    // frames run.
    Step(2);
    EXPECT_EQ(iceAndFire->result, blade);
    EXPECT_EQ(fireAlone->result, plate);

    struct Case {
        std::vector<Ref<SparkData>> slots;
        std::shared_ptr<Recipe> expected;
        const char* what;
    };
    // Slots are reduced to a set before they are compared. The slots fire, ice, ice become {fire,
    // ice}, which equals iceAndFire; three empty slots become the empty set, which equals the
    // recipe without sparks. The set must be equal, not merely contained: fire, ice and storm
    // match nothing although iceAndFire's sparks are all among them.
    const std::vector<Case> cases = {
        {{fire, nullptr, ice}, iceAndFire, "fire, an empty slot and ice"},
        {{ice, fire}, iceAndFire, "ice and fire"},
        {{fire, ice, ice}, iceAndFire, "a repeated slot"},
        {{fire, fire}, fireAlone, "fire twice matches fire alone, the earlier of two equal sets"},
        {{fire}, fireAlone, "one fire"},
        {{nullptr, nullptr, nullptr}, nothing, "only empty slots: the recipe without sparks"},
        {{}, nothing, "no slots"},
        {{storm}, nullptr, "a set no recipe has"},
        {{fire, ice, storm}, nullptr, "a larger set"},
    };
    for (const Case& c : cases) EXPECT_EQ(crafting->FindMatch(c.slots), c.expected) << c.what;
    EXPECT_EQ(crafting->FindMatch(ice, nullptr, fire), iceAndFire) << "the argument-list form";
    EXPECT_EQ(crafting->FindMatch(), nothing);

    // A recipe listing fire twice matches a single fire slot.
    auto alone = Make<CraftingRecipes>("Alone");
    // This needs a recipes asset of its own, because in the list above fireAlone would be found
    // before a recipe that lists fire twice.
    alone->recipes = {Crafts({"Sparks/Fire", "Sparks/Fire"}, "Equipment/Armor/Cap")};
    alone->Init();
    Step(2);
    EXPECT_EQ(alone->FindMatch(fire), alone->recipes[0]);
}

TEST_F(RecipesTest, ARecipeMatchesOnlyOnceAllItsSparksHaveLoaded) {
    // Fire is loaded already, so it arrives inside Init; ice a frame later.
    Step();
    auto early = AssetManager::I()->Load<SparkData>(AssetReferenceSparkData(String("Sparks/Fire")), AssetGroup::Global);
    Step(2);
    // The rest of the test rests on fire being loaded by now; were it still pending, Init would
    // leave the first recipe with no spark at all.
    ASSERT_TRUE(early.IsCompletedSuccessfully());
    auto iceAndFire = Crafts({"Sparks/Fire", "Sparks/Ice"}, "Equipment/Sword/Blade");
    auto fireAlone = Crafts({"Sparks/Fire"}, "Equipment/Armor/Plate");
    crafting->recipes = {iceAndFire, fireAlone};
    crafting->Init();
    // One of the two references has arrived, so the loaded set is {fire}. Compared as it stands it
    // would equal a single fire slot, and this recipe, being first, would wrongly win over
    // fireAlone.
    ASSERT_EQ(iceAndFire->sparks->size(), 1u);
    EXPECT_EQ(crafting->FindMatch(fire), fireAlone) << "the first recipe still waits for its ice";
    // The first recipe is incomplete and the second has the smaller set {fire}, so nothing is left
    // to match.
    EXPECT_EQ(crafting->FindMatch(fire, ice), nullptr);
    Step(2);
    EXPECT_EQ(crafting->FindMatch(fire, ice), iceAndFire);

    // A spark type that cannot be loaded keeps its recipe from ever matching.
    Engine::AssetDatabase::InjectFailure(String("Sparks/Storm"), String("gone"));
    // The capture is in place before Init, so the failure logged while the loads run is counted.
    Testing::LogCapture log;
    auto broken = Make<CraftingRecipes>("Broken");
    broken->recipes = {Crafts({"Sparks/Fire", "Sparks/Storm"}, "Equipment/Armor/Cap"), Crafts({"Sparks/Fire"}, "Equipment/Armor/Cap")};
    broken->Init();
    Step(2);
    // Both recipes have fire, and the first never gets its storm. Finding the second shows that a
    // failed load leaves a recipe waiting instead of shrinking it to the sparks that did arrive.
    EXPECT_EQ(broken->FindMatch(fire), broken->recipes[1]);
    EXPECT_EQ(broken->FindMatch(fire, storm), nullptr);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1);
    EXPECT_TRUE(log.Contains("the crafting recipes 'Broken'")) << "the failure names the recipes asset";
}

TEST_F(RecipesTest, InitPreparesEachRecipeOnce) {
    auto recipe = Crafts({"Sparks/Fire", "Sparks/Ice"}, "Equipment/Sword/Blade");
    crafting->recipes = {recipe};
    crafting->Init();
    // Repeated before any frame has run, while the first loads are still pending, so Init cannot
    // tell from arrived sparks alone that the recipe was prepared. The third call below covers the
    // state after arrival.
    crafting->Init();
    Step(2);
    ASSERT_TRUE(recipe->sparks);
    EXPECT_EQ(recipe->sparks->size(), 2u) << "a second Init starts no second set of spark loads";
    crafting->Init();
    Step(2);
    EXPECT_EQ(recipe->sparks->size(), 2u);
    EXPECT_EQ(recipe->result, blade);
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(String("Sparks/Fire")), 1);
}

TEST_F(RecipesTest, MatchingBeforeInitIsRefused) {
    crafting->recipes = {Crafts({"Sparks/Fire"}, "Equipment/Armor/Plate")};
    // FindMatch throws instead of returning null, so a forgotten Init cannot pass for "no recipe
    // fits". The message has to name the asset.
    EXPECT_NE(ThrownMessage<Engine::InvalidOperationException>([&] { crafting->FindMatch(fire); }).find("'Crafting'"),
              std::string::npos);
}

TEST_F(RecipesTest, UpgradeRecipesAreFoundByTheirLoadedEquipment) {
    Engine::AssetDatabase::InjectFailure(String("Equipment/Sword/Missing"), String("gone"));
    Testing::LogCapture log;
    auto forBlade = Upgrades("Equipment/Sword/Blade", {{"Sparks/Fire", 2}, {"Sparks/Ice", 1}});
    auto forPlate = Upgrades("Equipment/Armor/Plate", {{"Sparks/Storm", 3}});
    // Its equipment fails to load, so its equipment member stays null for good; the lookup with
    // null further down depends on that.
    auto forMissing = Upgrades("Equipment/Sword/Missing", {});
    upgrades->recipes = {forBlade, forPlate, forMissing};
    upgrades->Init();
    // The lookup compares equipment as it is at that moment. Before the first frame it is null in
    // all three recipes, so a lookup with null returns the first of them. Once blade and plate
    // have arrived, the same call returns forMissing.
    EXPECT_EQ(upgrades->FindMatch(nullptr), forBlade) << "nothing has arrived yet";
    Step(2);

    EXPECT_EQ(upgrades->FindMatch(blade), forBlade);
    EXPECT_EQ(upgrades->FindMatch(plate), forPlate);
    EXPECT_EQ(upgrades->FindMatch(cap), nullptr);
    EXPECT_EQ(upgrades->FindMatch(nullptr), forMissing) << "the first recipe whose equipment never arrived";
    EXPECT_EQ(forBlade->costs[0]->spark, fire);
    EXPECT_EQ(forBlade->costs[0]->amount, 2);
    EXPECT_EQ(forBlade->costs[1]->spark, ice);
    EXPECT_EQ(forPlate->costs[0]->spark, storm);
    EXPECT_TRUE(log.Contains("the upgrade recipes 'Upgrades'"));

    // Every Init asks again; the same assets are stored again.
    upgrades->Init();
    // Init runs a second time here, yet the load count below stays at 1: asking again does not
    // load the asset again.
    Step(2);
    EXPECT_EQ(forBlade->equipment, blade);
    EXPECT_EQ(Engine::AssetDatabase::LoadCount(String("Equipment/Sword/Blade")), 1);
}

TEST_F(RecipesTest, RecipeAssetsAreReadFromContentAndEmptyEntriesAreRefused) {
    Testing::TempFolder content("dm_recipes");
    content.Write("catalogue.json", R"({"assets": [
        {"address": "Recipes/Crafting", "type": "DM.CraftingRecipes", "file": "crafting.json"},
        {"address": "Recipes/Upgrades", "type": "DM.UpgradeRecipes", "file": "upgrades.json"},
        {"address": "Recipes/Broken", "type": "DM.CraftingRecipes", "file": "broken.json"},
        {"address": "Recipes/BrokenCost", "type": "DM.UpgradeRecipes", "file": "brokencost.json"}]})");
    content.Write("crafting.json", R"({"recipes": [
        {"sparkReferences": ["Sparks/Fire", "Sparks/Ice"], "resultReference": "Equipment/Sword/Blade"}]})");
    content.Write("upgrades.json", R"({"recipes": [
        {"costs": [{"sparkReference": "Sparks/Fire", "amount": 4}], "equipmentReference": "Equipment/Armor/Plate"}]})");
    // The first entry, with no sparks and an empty result, is accepted; it is the null at index 1
    // that is refused, which is why the message must say "Recipe 1".
    content.Write("broken.json", R"({"recipes": [{"sparkReferences": [], "resultReference": ""}, null]})");
    // Here the recipe itself is present and its only cost is null, so the message has to give both
    // positions, cost 0 of recipe 0.
    content.Write("brokencost.json", R"({"recipes": [{"costs": [null], "equipmentReference": ""}]})");
    // Drops what SetUp registered in code, so that the recipe assets come from the files written
    // above.
    Engine::AssetDatabase::Clear();
    Engine::AssetDatabase::SetContentRoot(String(content.root()));

    auto craftingLoad = Engine::Addressables::LoadAssetAsync<CraftingRecipes>(String("Recipes/Crafting"));
    auto upgradesLoad = Engine::Addressables::LoadAssetAsync<UpgradeRecipes>(String("Recipes/Upgrades"));
    auto brokenLoad = Engine::Addressables::LoadAssetAsync<CraftingRecipes>(String("Recipes/Broken"));
    auto brokenCostLoad = Engine::Addressables::LoadAssetAsync<UpgradeRecipes>(String("Recipes/BrokenCost"));
    Step();
    // The status is asserted before Result is read, so a failed load ends the test here.
    ASSERT_EQ(craftingLoad.Status(), Engine::AsyncOperationStatus::Succeeded);
    Ref<CraftingRecipes> read = craftingLoad.Result();
    ASSERT_EQ(read->recipes.size(), 1u);
    ASSERT_EQ(read->recipes[0]->sparkReferences.size(), 2u);
    EXPECT_EQ(read->recipes[0]->sparkReferences[1].RuntimeKey(), "Sparks/Ice");
    EXPECT_EQ(read->recipes[0]->resultReference.RuntimeKey(), "Equipment/Sword/Blade");
    EXPECT_FALSE(read->recipes[0]->sparks) << "loaded members wait for Init";
    ASSERT_EQ(upgradesLoad.Status(), Engine::AsyncOperationStatus::Succeeded);
    ASSERT_EQ(upgradesLoad.Result()->recipes.size(), 1u);
    EXPECT_EQ(upgradesLoad.Result()->recipes[0]->costs[0]->amount, 4);

    ASSERT_EQ(brokenLoad.Status(), Engine::AsyncOperationStatus::Failed);
    // The whole description is searched for the position, and printed if it is not there.
    EXPECT_NE(Engine::DescribeException(brokenLoad.OperationException()).str().find("Recipe 1"), std::string::npos)
        << Engine::DescribeException(brokenLoad.OperationException()).str();
    ASSERT_EQ(brokenCostLoad.Status(), Engine::AsyncOperationStatus::Failed);
    EXPECT_NE(Engine::DescribeException(brokenCostLoad.OperationException()).str().find("Cost 0 of recipe 0"),
              std::string::npos);
}

} // namespace
} // namespace StateTests
