// The crafting menu: sparks leave the store when slotted and come back when
// unslotted or on leaving; one slot per spark type, slots beyond the
// avatar's count locked; a recipe matches the set of filled slots in any
// order; the preview names only owned results; a craft spends the sparks,
// adds the item, autosaves once and presents it; the loading guard of the
// input service is released on every path; the preview and the result
// overlay refuse what they cannot show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SpellbookWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/homebase/CraftingMenuController.h"
#include "game/homebase/CraftingResultOverlay.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "game/homebase/ItemPreview.h"
#include "game/homebase/SlottedSparkView.h"
#include "game/homebase/crafting/CraftingFixture.h"

namespace DM {

// A piece of equipment of a class the crafting screens have no view for.
class Trinket : public Equipment {
    ENGINE_TYPE(Trinket, Equipment)
public:
    Trinket() = default;
};
// The preview's refusal test looks for this class name in the exception's message.
ENGINE_DEFINE_TYPE(Trinket, "DM") {}

} // namespace DM

namespace CraftingTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;
using Recipe = CraftingRecipes::Recipe;

// The one address shared by the registered asset, the menu's reference and the injected load
// failure. They have to agree, or the menu would not find the recipes and the failure test would
// not hit its load.
constexpr const char* RecipesAddress = "Recipes/Crafting";

