/*
 * SetUp empties the state that outlives a single test (asset database, last save, toggle group
 * focus, data path) and fills the global game data; TearDown puts the path back and drops the
 * assets and the save. Between them a test calls the builders, which stack: MakeHomeBase calls
 * MakeRooms and MakeRoomsMenu, and these rest on ViewObject and Child. ViewObject hands out the
 * one animator controller that SetUp creates, so no view can be built before SetUp has run.
 * Several builders keep an object inactive while its components are added and linked, and activate
 * it last or leave it inactive.
 */
#pragma once
// The home-base tests' scene kit: the global game state with an avatar, a
// dialogue manager that only logs its triggers and a quest manager with
// nothing to offer; a fresh save folder; data assets made in code; views with
// an animator whose controller has the view parameters and that finish their
// open and close one frame after they begin; the home base's rooms and menus
// built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/LinearTable.h"
#include "game/dialogue/DialogueManager.h"
#include "game/homebase/BiomeHeaderView.h"
#include "game/homebase/CompanionSelectMenuView.h"
#include "game/homebase/ExpeditionListView.h"
#include "game/homebase/ExpeditionMapView.h"
#include "game/homebase/ExpeditionMenuView.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/homebase/HomeBaseMenuController.h"
#include "game/homebase/HomeBaseMenuView.h"
#include "game/homebase/HomeBaseRoomView.h"
#include "game/homebase/HomeBaseRoomsController.h"
#include "game/homebase/HomeBaseRoomsMenuController.h"
#include "game/homebase/HomeBaseRoomsMenuView.h"
#include "game/homebase/HomeBaseSceneBootstrapper.h"
#include "game/homebase/RoomButtonView.h"
#include "game/homebase/RoomParticlesView.h"
#include "game/state/GlobalGameData.h"
#include "game/state/QuestManager.h"
#include "game/state/SaveSystem.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace HomeBaseTesting {

// Lets every OpenCloseView on its object finish the open or close it began,
// as the view's animator would at the end of its clip.
class FinishViews : public Engine::MonoBehaviour {
protected:
    // The views are looked up anew on each update, so FinishViews may be added before the view it
    // serves, as ViewObject does. The isAnimating check keeps an idle view from getting a
    // completion signal for an open or close that it never began.
    void Update() override {
        for (const Engine::Ref<Kelmo::OpenCloseView>& view : GetComponents<Kelmo::OpenCloseView>())
            if (view->isAnimating()) view->Signal_OnAnimationComplete();
    }
};

// The dialogue manager logs every trigger as "Dialogue trigger: <name>".
inline std::vector<std::string> Triggers(const Testing::LogCapture& log) {
    std::vector<std::string> triggers;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test, and
    // 18 is the length of the prefix with its trailing space. "Dialogue trigger: Intro" gives
    // "Intro"; a line with the prefix further in is skipped. The result keeps the order of logging
    // and any repeats.
    for (const std::string& line : log.Conditions())
        if (line.rfind("Dialogue trigger: ", 0) == 0) triggers.push_back(line.substr(18));
    return triggers;
}

// Base fixture for the home-base tests. The log capture and the temporary folder are members, so
// both exist before SetUp runs and last until after TearDown.
class HomeBaseTest : public DataTests::DataTest {
protected:
    using Group = Kelmo::ToggleButtonGroup;

