// The upgrading menu: the recipes load behind an input request that every
// path releases; each tab lists the owned, not yet upgraded pieces with a
// recipe; the chosen tab is kept across showings; a short cost is drawn at
// half opacity and keeps the upgrade off; the upgrade takes the sparks,
// marks the piece, clears the choice and reports the moment once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/data/BowWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/EquipmentUpgradeSparkCostView.h"
#include "game/homebase/SelectedRecipeView.h"
#include "game/homebase/TabData.h"
#include "game/homebase/UpgradeInventoryEquipmentView.h"
#include "game/homebase/UpgradeInventoryView.h"
#include "game/homebase/UpgradingMenuController.h"
#include "game/homebase/crafting/CraftingFixture.h"

namespace CraftingTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using RecipePtr = std::shared_ptr<UpgradeRecipes::Recipe>;

// The same string registers the recipes in SetUp, is what the menu loads from, and names the load
// that the failure test breaks, so all three must stay in step.
constexpr const char* RecipesAddress = "Recipes/Upgrades";

// The fixture builds the pieces, recipes and inventory first and the menu last. Tests then open
// the menu, pick a tab and read back what the labels, buttons and cost views show.
class UpgradingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        fire = Spark("Fire");
        ice = Spark("Ice");
        cleave = Ability("Cleave");
        parry = Ability("Parry");
        blade = Weapon<SwordShieldKit>("Blade", {cleave, parry});
        // Slots count from zero here: slot1Ability is Parry, the second of the two abilities. The
        // details and upgrade tests expect Parry, not Cleave, to be the ability that changes.
        blade->upgradedAbilityField = "slot1Ability";
        rapier = Weapon<SwordShieldKit>("Rapier");
        sabre = Weapon<SwordShieldKit>("Sabre");
        longbow = Weapon<BowKit>("Longbow");
        plate = Armor("Plate");
        cap = Armor("Cap");
        recipes = Register<UpgradeRecipes>("Upgrades", RecipesAddress);
        // Blade lists Fire before Ice, and the opacity test reads its cost views in that order.
        // Plate stands before Cap, the order in which the Armor tab is expected to show them.
        recipes->recipes = {Upgrades("Equipment/Weapons/Blade", {{"Fire", 2}, {"Ice", 1}}),
                            Upgrades("Equipment/Weapons/Sabre", {{"Fire", 1}}),
                            Upgrades("Equipment/Weapons/Longbow", {{"Ice", 1}}),
                            Upgrades("Equipment/Armor/Plate", {{"Fire", 1}}),
                            Upgrades("Equipment/Armor/Cap", {{"Ice", 3}})};
        auto& owned = *avatar->equipmentData;
        for (Ref<Equipment> piece : {Ref<Equipment>(rapier), Ref<Equipment>(sabre), Ref<Equipment>(blade),
                                     Ref<Equipment>(longbow), Ref<Equipment>(plate), Ref<Equipment>(cap)})
            owned.AddToInventory(piece);
        // Sabre does have a recipe, so this mark is the only thing that keeps it off the Sword
        // tab.
        owned.SetEquipmentUpgraded(Ref<Equipment>(sabre));
        BuildMenu();
    }

    // Fills in references and amounts only; the equipment and spark pointers stay unset until the
    // menu loads them. For example {"Fire", 2} becomes a reference to "Sparks/Fire" with an amount
    // of 2.
    static RecipePtr Upgrades(const char* equipment, std::vector<std::pair<const char*, int32_t>> costs) {
        auto recipe = std::make_shared<UpgradeRecipes::Recipe>();
        recipe->equipmentReference = AssetReferenceEquipment(String(equipment));
        for (auto [spark, amount] : costs) {
            auto cost = std::make_shared<SparkCost>();
            cost->sparkReference = AssetReferenceSparkData(String(std::string("Sparks/") + spark));
            cost->amount = amount;
            recipe->costs.push_back(cost);
        }
        return recipe;
    }

    // Serves both the list entries and the details panel, so a cost has the same parts in either
    // place. The canvas group must be set because the opacity of a short cost is read from it.
    static Ref<Kelmo::PrefabPool> CostPool(const char* name, const GameObjectRef& parent) {
        return Pool<EquipmentUpgradeSparkCostView>(name, parent, [](const GameObjectRef& t) {
            auto cost = t->AddComponent<EquipmentUpgradeSparkCostView>();
            cost->icon = Picture("Icon", t);
            cost->countLabel = Text("Count", t);
            cost->canvasGroup = t->AddComponent<Engine::CanvasGroup>();
            return cost;
        });
    }
    static Ref<EquipmentAbilityView> AbilityLine(const char* name, const GameObjectRef& parent) {
        auto line = Rect(name, parent)->AddComponent<EquipmentAbilityView>();
        line->nameLabel = Label("Name", line->gameObject());
        return line;
    }

    // The root is switched off before any component is added, so nothing wakes with half its
    // fields set. It stays off until the menu shows itself.
    void BuildMenu() {
        auto root = Rect("Upgrading");
        root->SetActive(false);
        menu = root->AddComponent<UpgradingMenuController>();
        menu->upgradeRecipesRef = Engine::AssetReferenceT<UpgradeRecipes>(String(RecipesAddress));

        auto listObject = Rect("List", root);
        list = listObject->AddComponent<UpgradeInventoryView>();
        list->equipmentGroup = GroupOn("EquipmentGroup", listObject);
        // The list and its toggle group must be assigned before this call, because the pool hangs
        // under the group and the template function reads the group through the captured fixture.
        list->equipmentViewPool =
            Pool<UpgradeInventoryEquipmentView>("Entries", list->equipmentGroup->gameObject(), [this](const GameObjectRef& t) {
                auto entry = t->AddComponent<UpgradeInventoryEquipmentView>();
                entry->nameLabel = Label("Name", t);
                entry->descriptionLabel = Label("Description", t);
                entry->button = t->AddComponent<Kelmo::ToggleButton>();
                // Every entry's toggle joins the list's own group, which is kept apart from the
                // details group so that the focus can be tested for each.
                entry->button->group(Ref<Engine::ToggleGroup>(list->equipmentGroup));
                // Four lines are more than any weapon here needs: Blade fills two and the other
                // two must be hidden.
                for (const char* line : {"Ability0", "Ability1", "Ability2", "Ability3"})
                    entry->abilityViews.push_back(AbilityLine(line, t));
                entry->sparkCostPool = CostPool("Costs", t);
                return entry;
            });
        auto tabsObject = Rect("Tabs", listObject);
        // Each tab's id equals its place in the vector, so ChooseTab can use the id as an index.
        // Adding or reordering tabs must keep that match.
        for (int id = 0; id <= 5; ++id) {
            auto tab = std::make_shared<TabData>();
            tab->id = static_cast<TabId>(id);
            tab->button = Button(("Tab" + std::to_string(id)).c_str(), tabsObject);
            list->tabs.push_back(tab);
        }
        menu->inventoryView = list;

        auto detailsObject = Rect("Details", root);
        details = detailsObject->AddComponent<SelectedRecipeView>();
        details->equipmentName = Label("Name", detailsObject);
        // Both ability lines sit under one parent, so the details can hide them together for
        // armour by switching off a single object.
        details->abilityParent = Rect("Abilities", detailsObject);
        details->oldAbilityView = AbilityLine("Old", details->abilityParent);
        details->newAbilityView = AbilityLine("New", details->abilityParent);
        details->sparkPool = CostPool("Costs", detailsObject);
        menu->selectedRecipeView = details;

        detailsGroup = GroupOn("DetailsGroup", root);
        menu->detailsGroup = detailsGroup;
        // The upgrade button belongs to the details group, not to the list's group.
        menu->upgradeButton = Button("Upgrade", detailsGroup->gameObject(), detailsGroup);
        menu->backButton = Rect<Engine::Image, Engine::Button>("Back", root)->GetComponent<Engine::Button>();
        menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [this] { ++backs; });
    }

    // Show returns before its assets are loaded, so this steps until the menu object turns active,
    // up to 100 steps. A failed assertion here leaves only this helper, and the calling test goes
    // on.
    void Open() {
        menu->Show();
        StepUntil([this] { return menu->gameObject()->activeSelf(); }, 100);
        ASSERT_TRUE(menu->gameObject()->activeSelf()) << "the menu never opened";
    }
    // Goes through the tab's click event rather than setting currentTab, so the menu's own
    // handling of a tab change runs too.
    void ChooseTab(TabId id) { list->tabs[static_cast<int>(id)]->button->onClicked.Invoke(); }
    // Reads the names from the labels as drawn, in the order of the views, so the comparisons
    // check both the content and the order.
    std::vector<std::string> Listed() const {
        std::vector<std::string> names;
        for (const auto& entry : list->equipmentViews()) names.push_back(Shown(entry->nameLabel).str());
        return names;
    }
    // Searches only what the current tab lists, so the right tab must be chosen first. It gives
    // back an empty reference when the name is not listed, and callers that don't check for that
    // must be sure it is.
    Ref<UpgradeInventoryEquipmentView> EntryNamed(const char* name) const {
        for (const auto& entry : list->equipmentViews())
            if (Shown(entry->nameLabel) == name) return entry;
        return {};
    }
    // One value per cost, in view order. The expected 0.5 and 1.0 have exact float values, so the
    // vectors can be compared with plain equality.
    static std::vector<float> Alphas(const std::vector<Ref<EquipmentUpgradeSparkCostView>>& costs) {
        std::vector<float> alphas;
        for (const auto& cost : costs) alphas.push_back(cost->canvasGroup->alpha());
        return alphas;
    }
    bool UpgradeEnabled() const { return menu->upgradeButton->interactable(); }

    Ref<SparkData> fire, ice;
    Ref<AbilityData> cleave, parry;
    Ref<SwordShieldKit> blade, rapier, sabre;
    Ref<BowKit> longbow;
    Ref<ArmorSetData> plate, cap;
    Ref<UpgradeRecipes> recipes;
    Ref<UpgradingMenuController> menu;
    Ref<UpgradeInventoryView> list;
    Ref<SelectedRecipeView> details;
    Ref<Kelmo::ToggleButtonGroup> detailsGroup;
    int backs = 0;
};

