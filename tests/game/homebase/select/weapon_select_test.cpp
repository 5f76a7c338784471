// The weapon select menu: tabs and their locks, click sequences on the list
// and the slots (placeable components wait for a slot), focus after every
// rebuild, and Select against Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SelectFixture.h"
#include "game/data/QuestData.h"

namespace SelectTesting {
namespace {

using DM::WeaponType;

// The fixture unlocks five weapon types so that tabs stay usable unless a test narrows the list
// itself. Tests drive the menu through its toggles and buttons and then read the result back as
// text: Slots for the panel, Pending for the piece that waits for a slot, and SelectOn for the
// select button.
class WeaponSelectTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        for (WeaponType t : {WeaponType::Sword, WeaponType::Bow, WeaponType::Hammer, WeaponType::Dagger,
                             WeaponType::Spellbook})
            equipment().unlockedWeaponTypes.Add(t);
    }
    // Opens the bow tab of a menu with a sword and a bow tab.
    void OpenBow() {
        m = MakeWeaponMenu({WeaponType::Sword, WeaponType::Bow});
        m.menu->Show();
        // Show opens the first tab, which is the sword here, so the bow tab needs a click of its
        // own.
        m.tabs[1]->tabToggle->onClicked.Invoke();
        ASSERT_EQ(m.menu->currentWeaponData()->tab, m.tabs[1]);
    }
    std::string Pending() const { return m.menu->pendingWeapon ? m.menu->pendingWeapon->name().str() : "none"; }
    bool SelectOn() const { return m.menu->selectButton->interactable(); }

    WeaponMenu m;
};