    void SetUp() override {
        // Assets registered by an earlier test would otherwise still be found, so the database is
        // emptied before the base fixture sets up.
        Engine::AssetDatabase::Clear();
        DataTest::SetUp();
        // The old path must be read before the next line replaces it, since TearDown restores it
        // from this copy.
        previousDataPath_ = Engine::Application::persistentDataPath();
        Engine::Application::persistentDataPath(Engine::String(folder_.root()));
        DM::SaveSystem::lastSave = nullptr;
        // The focus state is shared by all toggle groups. A group left over from an earlier test
        // could otherwise keep the focus or wait for it in this one.
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
        // A fixed seed makes the engine's random draws repeat from run to run. Code that draws
        // more or fewer numbers shifts all later draws, which can change results a test expects.
        Engine::Random::InitState(48);

        game = DM::GlobalGameData::I();
        avatar = std::make_shared<DM::AvatarData>();
        // The game data and the fixture hold the same avatar object, so a test can change it
        // through the avatar member and the game sees the change. The quest manager below is
        // shared the same way.
        game->avatarData(avatar);
        game->dialogueManager(std::make_shared<DM::DialogueManager>());
        quests = std::make_shared<DM::QuestManager>();
        // The list is empty rather than null, so code that walks it finds no quests.
        quests->allQuests = std::make_shared<Engine::List<Engine::Ref<DM::QuestData>>>();
        game->questManager(quests);

        // One controller serves all view objects of a test. Its parameter names come from the view
        // classes' own constants, so a renamed parameter stays in step, but a view that drives a
        // new parameter needs it added here.
        viewController = Engine::AnimatorController::New("view");
        viewController->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        viewController->AddParameter(Kelmo::OpenCloseView::ParameterInstant,
                                     Engine::AnimatorControllerParameterType::Float);
        viewController->AddParameter(DM::HomeBaseRoomView::DirectionParameter,
                                     Engine::AnimatorControllerParameterType::Int);
        viewController->AddLayer("Base Layer").AddState("Idle");
    }
    void TearDown() override {
        // A failed test shows what the game logged as wrong.
        if (HasFailure())
            for (const Testing::LogEntry& entry : log.entries())
                if (entry.type != Engine::LogType::Log) std::cerr << "  logged: " << entry.condition.str() << '\n';
        // The last save is static and would otherwise carry this test's state past the end of the
        // fixture.
        DM::SaveSystem::lastSave = nullptr;
        DataTest::TearDown();
        Engine::AssetDatabase::Clear();
        Engine::Application::persistentDataPath(previousDataPath_);
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
    }

    // --- data -----------------------------------------------------------

    Engine::Ref<Engine::TextAsset> Text(const char* text) {
        auto asset = std::make_shared<Engine::TextAsset>(Engine::String(text));
        // texts_ holds a shared_ptr to each asset until the fixture is destroyed, so the returned
        // Ref stays valid for the whole test.
        texts_.push_back(asset);
        return Engine::Ref<Engine::TextAsset>(asset);
    }
    Engine::Ref<DM::LinearTable> Table(const char* name, const char* csv) {
        auto table = Make<DM::LinearTable>(name);
        table->csvSource = Text(csv);
        return table;
    }
    Engine::Ref<DM::BeastIdentity> Identity(const char* name) {
        auto identity = Make<DM::BeastIdentity>(name);
        identity->displayName = Engine::String(name);
        // The address is the save system's prefix followed by the name, so two identities made
        // with the same name get the same address. Biome builds its addresses the same way with
        // its own prefix.
        identity->address(Engine::String(std::string(DM::SaveSystem::BeastIdentityPrefix) + name));
        return identity;
    }
    // One entry drawing only `identity` (its other slots weigh 0).
    static DM::BiomeBeastData Entry(const Engine::Ref<DM::BeastIdentity>& identity, int32_t weight = 1,
                                    int32_t minRenownLevel = 1) {
        DM::BiomeBeastData entry;
        entry.minRenownLevel = minRenownLevel;
        entry.weight = weight;
        entry.shardIdentity = identity;
        entry.secondWeight = 0;
        entry.thirdWeight = 0;
        entry.arcaneWeight = 0;
        return entry;
    }
    Engine::Ref<DM::BiomeData> Biome(const char* name, int32_t pinCount, std::vector<DM::BiomeBeastData> beasts,
                                     int32_t maxBeastLevel = 3,
                                     std::vector<Engine::String> locations = {"Hollow", "Ridge", "Ford"}) {
        auto biome = Make<DM::BiomeData>(name);
        biome->displayName = Engine::String(name);
        biome->address(Engine::String(std::string(DM::SaveSystem::BiomePrefix) + name));
        // Nothing ties the pin count to the number of location names: a biome with 5 pins and the
        // default locations still has only three names. A test that depends on the relation must
        // pass both.
        biome->pinCount = pinCount;
        biome->beasts = std::move(beasts);
        biome->maxBeastLevel = maxBeastLevel;
        biome->locationNames = std::move(locations);
        return biome;
    }

    // --- views ------------------------------------------------------------

