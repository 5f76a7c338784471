// The home base's menu navigation: one menu at a time (every other menu
// hidden before any is shown), the wiring of every menu's events and its
// removal, the expedition menu's clearing of the selection before its
// trigger, the companions' replacement and menus the scene does not have.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Shared.h"
#include "HomeBaseFixture.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;
using Engine::String;

// One journal is shared by all probes, so the order of calls across different menus can be read
// from it. It is a function static and survives from test to test, hence the clear in SetUp.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Menus that note each Show and Hide by their object's name.
class ProbeMenu : public MenuView {
public:
    // The note is written before the base call, so the journal holds the order in which the calls
    // were made, whatever the base does inside them.
    void Show() override {
        Journal().push_back("show " + name().str());
        MenuView::Show();
    }
    void Hide() override {
        Journal().push_back("hide " + name().str());
        MenuView::Hide();
    }
};
// Adds nothing but a type: it lets a test ask for the narrower kind and for its base, and see
// which probes each request matches.
class SpecialProbeMenu : public ProbeMenu {};

// Starts every test from a complete home base that is already showing the rooms menu, the state
// from which the navigation events are raised.
class NavigationTest : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        Journal().clear();
        home = MakeHomeBase();
        c = home.controller;
        Step();
        // The rooms menu over room 1, whose button is then enabled.
        c->Show();
        Step(3);
    }

    // The menus of the array whose objects are active, by object name.
    std::vector<std::string> Shown() const {
        // Slots of the array may be empty, so each reference is tested before its object is read.
        // The names come in array order, and comparing the whole list with a single name also
        // proves that no second menu is showing.
        std::vector<std::string> shown;
        for (const Ref<MenuView>& menu : c->menus)
            if (menu && menu->gameObject()->activeSelf()) shown.push_back(menu->name().str());
        return shown;
    }

    HomeBase home;
    Ref<HomeBaseMenuController> c;
};

// The size is asserted first because the loop indexes the array by the nine expected names.
TEST_F(NavigationTest, TheMenusAreTheNineInTheirOrder) {
    ASSERT_EQ(c->menus.size(), 9u);
    const std::vector<std::string> names{"RoomsMenu", "Expeditions", "Companions", "Weapons", "Armor",
                                         "Details",   "Crafting",    "Recycling",  "Upgrading"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(c->menus[i]->name().str(), names[i]);
}

TEST_F(NavigationTest, EveryOtherMenuIsHiddenBeforeAnyIsShownAndEveryMenuOfTheKindShows) {
    // The explicit return type is needed because the two branches yield references to different
    // classes, which both convert to the base menu's reference.
    auto probe = [](const char* name, bool special) -> Ref<MenuView> {
        auto go = Engine::GameObject::New(name);
        if (special) return go->AddComponent<SpecialProbeMenu>();
        return go->AddComponent<ProbeMenu>();
    };
    // The two kinds are interleaved and one slot is empty. A single pass over the array would give
    // hide a1, show b1, hide a2, show b2, so the expected journal can only come from hiding in one
    // full pass and showing in another.
    c->menus = {probe("a1", false), probe("b1", true), probe("a2", false), Ref<MenuView>(), probe("b2", true)};

    c->NavigateToMenu<SpecialProbeMenu>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hide a1", "hide a2", "show b1", "show b2"}));
    Journal().clear();
    // All four probes are of the requested kind, so there is nothing to hide and the journal has
    // only shows.
    c->NavigateToMenu<ProbeMenu>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"show a1", "show b1", "show a2", "show b2"}))
        << "a derived menu is one of its base's kind";
}