// In the slot text a name is the piece held, a dash is an empty slot and a star marks a
// highlighted one. The third component type belongs to slots 2 and 3, the first type to slot 0.
TEST_F(WeaponSelectTest, BowClickSequence) {
    auto kit = BowKit("Kit");
    auto tip = BowComponent("Tip", DM::BowComponentType::First);
    auto barb = BowComponent("Barb", DM::BowComponentType::Third);
    auto fletch = BowComponent("Fletch", DM::BowComponentType::Third);
    OpenBow();
    ASSERT_EQ(Slots(m), "-|-|-|-");
    // With no bow equipped there is nothing to select, so the button starts off.
    EXPECT_FALSE(SelectOn());

    struct Row {
        const char* action;
        std::function<void()> act;
        std::string slots;
        std::string pending;
        bool select;
    };
    // The rows form one sequence: each starts from the state the previous row left, so moving or
    // removing a row changes what the later ones expect. Select follows the equipped pieces and
    // not the pending one. With Tip equipped and Barb waiting it is on; once Tip is unequipped it
    // goes off although Barb still waits. In the last row the kit holds all four slots, so placing
    // Barb in slot 2 empties the other three as well.
    const std::vector<Row> rows{
        {"a type-0 component equips at once", [&] { Click(m, tip); }, "Tip|-|-|-", "none", true},
        {"a type-2 component lights the type-2 slots and waits", [&] { Click(m, barb); }, "Tip|-|-*|-*", "Barb", true},
        {"a type-0 slot ignores it", [&] { ClickSlot(m, 0); }, "Tip|-|-*|-*", "Barb", true},
        {"a type-1 slot ignores it", [&] { ClickSlot(m, 1); }, "Tip|-|-*|-*", "Barb", true},
        {"another unequipped piece does nothing", [&] { Click(m, fletch); }, "Tip|-|-*|-*", "Barb", true},
        {"an equipped piece still unequips", [&] { Click(m, tip); }, "-|-|-*|-*", "Barb", false},
        {"the second type-2 slot takes it", [&] { ClickSlot(m, 3); }, "-|-|-|Barb", "none", true},
        {"the placed piece unequips on a click", [&] { Click(m, barb); }, "-|-|-|-", "none", false},
        {"pending again", [&] { Click(m, fletch); }, "-|-|-*|-*", "Fletch", false},
        {"the same piece again cancels", [&] { Click(m, fletch); }, "-|-|-|-", "none", false},
        {"a kit fills every slot", [&] { Click(m, kit); }, "Kit|Kit|Kit|Kit", "none", true},
        {"pending over the kit", [&] { Click(m, barb); }, "Kit|Kit|Kit*|Kit*", "Barb", true},
        {"placing unequips the slot's holder from all its slots", [&] { ClickSlot(m, 2); }, "-|-|Barb|-", "none", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        row.act();
        EXPECT_EQ(Slots(m), row.slots);
        EXPECT_EQ(Pending(), row.pending);
        EXPECT_EQ(SelectOn(), row.select);
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Checks the static rule on its own, without a menu. A placeable piece has more than one slot it
// could go to and must wait for the player's choice; the others, kits included, do not wait.
TEST_F(WeaponSelectTest, PlaceableAreTypeTwoBowAndDaggerComponentsAndEverySpellbookPage) {
    // The number is cast straight to the component type, so 2 stands for the third enumerator.
    auto bow = [&](int t) {
        auto p = Piece<DM::BowComponent>("bow");
        p->componentType = DM::BowComponentType(t);
        return Ref<DM::Weapon>(p);
    };
    auto dagger = [&](int t) {
        auto p = Piece<DM::DaggerComponent>("dagger");
        p->componentType = DM::DaggerComponentType(t);
        return Ref<DM::Weapon>(p);
    };
    struct Case {
        const char* name;
        Ref<DM::Weapon> piece;
        bool placeable;
    };
    const std::vector<Case> cases{
        {"bow component 0", bow(0), false},         {"bow component 1", bow(1), false},
        {"bow component 2", bow(2), true},          {"dagger component 0", dagger(0), false},
        {"dagger component 2", dagger(2), true},    {"spellbook page", Ref<DM::Weapon>(Piece<DM::SpellbookComponent>("page")), true},
        {"spellbook kit", Ref<DM::Weapon>(Piece<DM::SpellbookKit>("tome")), false},
        {"bow kit", Ref<DM::Weapon>(Piece<DM::BowKit>("kit")), false},
        {"hammer component", Ref<DM::Weapon>(Piece<DM::HammerComponent>("head")), false},
    };
    for (const Case& c : cases) EXPECT_EQ(DM::WeaponSelectMenuController::IsPlaceable(c.piece), c.placeable) << c.name;
}

// The dagger follows the same path as the bow: slot 1 is not lit and ignores the click, which
// leaves Edge pending, and slot 2 then takes it.
TEST_F(WeaponSelectTest, ADaggerComponentOfTypeTwoWaitsForOneOfTheTwoTypeTwoSlots) {
    auto edge = Owned<DM::DaggerComponent>("Edge");
    edge->componentType = DM::DaggerComponentType::Third;
    edge->ability = Ability("edge");
    m = MakeWeaponMenu({WeaponType::Dagger});
    m.menu->Show();
    Click(m, edge);
    EXPECT_EQ(Slots(m), "-|-|-*|-*");
    ClickSlot(m, 1);
    EXPECT_EQ(Pending(), "Edge");
    ClickSlot(m, 2);
    EXPECT_EQ(Slots(m), "-|-|Edge|-");
    EXPECT_TRUE(SelectOn());
}

// Placing a piece first unequips whatever the slot holds. If slot 3 still remembered Barb after it
// was emptied, placing Fletch there would unequip Barb from slot 2, and the result would be
// "-|-|-|Fletch" instead of both pieces.
TEST_F(WeaponSelectTest, ASlotThatBecameEmptyHoldsNoWeaponToUnequip) {
    auto barb = BowComponent("Barb", DM::BowComponentType::Third);
    auto fletch = BowComponent("Fletch", DM::BowComponentType::Third);
    OpenBow();
    Click(m, barb);
    ClickSlot(m, 3);
    ASSERT_EQ(Slots(m), "-|-|-|Barb");
    // The first click unequips Barb and the second makes it pending again, so the same piece can
    // move from slot 3 to slot 2.
    Click(m, barb);  // slot 3 is empty again
    Click(m, barb);
    ClickSlot(m, 2);
    ASSERT_EQ(Slots(m), "-|-|Barb|-");
    Click(m, fletch);
    ClickSlot(m, 3);
    EXPECT_EQ(Slots(m), "-|-|Barb|Fletch") << "the emptied slot must not unequip what it once showed";
}

TEST_F(WeaponSelectTest, ASpellbookPageReplacesAKitInEverySlot) {
    auto tome = Owned<DM::SpellbookKit>("Tome");
    auto page = Owned<DM::SpellbookComponent>("Page");
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) tome->abilities.push_back(Ability(n));
    page->ability = Ability("page");
    // The kit is equipped before the menu is shown, because the menu edits a copy of the equipment
    // taken at that time.
    equipment().EquipWeapon(Ref<DM::Weapon>(tome), 0);
    m = MakeWeaponMenu({WeaponType::Spellbook});
    m.menu->Show();
    ASSERT_EQ(Slots(m), "Tome|Tome|Tome|Tome|Tome|Tome");
    Click(m, page);
    EXPECT_EQ(Slots(m), "Tome*|Tome*|Tome*|Tome*|Tome*|Tome*") << "every spellbook slot accepts a page";
    ClickSlot(m, 4);
    // The kit is a single piece spread over six slots, so replacing it in slot 4 removes it from
    // the other five too.
    EXPECT_EQ(Slots(m), "-|-|-|-|Page|-");
}

// A piece left pending across a tab switch could be placed in a panel of another type, so the
// switch has to clear the pending piece, the highlights and the old panel's subscriptions
// together.
TEST_F(WeaponSelectTest, SwitchingTabsDropsThePendingPieceAndTheOldPanelsLights) {
    auto barb = BowComponent("Barb", DM::BowComponentType::Third);
    auto blade = Owned<DM::SwordShieldKit>("Blade");
    OpenBow();
    Click(m, barb);
    ASSERT_EQ(Pending(), "Barb");
    // The bow panel is kept in a local so that it can still be checked and clicked after the menu
    // has moved on to the sword panel.
    auto bowPanel = m.panels[1];
    m.tabs[0]->tabToggle->onClicked.Invoke();
    EXPECT_EQ(Pending(), "none");
    EXPECT_FALSE(bowPanel->gameObject()->activeSelf());
    for (const auto& slot : bowPanel->slots()) EXPECT_FALSE(slot->highlight->enabled());
    EXPECT_TRUE(m.panels[0]->gameObject()->activeSelf());
    ASSERT_EQ(Items(m).size(), 1u);
    EXPECT_EQ(Items(m)[0]->weapon(), Ref<DM::Weapon>(blade));
    EXPECT_FALSE(SelectOn()) << "no sword is equipped";
    // The list is shared by all tabs, so its left neighbour has to be pointed at the new panel on
    // each switch, or navigation would lead into the hidden one.
    EXPECT_EQ(m.listGroup->navigation.left, m.panels[0]->toggleButtonGroup());

    // The old panel's clicks no longer reach the menu.
    Click(m, blade);
    bowPanel->slots()[2]->button()->onClicked.Invoke();
    EXPECT_EQ(Pending(), "none");
}

TEST_F(WeaponSelectTest, EveryRebuildMovesFocusBackToTheList) {
    auto barb = BowComponent("Barb", DM::BowComponentType::Third);
    OpenBow();
    EXPECT_EQ(Group::GetFocusedGroup(Group::DefaultContext), m.listGroup);
    Click(m, barb);
    // Opening the menu already focused the list. Focus is moved to the slots on purpose, so the
    // last check can pass only if placing the piece brings it back.
    Group::LoseFocusAll(Group::DefaultContext);
    auto slots = m.panels[1]->toggleButtonGroup();
    slots->Focus();
    ASSERT_EQ(Group::GetFocusedGroup(Group::DefaultContext), slots);
    ClickSlot(m, 2);
    EXPECT_EQ(Group::GetFocusedGroup(Group::DefaultContext), m.listGroup);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(WeaponSelectTest, TheListShowsTheTypesPiecesWithTheirEquippedMarkAndAbilities) {
    auto kit = BowKit("Kit");
    auto tip = BowComponent("Tip", DM::BowComponentType::First);
    // Equipping and upgrading happen before OpenBow, so the marks seen in the list also show that
    // the menu's copy carries both over.
    equipment().EquipWeapon(Ref<DM::Weapon>(tip), 0);
    equipment().SetEquipmentUpgraded(Ref<DM::Equipment>(tip));
    tip->upgradedAbilityField = "ability";
    OpenBow();
    auto items = Items(m);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Shown(items[0]->nameLabel), "Kit");
    EXPECT_FALSE(items[0]->equippedIndicator->activeSelf());
    EXPECT_EQ(Shown(items[1]->nameLabel), "Tip+");
    EXPECT_TRUE(items[1]->equippedIndicator->activeSelf());
    EXPECT_EQ(Shown(items[1]->abilityViews[0]->nameLabel), "Tip shot+");
    EXPECT_TRUE(items[1]->abilityViews[0]->upgraded());
    EXPECT_FALSE(items[1]->abilityViews[1]->gameObject()->activeSelf()) << "one ability: the second line hides";
    // Slot 0 names the upgraded piece and its upgraded ability.
    auto slot = m.panels[1]->slots()[0];
    EXPECT_EQ(Shown(slot->equipmentNameLabel), "Tip+");
    EXPECT_EQ(Shown(slot->abilityView->nameLabel), "Tip shot+");
    EXPECT_EQ(Shown(m.panels[1]->slots()[1]->equipmentNameLabel), "Empty");
}

// The button events are raised directly in place of a pointer. Four panels appear because the kit
// has four abilities, and the third one must explain the ability of slot 2, which pins the order.
TEST_F(WeaponSelectTest, HoveringAnItemShowsOnePanelPerAbilityUntilItIsLeft) {
    auto kit = BowKit("Kit");
    OpenBow();
    auto item = ItemOf(m, kit);
    item->button->onSelected.Invoke();
    auto pool = m.menu->equipmentListView->tooltipViewPool;
    auto shown = pool->GetAll<DM::PlayerAbilityDetailView>();
    ASSERT_EQ(shown.Count(), 4);
    EXPECT_EQ(shown[2]->ability(), kit->slot2Ability);
    EXPECT_EQ(shown[2]->hoverPopup()->holdCount, 1);
    item->button->onDeselected.Invoke();
    EXPECT_EQ(pool->GetAll<DM::PlayerAbilityDetailView>().Count(), 0);
    // The local list still holds the panels after the pool has taken them back, so this shows that
    // a returned panel drops its ability.
    EXPECT_EQ(shown[2]->ability(), nullptr);
    // Two frames let the released popups finish, so an error logged during that time would be
    // counted below.
    Step(2);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The menu works on a copy of the equipment. Cancel must leave the avatar's object and its
// contents alone, while Select puts the copy in its place and sets the selected weapon to the type
// of the open tab.
TEST_F(WeaponSelectTest, SelectHandsOverTheCopyWithTheShownTypeAndCancelDropsIt) {
    auto kit = BowKit("Kit");
    auto before = avatar->equipmentData;
    int selected = 0, back = 0;
    OpenBow();
    m.menu->onWeaponSelected += Engine::Action<>::Handler::Bind(&selected, [&] { ++selected; });
    m.menu->onNavigateBack += Engine::Action<>::Handler::Bind(&back, [&] { ++back; });
    Click(m, kit);
    m.menu->cancelButton->onClicked.Invoke();
    EXPECT_EQ(back, 1);
    // This compares the objects themselves: after Cancel the avatar must still hold the same
    // equipment as before.
    EXPECT_EQ(avatar->equipmentData, before);
    EXPECT_FALSE(before->IsWeaponEquipped(Ref<DM::Weapon>(kit))) << "the working copy never reached the avatar";
    EXPECT_EQ(before->selectedWeapon(), WeaponType::Sword);

    m.menu->Hide();
    m.menu->Show();
    EXPECT_NE(m.menu->workingEquipment, before) << "each showing edits a new copy";
    EXPECT_EQ(m.menu->currentWeaponData()->tab, m.tabs[0]) << "Show opens the first tab";
    m.tabs[1]->tabToggle->onClicked.Invoke();
    // The kit equipped before the cancel is gone, because the new copy was taken from the
    // untouched equipment.
    EXPECT_EQ(Slots(m), "-|-|-|-");
    Click(m, kit);
    m.menu->selectButton->onClicked.Invoke();
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(avatar->equipmentData, m.menu->workingEquipment) << "the copy itself replaces the equipment";
    EXPECT_EQ(avatar->equipmentData->selectedWeapon(), WeaponType::Bow);
    EXPECT_TRUE(avatar->equipmentData->IsWeaponEquipped(Ref<DM::Weapon>(kit)));
}

TEST_F(WeaponSelectTest, TabsLockByTheQuestsForcedTypeElseByTheUnlockedTypes) {
    struct Case {
        const char* name;
        bool forceBow;
        std::vector<WeaponType> unlocked;
        std::vector<bool> locked;  // sword, bow, hammer
    };
    // A tab is open when its type is unlocked and, if the quest forces a type, is also the forced
    // one. In the last row bow is forced but not unlocked, so all three tabs lock.
    const std::vector<Case> cases{
        {"no quest: unlocked types", false, {WeaponType::Sword, WeaponType::Hammer}, {false, true, false}},
        {"forced bow, unlocked", true, {WeaponType::Sword, WeaponType::Bow, WeaponType::Hammer}, {true, false, true}},
        {"forced bow, not unlocked", true, {WeaponType::Sword, WeaponType::Hammer}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture unlocked five types, so the list is emptied before this row's own types go
        // in.
        equipment().unlockedWeaponTypes.Clear();
        for (WeaponType t : c.unlocked) equipment().unlockedWeaponTypes.Add(t);
        auto quest = Quest("Forced", Biome("Forest", 0));
        // A quest is selected in every row. In the first one this flag is false, so the forced
        // type set on the next line has no effect and the unlocked types decide.
        quest->forceWeaponType = c.forceBow;
        quest->forcedWeaponType = WeaponType::Bow;
        game->selectedExpedition(OfQuest(quest));
        m = MakeWeaponMenu({WeaponType::Sword, WeaponType::Bow, WeaponType::Hammer});
        m.menu->Show();
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(m.tabs[i]->lockedLabel->enabled(), c.locked[i]) << i;
            EXPECT_EQ(m.tabs[i]->normalLabel->enabled(), !c.locked[i]) << i;
            EXPECT_EQ(m.tabs[i]->tabToggle->interactable(), !c.locked[i]) << i;
        }
        // The first tab opens whether or not it is locked.
        EXPECT_EQ(m.menu->currentWeaponData()->tab, m.tabs[0]);
        EXPECT_TRUE(m.panels[0]->gameObject()->activeSelf());
        EXPECT_FALSE(m.panels[1]->gameObject()->activeSelf());
        EXPECT_TRUE(m.tabs[0]->tabToggle->isOn());
        m.menu->Hide();
    }
}

} // namespace
} // namespace SelectTesting
