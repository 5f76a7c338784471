/*
 * Turns button and menu events into navigation methods, which find the target menu by its type in
 * the list that Awake builds. SetWiring connects the events while the controller is enabled.
 * Choices travel between menus through GlobalGameData rather than as arguments to the next menu:
 * choosing an expedition stores it there, and departing reads it back with its biome, quest and
 * beast. The pause menu is the one asynchronous path, and it ends either back at the rooms menu or
 * with the menus still hidden.
 */
#include "game/homebase/HomeBaseMenuController.h"

#include "engine/core/Exceptions.h"
#include "game/core/LogFilter.h"
#include "game/core/Logger.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/state/GlobalGameData.h"
#include "game/state/TrackingData.h"
#include "kelmo/menus/PauseMenuController.h"
#include "kelmo/services/KelmoToolbox.h"

namespace DM {

using namespace Engine;

// The serialized references. The menus list is not among them because Awake derives it from these.
ENGINE_DEFINE_TYPE(HomeBaseMenuController, "DM") {
    type.Field("view", &HomeBaseMenuController::view);
    type.Field("roomsMenu", &HomeBaseMenuController::roomsMenu);
    type.Field("expeditionMenu", &HomeBaseMenuController::expeditionMenu);
    type.Field("companionSelectMenu", &HomeBaseMenuController::companionSelectMenu);
    type.Field("weaponSelectMenuController", &HomeBaseMenuController::weaponSelectMenuController);
    type.Field("armorSelectMenuController", &HomeBaseMenuController::armorSelectMenuController);
    type.Field("expeditionDetailsMenuController", &HomeBaseMenuController::expeditionDetailsMenuController);
    type.Field("craftingMenuController", &HomeBaseMenuController::craftingMenuController);
    type.Field("recyclingMenuController", &HomeBaseMenuController::recyclingMenuController);
    type.Field("upgradingMenuController", &HomeBaseMenuController::upgradingMenuController);
}

namespace {

// Turns an absent dialogue manager into an exception that names the problem. The returned shared
// pointer keeps the manager alive during the call made on it.
std::shared_ptr<DialogueManager> RequireDialogueManager() {
    std::shared_ptr<DialogueManager> dialogue = GlobalGameData::I()->dialogueManager();
    if (!dialogue) throw NullReferenceException("The game state has no dialogue manager.");
    return dialogue;
}

// Subscribes (or unsubscribes) a handler to a menu's event when the menu is in the scene.
template <class Menu, class Event, class Handler>
void Wire(bool subscribe, const Ref<Menu>& menu, Event Menu::*event, Handler handler) {
    // A reference left empty in the scene has no event to reach, so the pair is skipped on
    // subscribing and unsubscribing alike.
    if (!menu) return;
    // Removal gets a newly built handler, not the object that was added, so it relies on handlers
    // comparing equal by target and method.
    if (subscribe) (menu.get()->*event) += handler;
    else (menu.get()->*event) -= handler;
}

} // namespace

void HomeBaseMenuController::Awake() {
    // Absent menus stay in the list as null entries, which is why the loops over it test each one.
    // A new menu must be added here as well as to the fields, or NavigateToMenu will not find it
    // and will only warn.
    menus = {Ref<MenuView>(roomsMenu),
             Ref<MenuView>(expeditionMenu),
             Ref<MenuView>(companionSelectMenu),
             Ref<MenuView>(weaponSelectMenuController),
             Ref<MenuView>(armorSelectMenuController),
             Ref<MenuView>(expeditionDetailsMenuController),
             Ref<MenuView>(craftingMenuController),
             Ref<MenuView>(recyclingMenuController),
             Ref<MenuView>(upgradingMenuController)};
}

// Must stay paired with OnDisable: without the removal, disabling and enabling again would leave
// two subscriptions, and one click would navigate twice.
void HomeBaseMenuController::OnEnable() { SetWiring(true); }

void HomeBaseMenuController::OnDisable() { SetWiring(false); }

// The single table of event and handler pairs. Adding a pair here covers both directions, so a
// subscription cannot be left without its removal.
void HomeBaseMenuController::SetWiring(bool on) {
    using Self = HomeBaseMenuController;
    using Plain = Action<>::Handler;
    Wire(on, view, &HomeBaseMenuView::onNavigateToExpeditions, Plain(this, &Self::NavigateToExpeditionMenu));
    Wire(on, view, &HomeBaseMenuView::onNavigateToCrafting, Plain(this, &Self::NavigateToCraftingMenu));
    Wire(on, view, &HomeBaseMenuView::onNavigateToRecycling, Plain(this, &Self::NavigateToRecyclingMenu));
    Wire(on, view, &HomeBaseMenuView::onNavigateToUpgrading, Plain(this, &Self::NavigateToUpgradingMenu));
    // Crafting, recycling and upgrading are entered from the rooms, so their way back leads there.
    Wire(on, craftingMenuController, &CraftingMenuController::onNavigateBack, Plain(this, &Self::NavigateToHomeBaseMenu));
    Wire(on, recyclingMenuController, &RecyclingMenuController::onNavigateBack,
         Plain(this, &Self::NavigateToHomeBaseMenu));
    Wire(on, upgradingMenuController, &UpgradingMenuController::onNavigateBack,
         Plain(this, &Self::NavigateToHomeBaseMenu));
    Wire(on, expeditionMenu, &ExpeditionMenuView::onNavigateBack, Plain(this, &Self::NavigateToHomeBaseMenu));
    // This event and the companions' one carry a payload, so their handler types must spell out
    // the same argument as the event.
    Wire(on, expeditionMenu, &ExpeditionMenuView::onChooseExpedition,
         Action<std::shared_ptr<ExpeditionData>>::Handler(this, &Self::OnExpeditionChosen));
    Wire(on, companionSelectMenu, &CompanionSelectMenuView::onCompanionsConfirmed,
         Action<std::vector<Ref<CompanionData>>>::Handler(this, &Self::OnCompanionsConfirmed));
    Wire(on, companionSelectMenu, &CompanionSelectMenuView::onNavigateBack,
         Plain(this, &Self::NavigateToExpeditionDetailsMenu));
    Wire(on, weaponSelectMenuController, &WeaponSelectMenuController::onNavigateBack,
         Plain(this, &Self::NavigateToExpeditionDetailsMenu));
    // Picking a weapon or armour leads to the same place as going back. These events carry no
    // argument, so the choice itself does not pass through this controller.
    Wire(on, weaponSelectMenuController, &WeaponSelectMenuController::onWeaponSelected,
         Plain(this, &Self::NavigateToExpeditionDetailsMenu));
    Wire(on, armorSelectMenuController, &ArmorSelectMenuController::onNavigateBack,
         Plain(this, &Self::NavigateToExpeditionDetailsMenu));
    Wire(on, armorSelectMenuController, &ArmorSelectMenuController::onArmorSelected,
         Plain(this, &Self::NavigateToExpeditionDetailsMenu));
    // Leaving the details goes through NavigateToExpeditionMenu, which clears the selection, so an
    // expedition has to be chosen again.
    Wire(on, expeditionDetailsMenuController, &ExpeditionDetailsMenuController::onNavigateBack,
         Plain(this, &Self::NavigateToExpeditionMenu));
    Wire(on, expeditionDetailsMenuController, &ExpeditionDetailsMenuController::onDepart,
         Plain(this, &Self::TransitionToExpedition));
    Wire(on, expeditionDetailsMenuController, &ExpeditionDetailsMenuController::onSwapArmor,
         Plain(this, &Self::NavigateToArmorSelectMenu));
    Wire(on, expeditionDetailsMenuController, &ExpeditionDetailsMenuController::onSwapWeapon,
         Plain(this, &Self::NavigateToWeaponSelectMenu));
    Wire(on, expeditionDetailsMenuController, &ExpeditionDetailsMenuController::onSwapCompanions,
         Plain(this, &Self::NavigateToCompanionSelectMenu));
    Wire(on, roomsMenu, &HomeBaseRoomsMenuController::onShowPauseMenu, Plain(this, &Self::OpenPauseMenu));
}

// NavigateToMenu calls this and returns before it hides anything, which is what makes the message
// true.
void HomeBaseMenuController::WarnNoMenu(const String& typeName) {
    Logger::LogWarning("The home base has no " + typeName + " to show; the shown menu stays.", LogFilter::UI, this);
}

void HomeBaseMenuController::Show() {
    NavigateToMenu<HomeBaseRoomsMenuController>();
    // With room 1 already current this does nothing; from room 3 it moves back to room 1.
    roomsMenu->roomsController->NavigateToLocation(1);
}

// The way back from other menus. Unlike Show, it does not ask for a particular room.
void HomeBaseMenuController::NavigateToHomeBaseMenu() { NavigateToMenu<HomeBaseRoomsMenuController>(); }

void HomeBaseMenuController::NavigateToExpeditionMenu() {
    // Nothing from an earlier visit stays selected: until a new choice is made,
    // TransitionToExpedition would throw rather than depart on the old expedition.
    GlobalGameData::I()->selectedExpedition(nullptr);
    RequireDialogueManager()->Trigger(DialogueScriptTrigger::ExpeditionMenuOpened);
    NavigateToMenu<ExpeditionMenuView>();
}

// Leaves the selected expedition alone, so coming back from the weapon, armour or companion menu
// continues with the same one.
void HomeBaseMenuController::NavigateToExpeditionDetailsMenu() { NavigateToMenu<ExpeditionDetailsMenuController>(); }
void HomeBaseMenuController::NavigateToCompanionSelectMenu() { NavigateToMenu<CompanionSelectMenuView>(); }
void HomeBaseMenuController::NavigateToWeaponSelectMenu() { NavigateToMenu<WeaponSelectMenuController>(); }
void HomeBaseMenuController::NavigateToArmorSelectMenu() { NavigateToMenu<ArmorSelectMenuController>(); }
void HomeBaseMenuController::NavigateToCraftingMenu() { NavigateToMenu<CraftingMenuController>(); }
void HomeBaseMenuController::NavigateToRecyclingMenu() { NavigateToMenu<RecyclingMenuController>(); }
void HomeBaseMenuController::NavigateToUpgradingMenu() { NavigateToMenu<UpgradingMenuController>(); }

void HomeBaseMenuController::OnExpeditionChosen(std::shared_ptr<ExpeditionData> expedition) {
    // Stored before navigating, so whatever reads the game data while the details menu is being
    // shown finds the new expedition.
    GlobalGameData::I()->selectedExpedition(std::move(expedition));
    NavigateToExpeditionDetailsMenu();
}

// The vector is taken by value, so clearing the avatar's list cannot empty the one being copied
// from. An empty vector leaves no companions selected.
void HomeBaseMenuController::OnCompanionsConfirmed(std::vector<Ref<CompanionData>> companions) {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    // Checked before the old selection is touched.
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    avatar->selectedCompanions.Clear();
    for (const Ref<CompanionData>& companion : companions) avatar->selectedCompanions.Add(companion);
    NavigateToExpeditionDetailsMenu();
}

// Reads the expedition back from the game data, since the depart event carries no argument.
void HomeBaseMenuController::TransitionToExpedition() {
    Logger::Log("Departing on the selected expedition.", LogFilter::Scene, this);
    std::shared_ptr<ExpeditionData> expedition = GlobalGameData::I()->selectedExpedition();
    if (!expedition) throw NullReferenceException("No expedition is selected to depart on.");
    // Required on both routes, because the biome is consulted first even when the quest also has a
    // say.
    Ref<BiomeData> biome = expedition->biome();
    if (!biome) throw NullReferenceException("The selected expedition has no biome.");
    // Either flag is enough, and an expedition may have no quest. With the biome's flag false, no
    // quest gives false and the region map, while a quest whose flag is true gives the battle.
    const bool skipTracking = biome->skipTracking || (expedition->quest && expedition->quest->skipTracking);
    if (skipTracking) {
        std::shared_ptr<BeastData> beast = expedition->beast();
        if (!beast) throw NullReferenceException("The selected expedition has no beast.");
        // Without the region map stage, the battle scene gets its tracking data from here, made
        // from the beast's identity and level.
        std::shared_ptr<TrackingData> tracking = TrackingData::ForStraightToBattle(beast->identity, beast->level);
        SceneTransitioner::I()->TransitionToScene(SceneID::Battle, expedition, tracking);
    } else {
        SceneTransitioner::I()->TransitionToScene(SceneID::RegionMap, expedition);
    }
}

// The event handler returns nothing and cannot await, so the flow runs on by itself after this
// returns.
void HomeBaseMenuController::OpenPauseMenu() { FireAndForget(PauseMenuFlow()); }

Task<> HomeBaseMenuController::PauseMenuFlow() {
    // Runs before the first await, so the menus are already gone while the pause menu loads.
    for (const Ref<MenuView>& menu : menus)
        if (menu) menu->Hide();
    const Ref<Kelmo::KelmoToolbox>& toolbox = Kelmo::KelmoToolbox::I;
    if (!toolbox) throw NullReferenceException("There is no services root to open the pause menu from.");
    Task<Ref<Kelmo::PauseMenuController>> load = toolbox->GetPauseMenu();
    Ref<Kelmo::PauseMenuController> pause = co_await load;
    Task<Kelmo::UnpauseType> resolve = pause->ResolvePause(true);
    Kelmo::UnpauseType how = co_await resolve;
    // The rooms menu is the one to restore because the pause request is wired to that menu alone.
    if (how == Kelmo::UnpauseType::Resume) NavigateToMenu<HomeBaseRoomsMenuController>();
}

} // namespace DM
