// The shipped abilities and battle items as the player reads and meets them:
// every ability text fills all its placeholders and names only keywords the
// detail panels know; every upgrade recipe reaches an upgraded ability whose
// prefab does more than the plain one; every consumable has its battle
// prefab; every spark type has a dust price and value of its own.
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/avatar/Consumable.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityKeywordData.h"
#include "game/data/ConsumableData.h"
#include "game/data/SparkData.h"
#include "game/data/Weapon.h"
#include "game/dialogue/AbilityTextUtil.h"
#include "game/dialogue/PlayerAbilityDetailView.h"
#include "game/state/UpgradeRecipes.h"
#include "support/battle/ShippedBattleScene.h"

namespace {

using Engine::GameObject;
using Engine::Ref;

// Works on the shipped content itself, so these tests fail when an asset is wrong, not just when
// code is. Assets are loaded by label or key and then checked against one another.
class ShippedItemsTest : public Testing::ShippedContentTest {
protected:
    // Loads what carries a label and keeps the assets of type T. A failed load is reported and
    // gives an empty list, which the callers' minimum counts then turn into a stop.
    template <class T>
    std::vector<Ref<T>> LoadLabel(const char* label) {
        // Asked for as plain objects and sorted by type below, so an asset of another type under
        // the same label is passed over.
        auto handle = Engine::Addressables::LoadAssetsAsync<Engine::Object>(label);
        for (int frame = 0; frame < 10 && !handle.IsDone(); ++frame) Engine::PlayerLoop::RunFrame();
        // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and this
        // method must return a list. Hence the check of its own two lines down.
        EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << label;
        std::vector<Ref<T>> found;
        if (handle.Status() != Engine::AsyncOperationStatus::Succeeded) return found;
        for (const auto& asset : handle.Result())
            if (Ref<T> typed = asset.As<T>()) found.push_back(typed);
        return found;
    }
};

// Keyword links are <link=Id>word</link>; placeholders [id].
const std::regex kLink("<link=([^>]*)>");
// The name must begin with a letter or an underscore, so a bracketed number such as [3] does not
// count as an unfilled placeholder.
const std::regex kPlaceholder("\\[[A-Za-z_][A-Za-z0-9_]*\\]");

// Builds each tooltip in its plain and its upgraded form, then searches the finished text for
// leftovers: placeholders, braces, unknown links and unclosed links. The known keywords are taken
// from the shipped popup, not from a list kept here.
TEST_F(ShippedItemsTest, EveryAbilityTextFillsAndItsLinksResolve) {
    Ref<GameObject> popup = Load<GameObject>("Battle/AbilityDetailPopup");
    ASSERT_TRUE(popup);
    Ref<DM::PlayerAbilityDetailView> panel = popup->GetComponentInChildren<DM::PlayerAbilityDetailView>(true);
    ASSERT_TRUE(panel);
    std::set<std::string> keywords;
    for (const Ref<DM::AbilityKeywordData>& keyword : panel->keywordData) {
        ASSERT_TRUE(keyword);
        // Links carry the asset's name as their id, so that name is collected and not the word
        // shown to the player.
        keywords.insert(keyword->name().str());
    }

    std::vector<Ref<DM::AbilityData>> abilities = LoadLabel<DM::AbilityData>("ability");
    // A lower bound, so that a label which loads little or nothing cannot pass by leaving the loop
    // empty.
    ASSERT_GE(abilities.size(), 24u);
    int linked = 0;
    for (const Ref<DM::AbilityData>& ability : abilities) {
        SCOPED_TRACE(ability->name().str());
        EXPECT_FALSE(ability->tooltips.empty());
        for (const DM::TooltipData& tooltip : ability->tooltips) {
            for (bool upgraded : {false, true}) {
                const std::string authored = tooltip.GetText(upgraded).str();
                EXPECT_FALSE(authored.empty());
                std::string built;
                // A variable that the ability lacks surfaces as an exception. It is caught for
                // each text, so one bad text is recorded and the others are still checked.
                try {
                    Engine::Task<Engine::String> building =
                        DM::AbilityTextUtil::BuildTooltipString(ability, tooltip.GetText(upgraded), upgraded);
                    // No frame is stepped here, so the text must be ready as soon as the call
                    // returns.
                    ASSERT_TRUE(building.IsCompleted());
                    built = building.Result().str();
                } catch (const std::exception& e) {
                    ADD_FAILURE() << "'" << authored << "' names a variable the ability lacks: " << e.what();
                    continue;
                }
                EXPECT_FALSE(std::regex_search(built, kPlaceholder)) << built;
                EXPECT_EQ(built.find('{'), std::string::npos) << built;
                int opened = 0;
                for (auto it = std::sregex_iterator(built.begin(), built.end(), kLink); it != std::sregex_iterator(); ++it) {
                    ++opened;
                    EXPECT_TRUE(keywords.count((*it)[1].str())) << "unknown keyword " << (*it)[1].str() << " among " << ::testing::PrintToString(keywords);
                }
                int closed = 0;
                // Counts the closing tags by searching on from just past each find. The number
                // must equal that of the opened links, which exposes a link left open.
                for (std::size_t at = built.find("</link>"); at != std::string::npos; at = built.find("</link>", at + 1)) ++closed;
                EXPECT_EQ(opened, closed) << built;
                linked += opened;
            }
        }
    }
    // If no text held a link, the keyword checks above would have passed without checking
    // anything.
    EXPECT_GT(linked, 0);
}

// Follows each recipe from the weapon to its upgraded ability and on to that ability's two
// prefabs, which are then compared with each other.
TEST_F(ShippedItemsTest, EveryUpgradeReachesAnUpgradedAbilityThatDoesMore) {
    Ref<DM::UpgradeRecipes> recipes = Load<DM::UpgradeRecipes>("Recipes/Upgrades");
    ASSERT_TRUE(recipes);
    int weapons = 0;
    for (const auto& recipe : recipes->recipes) {
        // Loaded as a plain object, since a recipe may point to something other than a weapon. The
        // cast below tells them apart.
        Ref<Engine::Object> equipment = Load<Engine::Object>(recipe->equipmentReference.RuntimeKey());
        ASSERT_TRUE(equipment);
        Ref<DM::Weapon> weapon = equipment.As<DM::Weapon>();
        if (!weapon) continue;  // an armour set: its upgrade is its name
        SCOPED_TRACE(weapon->name().str());
        ++weapons;
        Ref<DM::AbilityData> ability = weapon->GetUpgradedAbility();
        ASSERT_TRUE(ability) << "upgrading changes none of its abilities";
        // Equal keys would load one prefab twice, and the upgrade would bring nothing new.
        ASSERT_NE(ability->abilityPrefab.RuntimeKey(), ability->upgradedAbilityPrefab.RuntimeKey());
        Ref<GameObject> plain = Load<GameObject>(ability->abilityPrefab.RuntimeKey());
        Ref<GameObject> upgraded = Load<GameObject>(ability->upgradedAbilityPrefab.RuntimeKey());
        ASSERT_TRUE(plain && upgraded);
        ASSERT_TRUE(upgraded->GetComponent<DM::PlayerAbility>());
        // The upgraded prefab must refer back to the same ability data as the plain one, not to a
        // copy of its own.
        EXPECT_EQ(upgraded->GetComponent<DM::PlayerAbility>()->abilityData, ability);
        // More is measured by the number of effects in the whole prefab, children included. An
        // upgrade that only changes the values of existing effects fails this.
        EXPECT_GT(upgraded->GetComponentsInChildren<DM::PlayerAbilityEffect>(true).size(),
                  plain->GetComponentsInChildren<DM::PlayerAbilityEffect>(true).size());
        // One tooltip that differs is enough, so the others may read the same in both forms.
        bool changesAText = false;
        for (const DM::TooltipData& tooltip : ability->tooltips)
            changesAText = changesAText || tooltip.GetText(true) != tooltip.GetText(false);
        EXPECT_TRUE(changesAText) << "the upgrade's texts say nothing of what it adds";
    }
    // Recipes for other equipment are skipped above, so this makes sure that enough weapons were
    // really checked.
    EXPECT_GE(weapons, 8);
}

// Follows each consumable's data to its prefab and back again. The prefab must hold a consumable
// that names the same data, and an ability with at least one effect to apply.
TEST_F(ShippedItemsTest, EveryConsumableHasItsBattlePrefab) {
    std::vector<Ref<DM::ConsumableData>> consumables = LoadLabel<DM::ConsumableData>("consumable");
    ASSERT_GE(consumables.size(), 2u);
    for (const Ref<DM::ConsumableData>& data : consumables) {
        SCOPED_TRACE(data->name().str());
        ASSERT_TRUE(data->battlePrefab.RuntimeKeyIsValid());
        Ref<GameObject> prefab = Load<GameObject>(data->battlePrefab.RuntimeKey());
        ASSERT_TRUE(prefab);
        Ref<DM::Consumable> consumable = prefab->GetComponent<DM::Consumable>();
        // Both are required here, because the lines below reach through the consumable into its
        // ability.
        ASSERT_TRUE(consumable && consumable->ability);
        EXPECT_EQ(consumable->data, data);
        EXPECT_GT(consumable->ability->GetComponentsInChildren<DM::PlayerAbilityEffect>(true).size(), 0u);
    }
}

// Collects price and value as pairs. Two sparks may share one of the two numbers, but not both.
TEST_F(ShippedItemsTest, EachSparkTypeHasItsOwnDustPriceAndValue) {
    std::vector<Ref<DM::SparkData>> sparks = LoadLabel<DM::SparkData>("spark");
    ASSERT_GE(sparks.size(), 6u);
    std::set<std::pair<int, int>> rates;
    for (const Ref<DM::SparkData>& spark : sparks) {
        SCOPED_TRACE(spark->name().str());
        EXPECT_GT(spark->destroyValue, 0);
        // The price must be strictly higher: at a price equal to the value, a spark could be made
        // and recycled at no loss.
        EXPECT_GT(spark->createCost, spark->destroyValue) << "recycling would make dust out of nothing";
        rates.insert({spark->createCost, spark->destroyValue});
    }
    // A set keeps equal pairs once, so a smaller size means that two spark types have the same
    // rates.
    EXPECT_EQ(rates.size(), sparks.size());
}

} // namespace