// --- loading -----------------------------------------------------------------

TEST_F(UpgradingTest, ShowingWaitsForTheRecipesAssetsBehindAnInputRequest) {
    // A longer latency leaves room to look at the menu while it is still loading. The setting
    // belongs to the asset database and not to this fixture, so it is put back to 1 below.
    Engine::AssetDatabase::loadLatency(3);
    menu->Show();
    // No step has run yet, so the input request must be taken within Show itself and not after the
    // first wait.
    EXPECT_EQ(DisableRequests(), 1);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    Step();
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    StepUntil([this] { return menu->gameObject()->activeSelf(); }, 100);
    Engine::AssetDatabase::loadLatency(1);
    EXPECT_EQ(DisableRequests(), 0);
    // Loading the recipes asset alone is not enough: by the time the menu is visible, the
    // equipment and sparks that each recipe refers to must be resolved as well.
    for (const auto& recipe : recipes->recipes) {
        EXPECT_NE(recipe->equipment, nullptr);
        for (const auto& cost : recipe->costs) EXPECT_NE(cost->spark, nullptr);
    }
}

TEST_F(UpgradingTest, AFailedRecipeLoadReleasesItsInputRequestAndShowsNothing) {
    Engine::AssetDatabase::InjectFailure(RecipesAddress, "the disk is gone");
    menu->Show();
    // A fixed number of steps, since a menu that must stay closed gives nothing to wait for.
    Step(5);
    Engine::AssetDatabase::ClearFailures();
    EXPECT_EQ(DisableRequests(), 0);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    // The failure ends up as one logged exception; it is not thrown at whoever called Show.
    EXPECT_EQ(log.Conditions(Engine::LogType::Exception).size(), 1u);
}