// Builds a crafting menu by hand around two recipes: Fire and Ice make the Blade, Storm alone
// makes the Plate. Tests stock sparks with Hold, open the menu, click sparks into slots, and
// compare the slots, the store, the preview and the result overlay.
class CraftingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        fire = Spark("Fire");
        ice = Spark("Ice");
        storm = Spark("Storm");
        // The overlay is expected to list these abilities in this order, and the upgrade test
        // relies on Parry being the second.
        blade = Weapon<SwordShieldKit>("Blade", {Ability("Cleave"), Ability("Parry")});
        plate = Armor("Plate");
        recipes = Register<CraftingRecipes>("Crafting", RecipesAddress);
        recipes->recipes = {Crafts({"Fire", "Ice"}, "Equipment/Weapons/Blade"),
                            Crafts({"Storm"}, "Equipment/Armor/Plate")};
        BuildMenu();
    }

    // Fills in references only. The sparks and the result stay unresolved until the menu loads
    // them, which is what the loading tests observe. The spark names must match those passed to
    // Spark in SetUp, since they form the address: "Fire" becomes "Sparks/Fire".
    static std::shared_ptr<Recipe> Crafts(std::vector<const char*> sparks, const char* result) {
        auto recipe = std::make_shared<Recipe>();
        for (const char* spark : sparks)
            recipe->sparkReferences.emplace_back(String(std::string("Sparks/") + spark));
        recipe->resultReference = AssetReferenceEquipment(String(result));
        return recipe;
    }

    void BuildMenu() {
        auto root = Rect("Crafting");
        // The menu starts inactive, so a test that finds it active knows that Show has finished
        // its loads.
        root->SetActive(false);
        menu = root->AddComponent<CraftingMenuController>();
        menu->craftingRecipesRef = Engine::AssetReferenceT<CraftingRecipes>(String(RecipesAddress));
        sparksGroup = GroupOn("SparksGroup", root);
        detailsGroup = GroupOn("DetailsGroup", root);
        menu->sparksGroup = sparksGroup;
        menu->detailsGroup = detailsGroup;
        menu->inventoryView = SparkList(sparksGroup);
        // The lambda equips the object it is given with a slot's icon, toggle and lock marker, and
        // returns the view that the pool deals in.
        menu->slottedSparkPool = Pool<SlottedSparkView>("Slots", sparksGroup->gameObject(), [this](const GameObjectRef& t) {
            auto slot = t->AddComponent<SlottedSparkView>();
            slot->icon = Picture("Icon", t);
            slot->button = t->AddComponent<Kelmo::ToggleButton>();
            // Slots belong to the same focus group as the spark list, while the craft button sits
            // in the details group.
            slot->button->group(Ref<Engine::ToggleGroup>(sparksGroup));
            slot->locked = Rect("Locked", t);
            return slot;
        });
        menu->craftButton = Button("Craft", detailsGroup->gameObject(), detailsGroup);
        menu->backButton = Rect<Engine::Image, Engine::Button>("Back", root)->GetComponent<Engine::Button>();

        auto previewObject = Rect("Preview", root);
        preview = previewObject->AddComponent<ItemPreview>();
        preview->icon = Picture("Icon", previewObject);
        preview->nameText = Label("Name", previewObject);
        preview->ownedText = Rect("Owned", previewObject);
        // Each class gets its own sprite and string, so a mix-up between two classes is visible.
        // All of them have to be set, because the preview throws for an item whose icon or string
        // is missing.
        preview->unknownIcon = Sprite("unknown icon");
        preview->armorIcon = Sprite("armour icon");
        preview->swordIcon = Sprite("sword icon");
        preview->bowIcon = Sprite("bow icon");
        preview->hammerIcon = Sprite("hammer icon");
        preview->daggerIcon = Sprite("dagger icon");
        preview->spellbookIcon = Sprite("spellbook icon");
        preview->unknownString = "Unknown";
        preview->armorString = "An armour set";
        preview->swordString = "A sword";
        preview->bowString = "A bow";
        preview->daggerString = "A dagger";
        preview->hammerString = "A hammer";
        preview->spellbookString = "A spellbook";
        menu->itemPreview = preview;

        auto overlayObject = Rect("Result", root);
        overlay = overlayObject->AddComponent<CraftingResultOverlay>();
        overlay->itemName = Label("Name", overlayObject);
        overlay->itemDescription = Label("Description", overlayObject);
        overlay->abilityPool = Pool<EquipmentAbilityView>("Abilities", overlayObject, [](const GameObjectRef& t) {
            auto line = t->AddComponent<EquipmentAbilityView>();
            line->nameLabel = Label("Name", t);
            return line;
        });
        overlay->confetti = Rect<Engine::ParticleSystem>("Confetti", overlayObject)->GetComponent<Engine::ParticleSystem>();
        overlay->toggleButtonGroup = GroupOn("ResultGroup", overlayObject);
        overlay->closeButton = Button("Close", overlay->toggleButtonGroup->gameObject(), overlay->toggleButtonGroup);
        // Closing the overlay gives the focus back to this group.
        overlay->sparksGroup = sparksGroup;
        menu->craftingResultOverlay = overlay;
        // Counts how often the menu asks to go back. The home base controller that would react to
        // it is not part of this fixture.
        menu->onNavigateBack += Engine::Action<>::Handler::Bind(&backs, [this] { ++backs; });
    }

    // Shows the menu and waits until its loads are done and it is open.
    void Open() {
        menu->Show();
        // The condition already holds while the menu is still active, so tests that open it
        // repeatedly hide it in between. Otherwise this would return before the new Show had done
        // its work.
        StepUntil([this] { return menu->gameObject()->activeSelf(); }, 100);
        ASSERT_TRUE(menu->gameObject()->activeSelf()) << "the menu never opened";
    }
    // Calls the menu's handler directly instead of clicking a list entry, so a test can also click
    // a spark that the store does not hold.
    void Click(const Ref<SparkData>& spark) { menu->OnInventorySparkClicked(spark); }
    // Keeps the positions, with null for an empty slot, so one comparison covers both the contents
    // and the gaps.
    std::vector<Ref<SparkData>> Slots() const {
        return std::vector<Ref<SparkData>>(menu->slottedSparks.begin(), menu->slottedSparks.end());
    }
    bool CraftEnabled() const { return menu->craftButton->interactable(); }

    Ref<SparkData> fire, ice, storm;
    Ref<SwordShieldKit> blade;
    Ref<ArmorSetData> plate;
    Ref<CraftingRecipes> recipes;
    Ref<CraftingMenuController> menu;
    Ref<Kelmo::ToggleButtonGroup> sparksGroup, detailsGroup;
    Ref<ItemPreview> preview;
    Ref<CraftingResultOverlay> overlay;
    int backs = 0;
};

