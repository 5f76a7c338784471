// The expedition details: the three panels and their quest locks, the
// departure's availability, the swap triggers and the delayed list rebuild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectFixture.h"
#include "game/data/BeastData.h"
#include "game/data/QuestData.h"

namespace SelectTesting {
namespace {

using DM::WeaponType;

// The fixture selects an expedition with a beast and a location before any details menu exists. A
// test then changes the equipment, the companions or the expedition and calls Open, because the
// panels fill from that state when the menu is shown. Open replaces d, so the tests that open
// several menus in a loop hide the current one before the next round.
class DetailsTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        drake = Identity("Emberdrake");
        expedition = Free(Biome("Forest", 0), 1);
        expedition->beast(std::make_shared<DM::BeastData>(drake, 2));
        expedition->locationName = "Split Oak";
        game->selectedExpedition(expedition);
    }
    void Open() {
        d = MakeDetailsMenu();
        d.menu->Show();
    }
    // Reads the lines the pool has handed out, in pool order, so an empty result means the panel
    // shows no ability at all.
    std::vector<std::string> AbilityLines() const {
        std::vector<std::string> lines;
        for (const auto& line : d.weapon->abilityViewPool->GetAll<DM::EquipmentAbilityView>())
            lines.push_back(Shown(line->nameLabel).str());
        return lines;
    }
    std::vector<std::string> CompanionLines() const {
        std::vector<std::string> lines;
        for (const auto& line : d.companions->companionViewPool->GetAll<DM::CompanionDetailsView>())
            lines.push_back(Shown(line->nameText).str() + " / " + Shown(line->descriptionText).str());
        return lines;
    }

    Ref<DM::BeastIdentity> drake;
    std::shared_ptr<DM::ExpeditionData> expedition;
    DetailsMenu d;
};

TEST_F(DetailsTest, ShowsTheBeastTheLocationAndTheLoadout) {
    auto kit = BowKit("Longbow");
    // The kit is equipped at slot 0 but fills all four bow slots, which is why four ability lines
    // are expected below.
    equipment().EquipWeapon(Ref<DM::Weapon>(kit), 0);
    equipment().SetEquipmentUpgraded(Ref<DM::Equipment>(kit));
    // The upgrade names a single ability field, so of the four lines just the one for slot 1 gains
    // the plus sign: "Longbow 1+".
    kit->upgradedAbilityField = "slot1Ability";
    equipment().selectedWeapon(WeaponType::Bow);
    // Three charm slots and one equipped charm give three lines: Moss first, then two lines for
    // the slots left over.
    auto shell = ArmorSet("Shell", 3);
    auto moss = Charm("Moss");
    equipment().EquipArmor(shell);
    equipment().EquipSnail(moss);
    avatar->selectedCompanions.Add(Companion("Owl"));
    avatar->selectedCompanions.Add(Companion("Hound"));
    Open();
    EXPECT_EQ(Shown(d.menu->beastNameText), "Emberdrake");
    EXPECT_EQ(Shown(d.menu->locationNameText), "Split Oak");
    EXPECT_EQ(Shown(d.weapon->weaponNameText), "Bow");
    EXPECT_EQ(AbilityLines(), (std::vector<std::string>{"Longbow 0", "Longbow 1+", "Longbow 2", "Longbow 3"}));
    EXPECT_EQ(Shown(d.armor->armorSetView->nameText), "Shell");
    EXPECT_EQ(CharmLines(d.armor->snailCharmViewPool),
              (std::vector<std::string>{"Moss", "Empty charm slot", "Empty charm slot"}));
    EXPECT_EQ(CompanionLines(), (std::vector<std::string>{"Owl / Owl ability", "Hound / Hound ability"}));
    EXPECT_TRUE(d.menu->departButton->interactable());
    EXPECT_EQ(Group::GetFocusedGroup(Group::DefaultContext), d.navigation);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Nothing is equipped here, so this pins the fallback texts and the empty pools of all three
// panels.
TEST_F(DetailsTest, EmptyLoadoutsShowNoLines) {
    Open();
    EXPECT_EQ(Shown(d.armor->armorSetView->nameText), "No armour");
    EXPECT_TRUE(CharmLines(d.armor->snailCharmViewPool).empty()) << "no set: no charm slot";
    EXPECT_TRUE(CompanionLines().empty());
    EXPECT_TRUE(AbilityLines().empty());
    // The weapon panel names the selected type, not an equipped piece, so "Sword" appears although
    // no weapon is in the loadout.
    EXPECT_EQ(Shown(d.weapon->weaponNameText), "Sword");
}

TEST_F(DetailsTest, DepartIsUsableExactlyWhenTheSelectedTypeHasAnEquippedWeapon) {
    struct Case {
        const char* name;
        WeaponType selected;
        bool equipBow;
        bool depart;
    };
    // The second row is the telling one: a weapon is equipped, but it is a bow while the sword
    // type is selected, so departing stays off. Checking for just any equipped weapon would fail
    // there.
    const std::vector<Case> cases{{"bow selected, bow equipped", WeaponType::Bow, true, true},
                                  {"sword selected, only a bow equipped", WeaponType::Sword, true, false},
                                  {"bow selected, nothing equipped", WeaponType::Bow, false, false}};
    auto kit = BowKit("Longbow");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The equipment outlives each round, so the bow from the previous row has to go before
        // this row sets up its own state.
        equipment().UnequipWeapon(Ref<DM::Weapon>(kit));
        if (c.equipBow) equipment().EquipWeapon(Ref<DM::Weapon>(kit), 0);
        equipment().selectedWeapon(c.selected);
        Open();
        EXPECT_EQ(d.menu->departButton->interactable(), c.depart);
        d.menu->Hide();
    }
}