// --- the list -------------------------------------------------------------

TEST_F(UpgradingTest, EachTabListsOwnedPiecesWithARecipeThatAreNotUpgraded) {
    Open();
    struct Case {
        TabId tab;
        std::vector<std::string> listed;
    };
    // Rapier has no recipe, Sabre is upgraded already; no dagger is owned.
    const std::vector<Case> cases = {
        {TabId::Armor, {"Plate", "Cap"}}, {TabId::Sword, {"Blade"}}, {TabId::Bow, {"Longbow"}},
        {TabId::Hammer, {}},              {TabId::Dagger, {}},       {TabId::Spellbook, {}},
    };
    // All cases share one open menu, so a tab that lists nothing also proves that the entries of
    // the tab before it were cleared. Hammer, for instance, follows Bow with its Longbow.
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(static_cast<int>(c.tab)));
        ChooseTab(c.tab);
        EXPECT_EQ(Listed(), c.listed);
    }
    // A tab value outside the table lists nothing.
    list->currentTab = std::make_shared<TabData>();
    // The tabs built for the menu carry ids 0 to 5 and no button leads to 9, so the tab is set by
    // hand and the list refreshed directly.
    list->currentTab->id = static_cast<TabId>(9);
    list->Refresh(recipes);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(UpgradingTest, AnEntryShowsAWeaponsAbilitiesOrAnArmoursDescription) {
    Open();
    ChooseTab(TabId::Sword);
    auto entry = EntryNamed("Blade");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->descriptionLabel->gameObject()->activeSelf());
    std::vector<bool> active;
    for (const auto& line : entry->abilityViews) active.push_back(line->gameObject()->activeSelf());
    EXPECT_EQ(active, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(Shown(entry->abilityViews[1]->nameLabel), "Parry");
    EXPECT_EQ(entry->costViews().size(), 2u);

    ChooseTab(TabId::Armor);
    // The entry is looked up again because the change of tab refills the list, and the view found
    // for Blade no longer stands for the right piece.
    entry = EntryNamed("Plate");
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->descriptionLabel->gameObject()->activeSelf());
    EXPECT_EQ(Shown(entry->descriptionLabel), "Plate description");
    for (const auto& line : entry->abilityViews) EXPECT_FALSE(line->gameObject()->activeSelf());
}