// --- slotting -----------------------------------------------------------

TEST_F(CraftingTest, SlotsBeyondTheCraftingSlotCountAreLockedAndRefuseSparks) {
    // Each case clicks the same three sparks. With two crafting slots, Fire goes to slot 0 and Ice
    // to slot 1, while Storm finds only the locked slot 2 and stays in the store with a count of
    // 1.
    struct Case {
        int32_t craftingSlots;
        std::vector<bool> locked;
        std::vector<const char*> filled;  // after clicking fire, ice, storm
    };
    const std::vector<Case> cases = {
        {1, {false, true, true}, {"Fire", nullptr, nullptr}},
        {2, {false, false, true}, {"Fire", "Ice", nullptr}},
        {3, {false, false, false}, {"Fire", "Ice", "Storm"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("crafting slots " + std::to_string(c.craftingSlots));
        avatar->craftingSlots = c.craftingSlots;
        // Hold sets the count and does not add to it. The previous round has already returned its
        // sparks, yet one click must still bring the count down to 0.
        Hold(fire, 1);
        Hold(ice, 1);
        Hold(storm, 1);
        Open();
        Click(fire);
        Click(ice);
        Click(storm);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(menu->slottedSparkViews[k]->isLocked, c.locked[k]) << "slot " << k;
            EXPECT_EQ(menu->slottedSparkViews[k]->locked->activeSelf(), c.locked[k]) << "slot " << k;
            const Ref<SparkData> slotted = menu->slottedSparks[k];
            // Empty slots are written as "-" on both sides, so they can be compared as text and
            // the failure output stays readable.
            EXPECT_EQ(slotted ? std::string(slotted->displayName.str()) : std::string("-"),
                      c.filled[k] ? std::string(c.filled[k]) : std::string("-"))
                << "slot " << k;
        }
        // What was slotted left the store; what was refused stayed.
        EXPECT_EQ(Count(fire), 0);
        EXPECT_EQ(Count(ice), c.craftingSlots >= 2 ? 0 : 1);
        EXPECT_EQ(Count(storm), c.craftingSlots >= 3 ? 0 : 1);
        // Going back returns the slotted sparks, and hiding makes the next Open wait for a fresh
        // Show with the new slot count.
        menu->OnBackClicked();
        menu->Hide();
    }
}

TEST_F(CraftingTest, ASparkTypeIsSlottedOnceAndOnlyWhileTheStoreHoldsOne) {
    avatar->craftingSlots = 3;
    // With three in store, the second click on Fire can only be refused because its type is
    // already slotted. One spark leaves the store, so 2 remain. Ice is refused for the other
    // reason: none is held.
    Hold(fire, 3);
    Hold(ice, 0);
    Open();
    Click(fire);
    Click(fire);
    Click(ice);
    EXPECT_EQ(Slots(), (std::vector<Ref<SparkData>>{fire, nullptr, nullptr}));
    EXPECT_EQ(Count(fire), 2);
    EXPECT_EQ(Count(ice), 0);
}

TEST_F(CraftingTest, UnslottingReturnsTheSparkAndLeavingReturnsEverySlottedOne) {
    avatar->craftingSlots = 3;
    Hold(fire, 1);
    // Two are held, so slotting leaves 1 and unslotting brings back 2. The repeated unslot further
    // down would show as 3 if it returned a spark again.
    Hold(ice, 2);
    Hold(storm, 1);
    Open();
    Click(fire);
    Click(ice);
    Click(storm);
    menu->OnSlottedSparkClicked(ice);
    // Unslotting leaves a gap. Storm stays in slot 2 and does not move up.
    EXPECT_EQ(Slots(), (std::vector<Ref<SparkData>>{fire, nullptr, storm}));
    EXPECT_EQ(Count(ice), 2);
    // Unslotting a type not in any slot changes nothing.
    menu->OnSlottedSparkClicked(ice);
    EXPECT_EQ(Count(ice), 2);

    menu->OnBackClicked();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(Slots(), (std::vector<Ref<SparkData>>{nullptr, nullptr, nullptr}));
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(Count(storm), 1);
}

TEST_F(CraftingTest, HidingTheMenuAnotherWayStillReturnsTheSlottedSparks) {
    avatar->craftingSlots = 2;
    Hold(fire, 1);
    Hold(ice, 1);
    Open();
    Click(fire);
    Click(ice);
    menu->Hide();  // as the pause menu hides every menu
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(Count(ice), 1);
    Open();
    // Still 1 and not 2: the spark goes back once on hiding, and reopening must not return it
    // again.
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(Slots(), (std::vector<Ref<SparkData>>{nullptr, nullptr, nullptr}));
}

// --- matching and the preview ---------------------------------------------

TEST_F(CraftingTest, ARecipeMatchesTheSetOfFilledSlotsInAnyOrder) {
    avatar->craftingSlots = 3;
    struct Case {
        const char* name;
        std::vector<Ref<SparkData>*> clicks;
        // Null when the case unslots nothing.
        Ref<SparkData>* unslot;
        bool matches;
    };
    // Matching is exact on the set. Fire alone is too few for the Blade, all three sparks are too
    // many although the recipe's two are among them, and empty slots match nothing. In the third
    // case the gap left by Storm is ignored.
    const std::vector<Case> cases = {
        {"fire, ice", {&fire, &ice}, nullptr, true},
        {"ice, fire", {&ice, &fire}, nullptr, true},
        {"ice, storm, fire without storm: {ice, -, fire}", {&ice, &storm, &fire}, &storm, true},
        {"fire alone", {&fire}, nullptr, false},
        {"fire, ice, storm", {&fire, &ice, &storm}, nullptr, false},
        {"nothing", {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(fire, 1);
        Hold(ice, 1);
        Hold(storm, 1);
        Open();
        for (Ref<SparkData>* spark : c.clicks) Click(*spark);
        if (c.unslot) menu->OnSlottedSparkClicked(*c.unslot);
        EXPECT_EQ(CraftEnabled(), c.matches);
        // The result is not owned in any of these cases, so even a match reveals only the category
        // and not the name "Blade".
        EXPECT_EQ(Shown(preview->nameText), c.matches ? "A sword" : "Unknown");
        EXPECT_EQ(preview->icon->sprite(), c.matches ? preview->swordIcon : preview->unknownIcon);
        EXPECT_FALSE(preview->ownedText->activeSelf());
        menu->OnBackClicked();
        menu->Hide();
    }
}

TEST_F(CraftingTest, AnOwnedResultShowsItsNameAndCannotBeCraftedAgain) {
    // Owned before the menu opens, so Storm still matches the recipe but the button stays off.
    // Being owned is what blocks the craft here, not a missing match.
    avatar->equipmentData->AddToInventory(Ref<Equipment>(plate));
    Hold(storm, 1);
    Open();
    Click(storm);
    EXPECT_EQ(Shown(preview->nameText), "Plate");
    EXPECT_EQ(preview->icon->sprite(), preview->armorIcon);
    EXPECT_TRUE(preview->ownedText->activeSelf());
    EXPECT_FALSE(CraftEnabled());
}

TEST_F(CraftingTest, ThePreviewPicksTheIconAndStringOfTheItemsClass) {
    struct Case {
        const char* name;
        Ref<Equipment> item;
        // A pointer to member, so each case names the field the preview should have taken its
        // sprite from. It is applied to the preview after the refresh.
        Ref<Engine::Sprite> ItemPreview::*icon;
        const char* category;
    };
    const std::vector<Case> cases = {
        {"none", {}, &ItemPreview::unknownIcon, "Unknown"},
        {"armour", Ref<Equipment>(plate), &ItemPreview::armorIcon, "An armour set"},
        {"sword", Ref<Equipment>(blade), &ItemPreview::swordIcon, "A sword"},
        {"bow", Ref<Equipment>(Weapon<BowKit>("Longbow")), &ItemPreview::bowIcon, "A bow"},
        {"hammer", Ref<Equipment>(Weapon<HammerKit>("Maul")), &ItemPreview::hammerIcon, "A hammer"},
        {"dagger", Ref<Equipment>(Weapon<DaggerKit>("Shiv")), &ItemPreview::daggerIcon, "A dagger"},
        {"spellbook", Ref<Equipment>(Weapon<SpellbookKit>("Tome")), &ItemPreview::spellbookIcon, "A spellbook"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing false asks for the view of an item that is not owned, which shows the category
        // string in place of the name.
        preview->Refresh(c.item, false);
        EXPECT_EQ(preview->icon->sprite(), (*preview).*(c.icon));
        EXPECT_EQ(Shown(preview->nameText), c.category);
    }
}

TEST_F(CraftingTest, ThePreviewRefusesAnUnknownClassOrAMissingIconOrStringNamingTheClass) {
    auto trinket = Ref<Equipment>(Make<Trinket>("Bauble"));
    // Returns the message of the refusal. The fallback text contains none of the words searched
    // for below, so a refresh that does not throw fails the checks. An exception of another type
    // is not caught here and fails the test by itself.
    const auto message = [&](const Ref<Equipment>& item) -> std::string {
        try {
            preview->Refresh(item, false);
        } catch (const Engine::ArgumentException& e) {
            return e.what();
        }
        return "no exception";
    };
    EXPECT_NE(message(trinket).find("Trinket"), std::string::npos) << message(trinket);

    // The class is known but its icon is gone. The message has to name both the class and the
    // missing part, so that the gap can be found in the content.
    preview->hammerIcon = nullptr;
    const auto maul = Ref<Equipment>(Weapon<HammerKit>("Maul"));
    EXPECT_NE(message(maul).find("HammerKit"), std::string::npos);
    EXPECT_NE(message(maul).find("icon"), std::string::npos);

    // The icon is put back first, so the string is the only part left to refuse.
    preview->hammerIcon = Sprite("hammer icon");
    preview->hammerString = "";
    EXPECT_NE(message(maul).find("HammerKit"), std::string::npos);
    EXPECT_NE(message(maul).find("string"), std::string::npos);
}

// --- crafting ----------------------------------------------------------------

TEST_F(CraftingTest, ACraftSpendsTheSparksAddsTheItemAutosavesOnceAndPresentsIt) {
    avatar->craftingSlots = 2;
    // One Fire more than the recipe needs, so the leftover shows that a craft takes a single spark
    // of each type.
    Hold(fire, 2);
    Hold(ice, 1);
    Open();
    Step();  // the spark list takes focus
    // Clicked in the opposite order to the recipe's list, which must not matter.
    Click(ice);
    Click(fire);
    ASSERT_TRUE(CraftEnabled());
    // The autosaves are compared as a difference, so only those caused by the craft count.
    const int savesBefore = Autosaves();

    menu->craftButton->onClicked.Invoke();
    // The overlay appears some time after the click, so the results are read once it is showing.
    StepUntil([this] { return overlay->gameObject()->activeSelf(); }, 50);

    EXPECT_TRUE(avatar->equipmentData->OwnsEquipment(Ref<Equipment>(blade)));
    EXPECT_EQ(Autosaves() - savesBefore, 1);
    EXPECT_EQ(Slots(), (std::vector<Ref<SparkData>>{nullptr, nullptr, nullptr}));
    // The sparks left the store when they were slotted, and the craft empties the slots without
    // giving them back: Fire stays at 2 - 1 = 1 and Ice at 1 - 1 = 0.
    EXPECT_EQ(Count(fire), 1);
    EXPECT_EQ(Count(ice), 0);
    // The emptied slots match no recipe, so the preview falls back to the unknown view.
    EXPECT_EQ(Shown(preview->nameText), "Unknown");
    EXPECT_FALSE(CraftEnabled());
    EXPECT_EQ(HomeBaseTesting::Triggers(log), (std::vector<std::string>{"ItemCrafted"}));

    // The overlay lists the weapon's abilities and took the focus away.
    EXPECT_EQ(Shown(overlay->itemName), "Blade");
    EXPECT_FALSE(overlay->itemDescription->gameObject()->activeSelf());
    std::vector<std::string> lines;
    const auto spawned = overlay->abilityPool->GetAll<EquipmentAbilityView>();
    for (const auto& line : spawned.items())
        if (line->gameObject()->activeSelf()) lines.push_back(Shown(line->nameLabel).str());
    EXPECT_EQ(lines, (std::vector<std::string>{"Cleave", "Parry"}));
    EXPECT_TRUE(overlay->confetti->isPlaying());
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsAnythingFocused(Kelmo::ToggleButtonGroup::DefaultContext));
    // The overlay's group is waiting for the focus but does not have it yet, which is why nothing
    // at all is focused at this moment.
    EXPECT_TRUE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(overlay->toggleButtonGroup));

    // The same sparks again: the recipe now shows its owned item, not craftable.
    Hold(ice, 1);
    Click(fire);
    Click(ice);
    EXPECT_EQ(Shown(preview->nameText), "Blade");
    EXPECT_TRUE(preview->ownedText->activeSelf());
    EXPECT_FALSE(CraftEnabled());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(CraftingTest, TheOverlayOfAnArmourSetShowsItsDescriptionAndClosingRefocusesTheSparks) {
    Hold(storm, 1);
    Open();
    // Lets the spark list take its focus first, so the checks after closing concern a focus that
    // was taken away and given back.
    Step();
    Click(storm);
    menu->craftButton->onClicked.Invoke();
    StepUntil([this] { return overlay->gameObject()->activeSelf(); }, 50);
    EXPECT_EQ(Shown(overlay->itemName), "Plate");
    EXPECT_TRUE(overlay->itemDescription->gameObject()->activeSelf());
    EXPECT_EQ(Shown(overlay->itemDescription), "Plate description");
    // Abilities belong to weapons. For an armour set the description is shown and the whole
    // ability pool is switched off.
    EXPECT_FALSE(overlay->abilityPool->gameObject()->activeSelf());

    overlay->OnCloseClicked();
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    // Closing also withdraws the overlay's pending request, which could otherwise pull the focus
    // to a hidden group later.
    EXPECT_FALSE(Kelmo::ToggleButtonGroup::IsRegisteredPendingFocus(overlay->toggleButtonGroup));
    EXPECT_TRUE(sparksGroup->isFocused());
}

TEST_F(CraftingTest, TheOverlayShowsUpgradedNamesAndRefusesOtherClasses) {
    avatar->equipmentData->AddToInventory(Ref<Equipment>(blade));
    // Slots count from 0, so this field is the second ability, Parry. That gives the expected
    // flags {false, true}.
    blade->upgradedAbilityField = "slot1Ability";
    avatar->equipmentData->SetEquipmentUpgraded(Ref<Equipment>(blade));
    // The overlay sits under the menu's root, so the root is activated directly. The recipes are
    // not needed here, and Show with its loading is left out.
    menu->gameObject()->SetActive(true);
    overlay->Show(Ref<Equipment>(blade));
    EXPECT_EQ(Shown(overlay->itemName), blade->GetDisplayName(true));
    std::vector<bool> upgraded;
    const auto spawned = overlay->abilityPool->GetAll<EquipmentAbilityView>();
    for (const auto& line : spawned.items())
        if (line->abilityData()) upgraded.push_back(line->upgraded());
    EXPECT_EQ(upgraded, (std::vector<bool>{false, true}));

    // The overlay refuses with a different exception type from the preview, which throws
    // ArgumentException.
    EXPECT_THROW(overlay->Show(Ref<Equipment>(Make<Trinket>("Bauble"))), Engine::NotImplementedException);
}

// --- focus and navigation ----------------------------------------------------

TEST_F(CraftingTest, TheSparkListTakesFocusOneFrameAfterOpeningAndAgainWhenTheLastSlotEmpties) {
    Hold(storm, 1);
    Open();
    // The menu is already visible at this point, but the focus only arrives with the next frame.
    EXPECT_FALSE(sparksGroup->isFocused());
    Step();
    EXPECT_TRUE(sparksGroup->isFocused());

    Click(storm);
    // Moves the focus to the details by hand, so its return to the spark list can only come from
    // the unslotting below.
    sparksGroup->LoseFocus();
    detailsGroup->Focus();
    // Storm was the only slotted spark, so this empties the last slot. The details group has to
    // lose the focus before the spark list gains it.
    menu->OnSlottedSparkClicked(storm);
    EXPECT_FALSE(detailsGroup->isFocused());
    EXPECT_TRUE(sparksGroup->isFocused());
}

TEST_F(CraftingTest, SlotsNavigateLeftToTheNextAndRightToThePrevious) {
    avatar->craftingSlots = 3;
    Open();
    std::vector<Ref<Engine::Selectable>> slot;
    // Kept as Selectable, the type in which the navigation reports its targets.
    for (const auto& view : menu->slottedSparkViews) slot.emplace_back(view->toggleButton());
    const Ref<Engine::Selectable> craft(menu->craftButton);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const Engine::Navigation n = slot[k]->navigation();
        EXPECT_EQ(n.mode(), Engine::Navigation::Mode::Explicit);
        EXPECT_EQ(n.selectOnUp(), nullptr);
        EXPECT_EQ(n.selectOnDown(), craft);
        // The middle slot leads left to slot 2 and right to slot 0. At the ends there is no
        // wrapping: slot 2 has nothing to its left and slot 0 nothing to its right.
        EXPECT_EQ(n.selectOnLeft(), k < 2 ? slot[k + 1] : Ref<Engine::Selectable>());
        EXPECT_EQ(n.selectOnRight(), k > 0 ? slot[k - 1] : Ref<Engine::Selectable>());
    }
    const Engine::Navigation c = craft->navigation();
    EXPECT_EQ(c.mode(), Engine::Navigation::Mode::Explicit);
    // Every slot leads down to the craft button, but the way back up always ends at slot 0.
    EXPECT_EQ(c.selectOnUp(), slot[0]);
    EXPECT_EQ(c.selectOnDown(), nullptr);
    EXPECT_EQ(c.selectOnLeft(), nullptr);
    EXPECT_EQ(c.selectOnRight(), nullptr);
}

// --- loading -----------------------------------------------------------------

TEST_F(CraftingTest, ShowingHoldsAnInputRequestUntilTheRecipesAndTheirAssetsHaveLoaded) {
    // A longer latency keeps the loads pending after Show returns, so the checks below can see the
    // state in between: the input held and the menu still hidden.
    Engine::AssetDatabase::loadLatency(3);
    menu->Show();
    EXPECT_EQ(DisableRequests(), 1);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    StepUntil([this] { return menu->gameObject()->activeSelf(); }, 100);
    // The latency is set on the class and not on an object of this test, so it is put back for the
    // tests that follow.
    Engine::AssetDatabase::loadLatency(1);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_EQ(DisableRequests(), 0);
    // Every recipe's sparks and result arrived before the menu opened.
    for (const auto& recipe : recipes->recipes) {
        EXPECT_TRUE(recipe->hasAllSparks());
        EXPECT_NE(recipe->result, nullptr);
    }
}

TEST_F(CraftingTest, AFailedRecipeLoadReleasesTheInputRequestAndReachesTheLog) {
    Engine::AssetDatabase::InjectFailure(RecipesAddress, "the disk is gone");
    menu->Show();
    // A fixed number of steps, since the menu is not expected to open and there is no condition to
    // wait for.
    Step(5);
    // Injected failures are held by the class as well, so they are cleared before anything else
    // loads this address.
    Engine::AssetDatabase::ClearFailures();
    // The request taken by Show must be released on the failing path too, or the player would be
    // left without input. The failure itself has to surface as exactly one logged exception.
    EXPECT_EQ(DisableRequests(), 0);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(log.Conditions(Engine::LogType::Exception).size(), 1u);
}

} // namespace
} // namespace CraftingTesting
