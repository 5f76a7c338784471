// The armour and charm select menu: click tables on sets and charms, the
// panel of what is worn, the tabs and their focus, tooltips, Select and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SelectFixture.h"
#include "engine/ui/EventSystem.h"

namespace SelectTesting {
namespace {

using DM::ArmorInventoryTab;

class ArmorSelectTest : public SelectTest {
protected:
    // Takes what is owned and worn at this moment, so tests create their sets and charms and equip
    // the avatar before calling it.
    void Open() {
        m = MakeArmorMenu();
        m.menu->Show();
    }
    // Goes through the list item's button as a player would. The tab is switched first because the
    // views of the tab that is not showing are empty. The function returns with the click, so the
    // loop never goes on over views that the click may have refreshed.
    void ClickSet(const Ref<DM::ArmorSetData>& set) {
        m.list->SetCurrentTab(ArmorInventoryTab::ArmorSets);
        for (const auto& view : m.list->armorSetViews)
            if (view->item() == set) return view->button->onClicked.Invoke();
        ADD_FAILURE() << "no list item shows " << set->name().str();
    }
    // The counterpart for charms, which likewise leaves its own tab open; later checks on the
    // charm views rely on that.
    void ClickCharm(const Ref<DM::SnailCharmData>& charm) {
        m.list->SetCurrentTab(ArmorInventoryTab::SnailCharms);
        for (const auto& view : m.list->snailCharmViews)
            if (view->item() == charm) return view->button->onClicked.Invoke();
        ADD_FAILURE() << "no list item shows " << charm->name().str();
    }
    // The working copy's set and charms, "set: a,b".
    std::string Worn() const {
        // Reads the menu's working copy and not the avatar's equipment, which stays as it was
        // until Select. Each charm adds a space and its name, so the results look like "Hide: Moss
        // Ember", or "none:" with nothing worn.
        const auto& w = *m.menu->workingEquipment;
        std::string out = w.equippedArmorSet() ? w.equippedArmorSet()->name().str() : "none";
        out += ":";
        for (const auto& c : w.equippedSnails().items()) out += " " + c->name().str();
        return out;
    }
    // The worn panel: the set line, then the charm lines.
    std::vector<std::string> Panel() const {
        // The first line is there even without a set and then reads "No armour". The number of
        // charm lines follows the worn set, so without a set there are none.
        std::vector<std::string> lines{Shown(m.worn->armorSetView->nameText).str()};
        for (const std::string& line : CharmLines(m.worn->snailCharmViewPool)) lines.push_back(line);
        return lines;
    }