TEST_F(UpgradingTest, TheFirstTabIsChosenOnceAndTheChosenTabSurvivesReopening) {
    Open();
    // No tab has been clicked at this point: the first refresh picks the first tab by itself.
    EXPECT_EQ(list->currentTab, list->tabs[0]);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Plate", "Cap"}));
    ChooseTab(TabId::Bow);
    menu->Hide();
    Open();
    EXPECT_EQ(list->currentTab, list->tabs[2]);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Longbow"}));
}

TEST_F(UpgradingTest, ChoosingATabFocusesTheListOnlyWhenItListsSomething) {
    Open();
    // The focus is moved to the other group first, so that the list taking it can be told apart
    // from the list having had it all along.
    detailsGroup->Focus();
    ChooseTab(TabId::Hammer);
    EXPECT_TRUE(detailsGroup->isFocused());
    ChooseTab(TabId::Sword);
    EXPECT_TRUE(list->equipmentGroup->isFocused());
    EXPECT_FALSE(detailsGroup->isFocused());
}

// --- choosing and affording ------------------------------------------------

TEST_F(UpgradingTest, AShortCostIsDrawnAtHalfOpacityAndKeepsTheUpgradeOff) {
    struct Case {
        int32_t fire, ice;
        std::vector<float> alphas;
        bool enabled;
    };
    // Blade costs 2 Fire and 1 Ice. With 1 of each, Fire is short and drawn at 0.5, Ice is covered
    // and stays at 1.0, and one short cost is enough to keep the button off.
    const std::vector<Case> cases = {
        {2, 1, {1.0f, 1.0f}, true},  {5, 4, {1.0f, 1.0f}, true}, {1, 1, {0.5f, 1.0f}, false},
        {2, 0, {1.0f, 0.5f}, false}, {0, 0, {0.5f, 0.5f}, false},
    };
    Open();
    ChooseTab(TabId::Sword);
    for (const Case& c : cases) {
        SCOPED_TRACE("fire " + std::to_string(c.fire) + ", ice " + std::to_string(c.ice));
        Hold(fire, c.fire);
        Hold(ice, c.ice);
        // Without this reset, the click in the second case would hit the recipe that is already
        // chosen and clear it instead of choosing it.
        menu->selectedRecipe = nullptr;
        menu->OnEquipmentClicked(EntryNamed("Blade")->recipe());
        EXPECT_EQ(Alphas(details->costViews()), c.alphas);
        // The entry in the list must follow the held sparks as well, not only the details panel.
        EXPECT_EQ(Alphas(EntryNamed("Blade")->costViews()), c.alphas);
        EXPECT_EQ(UpgradeEnabled(), c.enabled);
    }
}

TEST_F(UpgradingTest, ClickingTheChosenEntryAgainClearsTheChoiceAndHidesTheDetails) {
    Hold(fire, 5);
    Hold(ice, 5);
    Open();
    ChooseTab(TabId::Sword);
    EXPECT_FALSE(details->gameObject()->activeSelf());
    EntryNamed("Blade")->button->onClicked.Invoke();
    EXPECT_TRUE(details->gameObject()->activeSelf());
    EXPECT_EQ(Shown(details->equipmentName), "Blade");
    EXPECT_TRUE(details->abilityParent->activeSelf());
    // The old and the new line are about the same ability; what sets them apart is the upgraded
    // flag.
    EXPECT_EQ(details->oldAbilityView->abilityData(), parry);
    EXPECT_FALSE(details->oldAbilityView->upgraded());
    EXPECT_TRUE(details->newAbilityView->upgraded());
    EXPECT_TRUE(detailsGroup->isFocused());
    EXPECT_TRUE(UpgradeEnabled());

    EntryNamed("Blade")->button->onClicked.Invoke();
    EXPECT_EQ(menu->selectedRecipe, nullptr);
    EXPECT_FALSE(details->gameObject()->activeSelf());
    EXPECT_FALSE(UpgradeEnabled());
}