    // An object with an animator running the view controller, under `parent`.
    Engine::Ref<Engine::GameObject> ViewObject(const char* name, const Engine::Ref<Engine::GameObject>& parent = {},
                                               bool finishViews = true) {
        auto go = Engine::GameObject::New(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        // The animator is attached before the caller adds its view component, so the view finds it
        // on the same object from the start.
        go->AddComponent<Engine::Animator>()->runtimeAnimatorController(
            Engine::Ref<Engine::RuntimeAnimatorController>(viewController));
        // With finishViews false, an open or close stays in progress until the test signals its
        // completion, which allows checks on the state in between.
        if (finishViews) go->AddComponent<FinishViews>();
        return go;
    }
    static Engine::Ref<Engine::GameObject> Child(const char* name, const Engine::Ref<Engine::GameObject>& parent) {
        auto go = Engine::GameObject::New(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    // A room with a focus group, one room button and one particle effect.
    struct Room {
        Engine::Ref<DM::HomeBaseRoomView> view;
        Engine::Ref<DM::RoomButtonView> button;
        Engine::Ref<DM::RoomParticlesView> particles;
    };
    Room MakeRoom(DM::HomeBaseRoom room, const Engine::Ref<Engine::GameObject>& parent) {
        Room made;
        auto go = ViewObject(("Room" + std::to_string(static_cast<int>(room))).c_str(), parent);
        // The room is inactive while it is put together and, unlike the menus below, is not
        // activated at the end. With activateOnOpen set, opening the view is what turns it on.
        go->SetActive(false);
        made.view = go->AddComponent<DM::HomeBaseRoomView>();
        made.view->room = room;
        made.view->activateOnOpen = true;
        made.view->deactivateOnClose = true;
        made.view->toggleButtonGroup = go->AddComponent<Group>();
        made.view->toggleButtonGroup->axis = Group::Axis::Grid;
        auto buttonObject = ViewObject("Button", go);
        // The toggle comes first because the room button on the same object needs a reference to
        // it.
        auto toggle = buttonObject->AddComponent<Kelmo::ToggleButton>();
        made.button = buttonObject->AddComponent<DM::RoomButtonView>();
        made.button->toggleButton = toggle;
        auto particles = Child("Particles", go);
        particles->SetActive(false);
        made.particles = particles->AddComponent<DM::RoomParticlesView>();
        return made;
    }

    // The rooms, their controller and the fade.
    struct Rooms {
        Engine::Ref<DM::HomeBaseRoomsController> controller;
        std::vector<Room> rooms;
        Engine::Ref<Kelmo::OpenCloseView> fade;
    };
    Rooms MakeRooms() {
        Rooms made;
        auto root = Engine::GameObject::New("Rooms");
        made.controller = root->AddComponent<DM::HomeBaseRoomsController>();
        // Room values start at 1 while the vectors start at 0, so room 3 is found at index 2.
        // MakeHomeBase picks its buttons by these indices, so the order of this loop must not
        // change.
        for (int room = 1; room <= 4; ++room) {
            made.rooms.push_back(MakeRoom(static_cast<DM::HomeBaseRoom>(room), root));
            made.controller->roomViews.push_back(made.rooms.back().view);
        }
        made.fade = ViewObject("Fade", root)->AddComponent<Kelmo::OpenCloseView>();
        made.controller->fadeView = made.fade;
        return made;
    }

    // The rooms menu over `rooms`, with four tabs and a pause button.
    struct RoomsMenu {
        Engine::Ref<DM::HomeBaseRoomsMenuController> controller;
        Engine::Ref<DM::HomeBaseRoomsMenuView> view;
    };
    RoomsMenu MakeRoomsMenu(const Engine::Ref<DM::HomeBaseRoomsController>& rooms) {
        RoomsMenu made;
        auto go = Engine::GameObject::New("RoomsMenu");
        // The object stays inactive until the view, its buttons and both controller references are
        // set. Code that runs on activation would otherwise meet empty references.
        go->SetActive(false);
        made.view = go->AddComponent<DM::HomeBaseRoomsMenuView>();
        made.view->pauseButton = Child("Pause", go)->AddComponent<Kelmo::ToggleButton>();
        // Tabs are added in the same order as the rooms in MakeRooms: Tab1 at index 0 stands for
        // room 1, and so on up to Tab4 at index 3.
        for (int room = 1; room <= 4; ++room)
            made.view->tabButtons.push_back(Child(("Tab" + std::to_string(room)).c_str(), go)->AddComponent<Kelmo::ToggleButton>());
        made.controller = go->AddComponent<DM::HomeBaseRoomsMenuController>();
        made.controller->view = made.view;
        made.controller->roomsController = rooms;
        go->SetActive(true);
        return made;
    }

    // The home base's menus: the rooms menu over four rooms, the room buttons
    // of the menu view (expeditions in room 1, crafting in 2, upgrading in 3,
    // recycling in 4) and, with `laterMenus`, one object per menu built later.
    struct HomeBase {
        Rooms rooms;
        RoomsMenu roomsMenu;
        Engine::Ref<DM::HomeBaseMenuController> controller;
        Engine::Ref<DM::HomeBaseMenuView> view;
    };
    HomeBase MakeHomeBase(bool laterMenus = true) {
        HomeBase made;
        made.rooms = MakeRooms();
        made.roomsMenu = MakeRoomsMenu(made.rooms.controller);
        auto go = Engine::GameObject::New("HomeBaseMenu");
        go->SetActive(false);
        made.view = go->AddComponent<DM::HomeBaseMenuView>();
        // Each button belongs to a room and lives under that room's object, so it is active in the
        // scene only while its room is.
        made.view->expeditionsButton = made.rooms.rooms[0].button;
        made.view->craftingButton = made.rooms.rooms[1].button;
        made.view->upgradingButton = made.rooms.rooms[2].button;
        made.view->recyclingButton = made.rooms.rooms[3].button;
        made.controller = go->AddComponent<DM::HomeBaseMenuController>();
        made.controller->view = made.view;
        made.controller->roomsMenu = made.roomsMenu.controller;
        // Without laterMenus the eight menu references below keep their defaults, so such a test
        // must stay clear of navigation that leads to them.
        if (laterMenus) {
            // The menus are separate root objects, not children of the home-base menu, so
            // activating that object further down does not activate them. The expedition and
            // companion menus start inactive; the ones made by Menu start active.
            made.controller->expeditionMenu = MakeExpeditionMenu();
            made.controller->companionSelectMenu = MakeCompanionSelectMenu();
            made.controller->weaponSelectMenuController = Menu<DM::WeaponSelectMenuController>("Weapons");
            made.controller->armorSelectMenuController = Menu<DM::ArmorSelectMenuController>("Armor");
            made.controller->expeditionDetailsMenuController = Menu<DM::ExpeditionDetailsMenuController>("Details");
            made.controller->craftingMenuController = Menu<PlainMenu<DM::CraftingMenuController>>("Crafting");
            made.controller->recyclingMenuController = Menu<PlainMenu<DM::RecyclingMenuController>>("Recycling");
            made.controller->upgradingMenuController = Menu<PlainMenu<DM::UpgradingMenuController>>("Upgrading");
        }
        // Activation comes last, so the controller starts with its view, the rooms menu and any
        // later menus already in place.
        go->SetActive(true);
        return made;
    }
    // A menu that only shows and hides as every MenuView does: the navigation
    // tests need the menu's type, not its loading and parts.
    template <class M>
    class PlainMenu : public M {
    public:
        // The qualified call bypasses M's own Show, and with it whatever loading M does there. M
        // must derive from MenuView. Hide below works the same way.
        void Show() override { DM::MenuView::Show(); }
        void Hide() override { DM::MenuView::Hide(); }
    };
    // A pool whose template is an inactive scene object under it carrying a T.
    template <class T>
    static Engine::Ref<Kelmo::PrefabPool> BarePool(const char* name, const Engine::Ref<Engine::GameObject>& parent) {
        auto go = Child(name, parent);
        auto templ = Child("Template", go);
        // Only the template is inactive; the pool object beside it stays active. This keeps the
        // template from showing or updating as if it were a real entry.
        templ->SetActive(false);
        auto pool = go->AddComponent<Kelmo::PrefabPool>();
        // The pool's prefab is the component, not its object, so code that needs the concrete type
        // has to cast it back, as MakeCompanionSelectMenu does.
        pool->prefab = templ->AddComponent<T>();
        return pool;
    }
    // The expedition menu with an empty list and map, enough to show an empty offer.
    static Engine::Ref<DM::ExpeditionMenuView> MakeExpeditionMenu() {
        auto go = Engine::GameObject::New<Engine::RectTransform>("Expeditions");
        go->SetActive(false);
        auto menu = go->AddComponent<DM::ExpeditionMenuView>();
        menu->backButton = Child("Back", go)->AddComponent<Kelmo::ToggleButton>();
        // Child creates a plain object, so the map, which is to have a RectTransform, is created
        // directly and parented by hand.
        auto map = Engine::GameObject::New<Engine::RectTransform>("Map");
        map->transform()->SetParent(go->transform(), false);
        menu->expeditionMap = map->AddComponent<DM::ExpeditionMapView>();
        auto list = Child("List", go);
        menu->expeditionList = list->AddComponent<DM::ExpeditionListView>();
        menu->expeditionList->biomeHeaderPool = BarePool<DM::BiomeHeaderView>("Headers", list);
        menu->expeditionList->expeditionPanelPool = BarePool<DM::ExpeditionPanelView>("Panels", list);
        // The list and the menu must point to the same map view, so that what the list does to the
        // map shows on the menu's map.
        menu->expeditionList->mapView = menu->expeditionMap;
        return menu;
    }
    // The companion select with empty slot and list pools and no companions to list.
    static Engine::Ref<DM::CompanionSelectMenuView> MakeCompanionSelectMenu() {
        auto go = Engine::GameObject::New("Companions");
        go->SetActive(false);
        auto menu = go->AddComponent<DM::CompanionSelectMenuView>();
        menu->cancelButton = Child("Cancel", go)->AddComponent<Kelmo::ToggleButton>();
        menu->selectButton = Child("Select", go)->AddComponent<Kelmo::ToggleButton>();
        menu->selectedCompanionsPool = BarePool<DM::SelectedCompanionView>("Slots", go);
        // The template's label and info parent are set here, before the pool hands out its first
        // slot. Both are children of the template, so they belong to the object that is copied and
        // each slot can have its own pair.
        auto slot = menu->selectedCompanionsPool->prefab.As<DM::SelectedCompanionView>();
        slot->emptySlotLabel = Child("Empty", slot->gameObject());
        slot->infoParent = Child("Info", slot->gameObject());
        menu->availableCompanionsPool = BarePool<DM::AvailableCompanionView>("List", go);
        return menu;
    }
    template <class T>
    static Engine::Ref<T> Menu(const char* name) {
        // The object is active and has no parent, and no field is set. This suits only menus that
        // can start without references.
        return Engine::GameObject::New(name)->AddComponent<T>();
    }

    // The persistent transitioner with its overlay, waiting for a scene's report.
    Engine::Ref<DM::SceneTransitioner> MakeTransitioner() {
        auto root = Engine::GameObject::New("Transitioner");
        // The overlay and the transitioner are also kept as members for the tests to reach. A
        // second call replaces both members, but the earlier objects stay in the scene.
        overlay = ViewObject("Overlay", root)->AddComponent<DM::LoadingOverlayView>();
        transitioner = root->AddComponent<DM::SceneTransitioner>();
        transitioner->loadingOverlay = overlay;
        return transitioner;
    }

    // Capture begins when the fixture is constructed, so messages from SetUp are included, and
    // TearDown can still read the entries when a test has failed.
    Testing::LogCapture log;
    Engine::Ref<DM::SceneTransitioner> transitioner;
    Engine::Ref<DM::LoadingOverlayView> overlay;
    Engine::Ref<DM::GlobalGameData> game;
    std::shared_ptr<DM::AvatarData> avatar;
    std::shared_ptr<DM::QuestManager> quests;
    std::shared_ptr<Engine::AnimatorController> viewController;
    Testing::TempFolder folder_{"dm_homebase"};

private:
    Engine::String previousDataPath_;
    std::vector<std::shared_ptr<Engine::TextAsset>> texts_;
};

} // namespace HomeBaseTesting