// Each forced item is tried alone, then all together, so a panel that reacts to another panel's
// lock shows up as a mismatch. Armour, weapon and companion are all equipped beforehand; an empty
// panel in a locked row therefore comes from the lock and not from an empty loadout.
TEST_F(DetailsTest, EachPanelLocksOnItsOwnForcedItem) {
    auto kit = BowKit("Longbow");
    equipment().EquipWeapon(Ref<DM::Weapon>(kit), 0);
    equipment().selectedWeapon(WeaponType::Bow);
    auto shell = ArmorSet("Shell", 2);
    equipment().EquipArmor(shell);
    avatar->selectedCompanions.Add(Companion("Owl"));
    struct Case {
        const char* name;
        bool armor, weapons, companions;
    };
    const std::vector<Case> cases{{"free hunt", false, false, false},
                                  {"forced armour", true, false, false},
                                  {"forced weapons", false, true, false},
                                  {"forced companions", false, false, true},
                                  {"everything forced", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto quest = Quest("Forced", Biome("Forest", 0));
        quest->beastIdentity = drake;
        if (c.armor) quest->forceArmorSet = ArmorSet("Iron", 1, false);
        // The forced weapon is the very kit that is already equipped, yet the locked panel still
        // lists none of its abilities.
        if (c.weapons) quest->forceWeapons = {Ref<DM::Weapon>(kit)};
        if (c.companions) quest->forceCompanions = {Companion("Crow")};
        auto forced = OfQuest(quest);
        forced->beast(std::make_shared<DM::BeastData>(drake, 1));
        // The free hunt uses the fixture's expedition, which comes from no quest. The name is
        // wrapped in a string so that the text is compared and not the pointer.
        game->selectedExpedition(c.name == std::string("free hunt") ? expedition : forced);
        Open();
        // A marker text is written over the name and the menu is shown again. An unlocked panel
        // overwrites it with "Bow", while a locked one leaves "earlier" in place, which proves
        // that it skipped the refresh.
        d.weapon->weaponNameText->SetString("earlier");
        d.menu->Hide();
        d.menu->Show();
        EXPECT_EQ(d.armor->lockIcon->activeSelf(), c.armor);
        EXPECT_EQ(d.armor->swapButton->interactable(), !c.armor);
        EXPECT_EQ(d.armor->armorSetView->gameObject()->activeSelf(), !c.armor);
        // The set has two charm slots and no charm is equipped, so an unlocked panel shows two
        // lines for empty slots.
        EXPECT_EQ(CharmLines(d.armor->snailCharmViewPool).size(), c.armor ? 0u : 2u);
        EXPECT_EQ(d.weapon->lockIcon->activeSelf(), c.weapons);
        EXPECT_EQ(d.weapon->swapButton->interactable(), !c.weapons);
        EXPECT_EQ(AbilityLines().size(), c.weapons ? 0u : 4u);
        EXPECT_EQ(Shown(d.weapon->weaponNameText), c.weapons ? "earlier" : "Bow") << "locked: the name stays";
        EXPECT_EQ(d.companions->lockIcon->activeSelf(), c.companions);
        EXPECT_EQ(d.companions->swapButton->interactable(), !c.companions);
        EXPECT_EQ(CompanionLines().size(), c.companions ? 0u : 1u);
        d.menu->Hide();
    }
}

// The order is read from the log at the moment of each callback. The weapon callback finds no
// trigger yet and records just "|". The companions callback finds the weapon's trigger but not its
// own. Both triggers are in the log at the end, so each one was fired after its callback returned.
TEST_F(DetailsTest, SwapTriggersFireAfterTheirCallbackAndTheArmourSwapFiresNone) {
    Open();
    std::vector<std::string> seenAtCallback;
    auto record = [&] {
        for (const std::string& t : HomeBaseMenusTesting::Triggers(log)) seenAtCallback.push_back(t);
        seenAtCallback.push_back("|");
    };
    d.menu->onSwapWeapon += Engine::Action<>::Handler::Bind(&seenAtCallback, record);
    d.menu->onSwapCompanions += Engine::Action<>::Handler::Bind(&d, record);
    int armour = 0;
    d.menu->onSwapArmor += Engine::Action<>::Handler::Bind(&armour, [&] { ++armour; });
    d.weapon->swapButton->onClicked.Invoke();
    d.companions->swapButton->onClicked.Invoke();
    d.armor->swapButton->onClicked.Invoke();
    EXPECT_EQ(seenAtCallback, (std::vector<std::string>{"|", "WeaponSwapped", "|"}));
    EXPECT_EQ(HomeBaseMenusTesting::Triggers(log), (std::vector<std::string>{"WeaponSwapped", "CompanionsSwapped"}));
    EXPECT_EQ(armour, 1);
}

// Counters show how often the menu passes a click on. Showing the menu twice in a row must not
// subscribe twice: the second back click takes the count from 1 to 2, where a doubled subscription
// would give 3.
TEST_F(DetailsTest, ButtonsLeadBackAndDepartOnlyWhileShown) {
    Open();
    int back = 0, depart = 0, armour = 0;
    d.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&back, [&] { ++back; });
    d.menu->onDepart += Engine::Action<>::Handler::Bind(&depart, [&] { ++depart; });
    d.menu->onSwapArmor += Engine::Action<>::Handler::Bind(&armour, [&] { ++armour; });
    d.menu->goBackButton->onClicked.Invoke();
    d.menu->departButton->onClicked.Invoke();
    EXPECT_EQ(back, 1);
    EXPECT_EQ(depart, 1);
    d.menu->Show();  // shown again without a Hide: still one subscription each
    d.menu->goBackButton->onClicked.Invoke();
    EXPECT_EQ(back, 2);
    d.menu->Hide();
    d.menu->goBackButton->onClicked.Invoke();
    d.menu->departButton->onClicked.Invoke();
    // The panel's own event is raised directly, without the button, to check that the hidden menu
    // has let go of the panel too.
    d.armor->onSwap.Invoke();
    EXPECT_EQ(back, 2);
    EXPECT_EQ(depart, 1);
    EXPECT_EQ(armour, 0);
}

// Right after Show the list is still null, and a single step must fill it in all three panels.
// Code that needs the sorted toggles has to wait for that frame.
TEST_F(DetailsTest, EachPanelRebuildsItsToggleListOneFrameLater) {
    Open();
    auto group = d.weapon->toggleButtonGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->sortedToggles, nullptr) << "the content settles first";
    Step();
    ASSERT_NE(group->sortedToggles, nullptr);
    EXPECT_TRUE(group->sortedToggles->Contains(Ref<Engine::Toggle>(d.weapon->swapButton)));
    EXPECT_NE(d.armor->toggleButtonGroup()->sortedToggles, nullptr);
    EXPECT_NE(d.companions->toggleButtonGroup()->sortedToggles, nullptr);
    // The expected count of zero guards the order of the work: a list built too early would log a
    // warning that names the 'Buttons' group.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "'Buttons'"), 0)
        << "the panels' lists are built after their groups' first update";
}

} // namespace
} // namespace SelectTesting
