#pragma once
// HomeBaseMenuController: shows the home base's menus one at a time, answers
// their navigation events, keeps the chosen expedition and companions in the
// global game data, opens the pause menu and departs: to the region map, or
// straight to battle when the expedition's biome or quest skips tracking.
//
// The nine menus (the rooms menu first) are collected when the controller
// wakes. A menu missing from the scene (one not built yet) is passed over by
// the navigation and the event wiring; navigating to a kind of menu the scene
// does not have leaves the shown menu as it is, with a warning.
#include <cstdint>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/data/CompanionData.h"
#include "game/data/ExpeditionData.h"
#include "game/homebase/ArmorSelectMenuController.h"
#include "game/homebase/CompanionSelectMenuView.h"
#include "game/homebase/CraftingMenuController.h"
#include "game/homebase/ExpeditionDetailsMenuController.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/homebase/HomeBaseMenuView.h"
#include "game/homebase/HomeBaseRoomsMenuController.h"
#include "game/homebase/MenuView.h"
#include "game/homebase/RecyclingMenuController.h"
#include "game/homebase/UpgradingMenuController.h"
#include "game/homebase/WeaponSelectMenuController.h"

namespace DM {

class HomeBaseMenuController : public Engine::MonoBehaviour {
    ENGINE_TYPE(HomeBaseMenuController, Engine::MonoBehaviour)
public:
    HomeBaseMenuController() = default;

    // Serialized.
    Engine::Ref<HomeBaseMenuView> view;
    Engine::Ref<HomeBaseRoomsMenuController> roomsMenu;
    Engine::Ref<ExpeditionMenuView> expeditionMenu;
    Engine::Ref<CompanionSelectMenuView> companionSelectMenu;
    Engine::Ref<WeaponSelectMenuController> weaponSelectMenuController;
    Engine::Ref<ArmorSelectMenuController> armorSelectMenuController;
    Engine::Ref<ExpeditionDetailsMenuController> expeditionDetailsMenuController;
    Engine::Ref<CraftingMenuController> craftingMenuController;
    Engine::Ref<RecyclingMenuController> recyclingMenuController;
    Engine::Ref<UpgradingMenuController> upgradingMenuController;

    // Rooms, expedition, companion select, weapon select, armour select,
    // expedition details, crafting, recycling, upgrading; built on waking.
    std::vector<Engine::Ref<MenuView>> menus;

    // Hides every menu that is not a T, then shows every menu that is one.
    template <class T>
    void NavigateToMenu() {
        bool found = false;
        for (const Engine::Ref<MenuView>& menu : menus) found = found || (menu && menu.template As<T>());
        if (!found) {
            WarnNoMenu(Engine::TypeOf<T>().Name());
            return;
        }
        for (const Engine::Ref<MenuView>& menu : menus)
            if (menu && !menu.template As<T>()) menu->Hide();
        for (const Engine::Ref<MenuView>& menu : menus)
            if (menu && menu.template As<T>()) menu->Show();
    }

    // The rooms menu, then room 1. The scene's entry shows the home base so.
    void Show();

    void NavigateToHomeBaseMenu();
    // Clears the selected expedition and reports the menu opening to the
    // dialogue manager before the menu shows.
    void NavigateToExpeditionMenu();
    void NavigateToExpeditionDetailsMenu();
    void NavigateToCompanionSelectMenu();
    void NavigateToWeaponSelectMenu();
    void NavigateToArmorSelectMenu();
    void NavigateToCraftingMenu();
    void NavigateToRecyclingMenu();
    void NavigateToUpgradingMenu();

    // Selects the expedition, then opens its details.
    void OnExpeditionChosen(std::shared_ptr<ExpeditionData> expedition);
    // Replaces the avatar's selected companions with these, in order, then
    // opens the expedition details.
    void OnCompanionsConfirmed(std::vector<Engine::Ref<CompanionData>> companions);
    // Departs on the selected expedition (no renown or clue check here).
    void TransitionToExpedition();
    // Fire-and-forget: runs PauseMenuFlow.
    void OpenPauseMenu();
    // Hides every menu and pauses; only a resume brings the rooms menu back.
    Engine::Task<> PauseMenuFlow();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // OnEnable and OnDisable walk the same pairs of event and handler.
    void SetWiring(bool subscribe);
    void WarnNoMenu(const Engine::String& typeName);
};

} // namespace DM