TEST_F(NavigationTest, EachEventOfTheWiringTableLeadsToItsMenu) {
    auto chosen = std::make_shared<ExpeditionData>();
    struct Row {
        const char* event;
        std::function<void()> raise;
        const char* shown;
    };
    // The lambdas capture the fixture and the chosen expedition by reference and look up the menus
    // when they run. The same table can therefore be raised twice, first with the controller
    // enabled and then with it disabled.
    const std::vector<Row> rows{
        {"view: expeditions", [&] { home.view->onNavigateToExpeditions.Invoke(); }, "Expeditions"},
        {"view: crafting", [&] { home.view->onNavigateToCrafting.Invoke(); }, "Crafting"},
        {"view: recycling", [&] { home.view->onNavigateToRecycling.Invoke(); }, "Recycling"},
        {"view: upgrading", [&] { home.view->onNavigateToUpgrading.Invoke(); }, "Upgrading"},
        {"crafting: back", [&] { c->craftingMenuController->onNavigateBack.Invoke(); }, "RoomsMenu"},
        {"recycling: back", [&] { c->recyclingMenuController->onNavigateBack.Invoke(); }, "RoomsMenu"},
        {"upgrading: back", [&] { c->upgradingMenuController->onNavigateBack.Invoke(); }, "RoomsMenu"},
        {"expedition: back", [&] { c->expeditionMenu->onNavigateBack.Invoke(); }, "RoomsMenu"},
        {"expedition: chosen", [&] { c->expeditionMenu->onChooseExpedition.Invoke(chosen); }, "Details"},
        {"companions: confirmed", [&] { c->companionSelectMenu->onCompanionsConfirmed.Invoke({}); }, "Details"},
        {"companions: back", [&] { c->companionSelectMenu->onNavigateBack.Invoke(); }, "Details"},
        {"weapons: back", [&] { c->weaponSelectMenuController->onNavigateBack.Invoke(); }, "Details"},
        {"weapons: selected", [&] { c->weaponSelectMenuController->onWeaponSelected.Invoke(); }, "Details"},
        {"armour: back", [&] { c->armorSelectMenuController->onNavigateBack.Invoke(); }, "Details"},
        {"armour: selected", [&] { c->armorSelectMenuController->onArmorSelected.Invoke(); }, "Details"},
        {"details: back", [&] { c->expeditionDetailsMenuController->onNavigateBack.Invoke(); }, "Expeditions"},
        {"details: armour", [&] { c->expeditionDetailsMenuController->onSwapArmor.Invoke(); }, "Armor"},
        {"details: weapon", [&] { c->expeditionDetailsMenuController->onSwapWeapon.Invoke(); }, "Weapons"},
        {"details: companions", [&] { c->expeditionDetailsMenuController->onSwapCompanions.Invoke(); }, "Companions"},
        {"room button", [&] { home.rooms.rooms[0].button->toggleButton->onClicked.Invoke(); }, "Expeditions"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Going back to the rooms menu before each row keeps the rows independent: the outcome
        // does not depend on which menu the row before it opened.
        c->NavigateToHomeBaseMenu();
        row.raise();
        EXPECT_EQ(Shown(), std::vector<std::string>{row.shown});
    }
    // Raising events out of their usual sequence, such as confirming companions before any
    // expedition was chosen, must not log errors either.
    EXPECT_EQ(log.ErrorCount(), 0);

    // Disabled, the controller hears none of them.
    c->NavigateToHomeBaseMenu();
    // Disabling the controller is what removes its handlers. The rows are then raised again, and
    // the rooms menu has to remain the only one shown.
    c->gameObject()->SetActive(false);
    for (const Row& row : rows) row.raise();
    EXPECT_EQ(Shown(), std::vector<std::string>{"RoomsMenu"});
    // A count of 0 means that no handler at all is left on the event. Departure and the pause
    // request are not in the table above, so for those two the count is the only check.
    EXPECT_EQ(home.view->onNavigateToExpeditions.Count(), 0);
    EXPECT_EQ(c->expeditionDetailsMenuController->onDepart.Count(), 0);
    EXPECT_EQ(home.roomsMenu.controller->onShowPauseMenu.Count(), 0);
}

// Notes, when the expedition menu's trigger reaches the log, whether an
// expedition was still selected and whether the menu already showed.
struct MenuOpenedProbe : Engine::Shared {
    Ref<MenuView> menu;
    int seen = 0;
    // Both flags start as true, the opposite of what the test expects, so a probe that the trigger
    // never reached fails the checks.
    bool selectedAtTrigger = true, shownAtTrigger = true;
    void OnLog(String condition, String, Engine::LogType) {
        // The whole message is compared, so other log lines, including other dialogue triggers, do
        // not touch the flags or the count.
        if (condition != "Dialogue trigger: ExpeditionMenuOpened") return;
        ++seen;
        selectedAtTrigger = GlobalGameData::I()->selectedExpedition() != nullptr;
        shownAtTrigger = menu->gameObject()->activeSelf();
    }
};

TEST_F(NavigationTest, OpeningTheExpeditionMenuClearsTheSelectionBeforeItsTrigger) {
    auto probe = std::make_shared<MenuOpenedProbe>();
    probe->menu = c->expeditionMenu;
    // The trigger is observed through the log because the handler runs while the message is being
    // written, which freezes the selection and the menu's state at that very moment.
    Engine::Application::logMessageReceived += {probe, &MenuOpenedProbe::OnLog};

    auto chosen = std::make_shared<ExpeditionData>();
    // Choosing sets the selection, which gives the later clearing something to clear. Without it
    // the selection would be null all along and the test would prove nothing.
    c->expeditionMenu->onChooseExpedition.Invoke(chosen);
    EXPECT_EQ(game->selectedExpedition(), chosen);
    // Backing out of the details goes to the expedition menu, which clears and fires again.
    c->expeditionDetailsMenuController->onNavigateBack.Invoke();
    // The event is static and would keep the handler beyond this test, so it is removed before any
    // assertion can end the body early.
    Engine::Application::logMessageReceived -= {probe, &MenuOpenedProbe::OnLog};

    // Only the way back from the details opens the expedition menu here. Choosing an expedition
    // opens the details, so exactly one trigger is expected.
    EXPECT_EQ(probe->seen, 1);
    EXPECT_FALSE(probe->selectedAtTrigger);
    EXPECT_FALSE(probe->shownAtTrigger) << "the trigger fires before the menu shows";
    EXPECT_EQ(game->selectedExpedition(), nullptr);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Expeditions"});
}

TEST_F(NavigationTest, ConfirmedCompanionsReplaceTheWholeSelectionEvenWithNone) {
    auto owl = Make<CompanionData>("Owl");
    auto hound = Make<CompanionData>("Hound");
    auto crow = Make<CompanionData>("Crow");
    // Crow is selected beforehand and is not among the confirmed ones, so a handler that merely
    // added to the list would end with three entries, not two.
    avatar->selectedCompanions.Add(crow);
    c->OnCompanionsConfirmed({hound, owl});
    ASSERT_EQ(avatar->selectedCompanions.Count(), 2);
    // The order of confirmation is kept: hound was passed first and must come first.
    EXPECT_EQ(avatar->selectedCompanions[0], hound);
    EXPECT_EQ(avatar->selectedCompanions[1], owl);
    // An empty confirmation is a valid choice that clears the selection. It must not be taken for
    // a cancel that keeps the old one.
    c->OnCompanionsConfirmed({});
    EXPECT_EQ(avatar->selectedCompanions.Count(), 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Details"});
}

TEST_F(NavigationTest, ShowingTheHomeBaseShowsTheRoomsMenuAndRoomOne) {
    // Leaves the rooms menu first, so that Show has a real change to make.
    c->NavigateToCraftingMenu();
    c->Show();
    EXPECT_EQ(Shown(), std::vector<std::string>{"RoomsMenu"});
    EXPECT_EQ(home.rooms.controller->currentRoom(), HomeBaseRoom::Hearth);
}

// Has its own fixture because NavigationTest's SetUp always builds the full set of menus.
class MissingMenusTest : public HomeBaseTest {};

TEST_F(MissingMenusTest, MenusTheSceneLacksArePassedOverAndTheShownMenuStays) {
    HomeBase home = MakeHomeBase(false);
    Step();
    EXPECT_EQ(log.ErrorCount(), 0) << "the wiring passes over the missing menus";
    home.controller->Show();
    Step(3);
    // The crafting button of room 2 leads to a menu not in the scene.
    home.view->onNavigateToCrafting.Invoke();
    // The warning names the requested controller, and a count of 1 shows that the request was
    // reported once and did not pass silently.
    EXPECT_EQ(log.CountContaining(Engine::LogType::Warning, "no CraftingMenuController"), 1);
    // When no menu of the requested kind exists, hiding the others would leave the player with an
    // empty screen. The search therefore has to come before the hiding.
    EXPECT_TRUE(home.roomsMenu.controller->gameObject()->activeSelf());
    // Both states are accepted because the fade may still be on its way to closed after the three
    // steps.
    EXPECT_TRUE(home.rooms.fade->isClosed() || home.rooms.fade->isClosing()) << "the rooms stay lit";
}

} // namespace
} // namespace HomeBaseTesting