TEST_F(UpgradingTest, TheArmourDetailsHideTheAbilities) {
    Hold(fire, 1);
    Open();
    // The menu opens on the Armor tab, so Plate is listed without choosing a tab first.
    menu->OnEquipmentClicked(EntryNamed("Plate")->recipe());
    EXPECT_EQ(Shown(details->equipmentName), "Plate");
    EXPECT_FALSE(details->abilityParent->activeSelf());
}

// --- upgrading -----------------------------------------------------------------

TEST_F(UpgradingTest, TheUpgradeTakesTheSparksMarksThePieceAndReportsOnce) {
    Hold(fire, 3);
    Hold(ice, 1);
    Open();
    ChooseTab(TabId::Sword);
    menu->OnEquipmentClicked(EntryNamed("Blade")->recipe());
    menu->upgradeButton->onClicked.Invoke();

    // Blade takes 2 of the 3 Fire and the only Ice, which leaves 1 and 0.
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(Count(ice), 0);
    EXPECT_TRUE(avatar->equipmentData->IsEquipmentUpgraded(Ref<Equipment>(blade)));
    EXPECT_TRUE(avatar->equipmentData->IsAbilityUpgraded(Ref<DM::Weapon>(blade), parry));
    EXPECT_EQ(menu->selectedRecipe, nullptr);
    // Blade was the only piece on the Sword tab, so once it is marked as upgraded the refreshed
    // list is empty.
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(details->gameObject()->activeSelf());
    EXPECT_FALSE(UpgradeEnabled());
    EXPECT_EQ(HomeBaseTesting::Triggers(log), (std::vector<std::string>{"ItemUpgraded"}));
    EXPECT_EQ(blade->GetDisplayName(true), "Blade" + std::string(AbilityData::upgradedNameSuffix));

    // Without a choice the button does nothing.
    menu->upgradeButton->onClicked.Invoke();
    EXPECT_EQ(HomeBaseTesting::Triggers(log).size(), 1u);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(UpgradingTest, TheUpgradeTrustsTheButtonAndFloorsShortCountsAtZero) {
    // Cap costs 3 Ice. Taking 3 from 1 would give -2, and the count must stop at 0.
    Hold(ice, 1);
    Open();
    menu->OnEquipmentClicked(EntryNamed("Cap")->recipe());
    ASSERT_FALSE(UpgradeEnabled());
    // Calls the handler itself, past the disabled button, which is the only place where the cost
    // is checked.
    menu->OnUpgradeClicked();
    EXPECT_EQ(Count(ice), 0);
    EXPECT_TRUE(avatar->equipmentData->IsEquipmentUpgraded(Ref<Equipment>(cap)));
}

TEST_F(UpgradingTest, HidingClearsTheChoiceAndLetsGoOfTheList) {
    Hold(fire, 1);
    Open();
    menu->OnEquipmentClicked(EntryNamed("Plate")->recipe());
    menu->Hide();
    EXPECT_EQ(menu->selectedRecipe, nullptr);
    // Raises the list's event after the menu is hidden. If the menu were still subscribed, Plate
    // would become the chosen recipe again.
    list->onEquipmentClicked.Invoke(list->equipmentViews().front()->recipe());
    EXPECT_EQ(menu->selectedRecipe, nullptr);
}

TEST_F(UpgradingTest, TheBackButtonLeadsBack) {
    Open();
    menu->backButton->onClick().Invoke();
    EXPECT_EQ(backs, 1);
}

TEST_F(UpgradingTest, AListWithoutTabsRefusesItsFirstRefresh) {
    Open();
    auto bare = Rect("Bare")->AddComponent<UpgradeInventoryView>();
    // The view gets a working pool, so the missing tabs are what the refresh trips over: there is
    // no first tab to choose.
    bare->equipmentViewPool = list->equipmentViewPool;
    EXPECT_THROW(bare->Refresh(recipes), Engine::ArgumentException);
}

} // namespace
} // namespace CraftingTesting