    ArmorMenu m;
};

// Every click is checked twice, against the working copy and against the panel, so a change that
// reaches only one of them fails.
TEST_F(ArmorSelectTest, ArmourAndCharmClickTable) {
    auto hide = ArmorSet("Hide", 2);
    auto plate = ArmorSet("Plate", 2);
    auto moss = Charm("Moss");
    auto ember = Charm("Ember");
    auto tide = Charm("Tide");
    Open();
    const std::string E = "Empty charm slot";
    struct Row {
        const char* action;
        std::function<void()> act;
        std::string worn;
        std::vector<std::string> panel;
    };
    // The rows share one menu and each starts from the state the previous one left, so they cannot
    // be reordered or removed singly. For example, Hide has two slots: Moss and Ember fill them,
    // Tide is refused, and clicking Moss again leaves Ember on the first line with an empty one
    // below.
    const std::vector<Row> rows{
        {"a charm without a set changes nothing", [&] { ClickCharm(moss); }, "none:", {"No armour"}},
        {"a set: one empty line per charm slot", [&] { ClickSet(hide); }, "Hide:", {"Hide", E, E}},
        {"a charm fills the first line", [&] { ClickCharm(moss); }, "Hide: Moss", {"Hide", "Moss", E}},
        {"a second charm", [&] { ClickCharm(ember); }, "Hide: Moss Ember", {"Hide", "Moss", "Ember"}},
        {"every slot taken: a third changes nothing", [&] { ClickCharm(tide); }, "Hide: Moss Ember",
         {"Hide", "Moss", "Ember"}},
        {"an equipped charm frees its slot, the rest move up", [&] { ClickCharm(moss); }, "Hide: Ember",
         {"Hide", "Ember", E}},
        {"another set with as many slots still clears the charms", [&] { ClickSet(plate); }, "Plate:",
         {"Plate", E, E}},
        {"charm again", [&] { ClickCharm(tide); }, "Plate: Tide", {"Plate", "Tide", E}},
        {"the worn set unequips and clears every charm", [&] { ClickSet(plate); }, "none:", {"No armour"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        row.act();
        EXPECT_EQ(Worn(), row.worn);
        EXPECT_EQ(Panel(), row.panel);
    }
    // The list marks what is worn.
    ClickSet(hide);
    // Also leaves the charm tab open, which the next checks need. The views follow the order of
    // creation, so index 1 is Ember and index 0 is Moss.
    ClickCharm(ember);
    ASSERT_EQ(m.list->snailCharmViews.size(), 3u);
    EXPECT_FALSE(m.list->snailCharmViews[0]->equippedIndicator->activeSelf());
    EXPECT_TRUE(m.list->snailCharmViews[1]->equippedIndicator->activeSelf());
    // The set views exist only while their tab is showing, so the tab is switched before they are
    // read. Hide is first, Plate second.
    m.list->SetCurrentTab(ArmorInventoryTab::ArmorSets);
    EXPECT_TRUE(m.list->armorSetViews[0]->equippedIndicator->activeSelf());
    EXPECT_FALSE(m.list->armorSetViews[1]->equippedIndicator->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ArmorSelectTest, AThreeSlotSetWithOneCharmShowsItAndTwoEmptyLines) {
    auto shell = ArmorSet("Shell", 3);
    auto moss = Charm("Moss");
    // Equipped on the avatar before the menu opens, so the panel has to be right from the first
    // showing, without a click. The set goes on before the charm, as in the menu, where a charm
    // without a set is refused.
    equipment().EquipArmor(shell);
    equipment().EquipSnail(moss);
    Open();
    EXPECT_EQ(Panel(), (std::vector<std::string>{"Shell", "Moss", "Empty charm slot", "Empty charm slot"}));
}

TEST_F(ArmorSelectTest, TheTabSurvivesBetweenShowingsAndAnEmptyTabLeavesNothingFocused) {
    // One set and no charm: the set tab has something to focus and the charm tab is empty.
    auto hide = ArmorSet("Hide", 1);
    Open();
    EXPECT_EQ(Group::GetFocusedGroup(Group::DefaultContext), m.list->equipmentGroup);
    EXPECT_EQ(m.list->equipmentGroup->selectedToggle(), Ref<Engine::Toggle>(m.list->armorSetViews[0]->button));

    // The charm tab's toggle switched on chooses the tab; no charm is owned.
    m.list->snailCharmTabToggle->isOn(true);
    EXPECT_EQ(m.list->currentTab, ArmorInventoryTab::SnailCharms);
    EXPECT_TRUE(m.list->snailCharmViews.empty());
    // Only the current tab has views, so changing tabs empties the other list.
    EXPECT_TRUE(m.list->armorSetViews.empty());
    EXPECT_FALSE(Group::IsAnythingFocused(Group::DefaultContext));
    // Switched off, a toggle does nothing.
    m.list->armorSetTabToggle->isOn(false);
    EXPECT_EQ(m.list->currentTab, ArmorInventoryTab::SnailCharms);

    // The tab is kept by the list itself, so hiding and showing the menu neither returns to the
    // sets nor fills their views.
    m.menu->Hide();
    m.menu->Show();
    EXPECT_EQ(m.list->currentTab, ArmorInventoryTab::SnailCharms);
    EXPECT_TRUE(m.list->armorSetViews.empty());
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ArmorSelectTest, TheTabsDoNothingBeforeTheFirstRefresh) {
    m = MakeArmorMenu();
    // Activates the list through its parent object without calling Show, so the list is live but
    // has not yet been given any equipment.
    m.list->gameObject()->transform()->parent()->gameObject()->SetActive(true);
    m.list->SetCurrentTab(ArmorInventoryTab::SnailCharms);
    // The chosen tab is remembered even though there is nothing to list yet.
    EXPECT_EQ(m.list->currentTab, ArmorInventoryTab::SnailCharms);
    EXPECT_TRUE(m.list->snailCharmViews.empty());
    EXPECT_FALSE(m.list->tooltipView->gameObject()->activeSelf()) << "the tooltip starts hidden";
}

TEST_F(ArmorSelectTest, TooltipsShowNamesAndDescriptionsOnlyForItems) {
    auto hide = ArmorSet("Hide", 1);
    auto moss = Charm("Moss");
    // Marks the set as upgraded, which is where the "+" in the expected tooltip name comes from.
    equipment().SetEquipmentUpgraded(Ref<DM::Equipment>(hide));
    Open();
    // The handlers are called directly, so the event needs no event system behind it.
    Engine::PointerEventData pointer(static_cast<Engine::EventSystem*>(nullptr));
    m.list->armorSetViews[0]->OnPointerEnter(pointer);
    EXPECT_TRUE(m.tooltip->gameObject()->activeSelf());
    EXPECT_EQ(Shown(m.tooltip->nameText), "Hide+");
    EXPECT_EQ(Shown(m.tooltip->descriptionText), "Hide description");
    m.list->armorSetViews[0]->OnPointerExit(pointer);
    EXPECT_FALSE(m.tooltip->gameObject()->activeSelf());
    // Keyboard selection of a list item shows nothing.
    m.list->armorSetViews[0]->button->onSelected.Invoke();
    EXPECT_FALSE(m.tooltip->gameObject()->activeSelf());

    m.list->SetCurrentTab(ArmorInventoryTab::SnailCharms);
    m.list->snailCharmViews[0]->OnPointerEnter(pointer);
    EXPECT_EQ(Shown(m.tooltip->nameText), "Moss") << "a charm's name carries no suffix";
    m.list->snailCharmViews[0]->OnPointerExit(pointer);

    // The worn panel: the empty set line shows nothing; a worn set shows on selection.
    m.worn->armorSetView->toggleButton->onSelected.Invoke();
    EXPECT_FALSE(m.tooltip->gameObject()->activeSelf());
    ClickSet(hide);
    m.worn->armorSetView->toggleButton->onSelected.Invoke();
    EXPECT_TRUE(m.tooltip->gameObject()->activeSelf());
    EXPECT_EQ(Shown(m.tooltip->nameText), "Hide+");
    m.worn->armorSetView->toggleButton->onDeselected.Invoke();
    EXPECT_FALSE(m.tooltip->gameObject()->activeSelf());
}

TEST_F(ArmorSelectTest, SelectCommitsTheCopyEvenUnchangedAndCancelDropsIt) {
    auto hide = ArmorSet("Hide", 1);
    auto moss = Charm("Moss");
    equipment().EquipArmor(hide);
    equipment().EquipSnail(moss);
    // Kept to compare by identity: committing puts another object on the avatar, while cancelling
    // must leave this very one in place.
    auto before = avatar->equipmentData;
    int selected = 0, back = 0;
    Open();
    m.menu->onArmorSelected += Engine::Action<>::Handler::Bind(&selected, [&] { ++selected; });
    m.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&back, [&] { ++back; });
    // Clicking the worn set takes it off and drops its charm, but only in the working copy. After
    // Cancel, the avatar's equipment must still hold both.
    ClickSet(hide);
    m.menu->cancelButton->onClicked.Invoke();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(avatar->equipmentData, before);
    EXPECT_EQ(before->equippedArmorSet(), hide);
    EXPECT_EQ(before->equippedSnails().Count(), 1);

    m.menu->Hide();
    m.menu->Show();
    EXPECT_EQ(Worn(), "Hide: Moss") << "a new copy of the avatar's equipment";
    // Nothing was clicked since this showing, yet the copy still replaces the avatar's equipment.
    m.menu->selectButton->onClicked.Invoke();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(avatar->equipmentData, m.menu->workingEquipment);
    EXPECT_NE(avatar->equipmentData, before);

    // Select is available with no set at all.
    m.menu->Hide();
    m.menu->Show();
    // The commit above left Hide on the avatar, so the new copy wears it and this click takes it
    // off.
    ClickSet(hide);
    EXPECT_TRUE(m.menu->selectButton->interactable());
    m.menu->selectButton->onClicked.Invoke();
    EXPECT_EQ(avatar->equipmentData->equippedArmorSet(), nullptr);
}

} // namespace
} // namespace SelectTesting
