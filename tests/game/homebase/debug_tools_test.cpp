// The home base's debug menu: the key opens a fresh menu with its three
// commands and closes it; making up an expedition from sorted biome and
// species lists; the overlay tester switch; room music levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "HomeBaseFixture.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/audio/EventInstance.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Text.h"
#include "game/core/DebugToolChoicePopup.h"
#include "game/core/DebugToolValuePopup.h"
#include "game/core/DebugToolView.h"
#include "game/core/DebugToolViewController.h"
#include "game/core/SoundController.h"
#include "game/homebase/HomeBaseDebugTools.h"
#include "game/homebase/HomebaseRoomsMusicController.h"
#include "support/ContentDir.h"

namespace HomeBaseTesting {
namespace {

using namespace DM;
using Engine::Ref;

// Sets up a running home base with its room music and a debug tools object. The helpers open the
// menu by key, then answer its popups by resolving their promises instead of clicking through
// them.
class HomeBaseDebugMenu : public HomeBaseTest {
protected:
    void SetUp() override {
        HomeBaseTest::SetUp();
        // The debug menu prefab loaded further down comes from this content, so the root must be
        // set before that load.
        Engine::AssetDatabase::SetContentRoot(Engine::String(DM_CONTENT_DIR));
        // Made-up biomes and species beside the shipped ones, named out of order.
        for (const char* name : {"Zz Tundra", "Aa Dunes"}) Labelled(Biome(name, 3, {}), "DM.BiomeData", HomeBaseDebugTools::BiomeLabel);
        for (const char* name : {"Zz Wyrm", "Aa Crab"}) Labelled(Identity(name), "DM.BeastIdentity", HomeBaseDebugTools::BeastLabel);
        // The made-up expedition takes its beast level from this value, so the test expects level
        // 4.
        avatar->renownLevel = 4;

        home = MakeHomeBase();
        SoundController::I().StopMusic(MusicTrack::HomeBase);
        auto music = Engine::GameObject::New("Music");
        // Switched off while the rooms controller is assigned, so the music controller wakes with
        // it in place.
        music->SetActive(false);
        music->AddComponent<HomebaseRoomsMusicController>()->roomsController = home.rooms.controller;
        music->SetActive(true);
        home.controller->Show();
        Step(5);

        tester = Engine::GameObject::New("Tester");
        // The tester starts switched off, so the first toggle must turn it on and the second turn
        // it off.
        tester->SetActive(false);
        keyboard = Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
        auto load = Engine::Addressables::LoadAssetAsync<Engine::GameObject>("Debug/DebugMenu");
        Step();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the prefab.
        ASSERT_EQ(load.Status(), Engine::AsyncOperationStatus::Succeeded);
        auto toolsObject = Engine::GameObject::New("DebugTools");
        toolsObject->SetActive(false);  // wakes with its fields set, as the scene makes it
        tools = toolsObject->AddComponent<HomeBaseDebugTools>();
        tools->viewControllerPrefab = load.Result()->GetComponent<DebugToolViewController>();
        // The binding must name the same key that PressKey looks up on the test keyboard.
        tools->debugKey = std::make_shared<Engine::InputAction>("Debug", Engine::InputActionType::Button, "<Keyboard>/f2");
        tools->dialogueTester = Ref<Engine::Component>(tester->transform());
        toolsObject->SetActive(true);
        Step();
    }

    // Puts an asset made in the test into the catalogue under an address such as "Test/Zz Wyrm".
    // The label is what lets the debug tools find it next to the shipped assets, and the factory
    // hands out the existing object instead of making another.
    template <class T>
    void Labelled(const Ref<T>& asset, const char* type, const char* label) {
        Engine::CatalogueEntry entry;
        entry.address = Engine::String("Test/") + asset->name();
        entry.type = type;
        entry.labels = {label};
        entry.factory = [asset]() -> std::shared_ptr<Engine::Object> { return asset.lock(); };
        Engine::AssetDatabase::AddAsset(entry);
    }

    // Press and release each get a step of their own, so the input system sees the key go up and
    // the next call counts as a new press.
    void PressKey() {
        Engine::InputTestHarness::Press(*keyboard->FindKey("f2"));
        Step();
        Engine::InputTestHarness::Release(*keyboard->FindKey("f2"));
        Step();
    }
    // Opens the menu only when it is closed, because the key would otherwise close it. It returns
    // right after the click, so the loop never continues over views that the command may have
    // changed or removed.
    void Run(const std::string& label) {
        if (!tools->viewController) PressKey();
        ASSERT_TRUE(tools->viewController);
        for (const auto& view : tools->viewController->toolViews)
            if (view->nameLabel->text().str() == label) {
                tools->viewController->OnToolViewClicked(view);
                Step(2);
                return;
            }
        ADD_FAILURE() << "no tool " << label;
    }
    // Inactive children are left out, so the result holds just the choices on display, in sibling
    // order. Choose relies on that order.
    std::vector<std::string> Offered() const {
        std::vector<std::string> out;
        Engine::Transform* parent = tools->viewController->choicePopup->buttonParent.get();
        for (int32_t i = 0; i < parent->childCount(); ++i) {
            auto child = parent->GetChild(i)->gameObject();
            if (child->activeSelf()) out.push_back(child->GetComponentInChildren<Engine::Text>(true)->text().str());
        }
        return out;
    }
    // The popup's promise takes an index, so the label is turned into its position among the
    // offered choices: in the room list "Hearth" gives 0 and "Kitchen" gives 1.
    void Choose(const std::string& label) {
        const std::vector<std::string> offered = Offered();
        auto at = std::find(offered.begin(), offered.end(), label);
        ASSERT_NE(at, offered.end()) << label << " is offered";
        tools->viewController->choicePopup->promise->Resolve(static_cast<int32_t>(at - offered.begin()));
        Step(3);
    }
    // The value popup must already be waiting, which means that the choice before it has been
    // made.
    void Enter(int32_t value) {
        ASSERT_TRUE(tools->viewController->valuePopup->promise);
        tools->viewController->valuePopup->promise->Resolve(value);
        Step();
    }
    // The value starts at -100, far from any level used here, so a parameter that was never
    // written shows up as a mismatch and not as a believable level.
    static float RoomMix(const char* room) {
        float value = -100.0f;
        SoundController::I().musicInstances.at(MusicTrack::HomeBase).getParameterByName(room, value);
        return value;
    }

    HomeBase home;
    Ref<Engine::GameObject> tester;
    std::shared_ptr<Engine::Keyboard> keyboard;
    Ref<HomeBaseDebugTools> tools;
};

TEST_F(HomeBaseDebugMenu, TheKeyOpensAFreshMenuWithTheThreeCommandsAndClosesIt) {
    PressKey();
    ASSERT_TRUE(tools->viewController);
    std::vector<std::string> names;
    for (const auto& view : tools->viewController->toolViews) names.push_back(view->nameLabel->text().str());
    EXPECT_EQ(names, (std::vector<std::string>{"Play Expedition", "Toggle Dialogue Tester", "Set Music Level"}));
    const Ref<DebugToolViewController> first = tools->viewController;
    PressKey();
    EXPECT_FALSE(tools->viewController);
    // The old reference turns empty, which shows that closing destroys the menu and does not
    // merely hide it. The next press therefore has to build a new one.
    EXPECT_FALSE(first);
    PressKey();
    EXPECT_TRUE(tools->viewController);
}

TEST_F(HomeBaseDebugMenu, PlayExpeditionListsSortedNamesAndOpensTheDetailsForTheMadeUpExpedition) {
    const auto offeredBefore = avatar->expeditions.Count();
    Run("Play Expedition");
    std::vector<std::string> biomes = Offered();
    EXPECT_TRUE(std::is_sorted(biomes.begin(), biomes.end())) << "sorted by asset name";
    // Shipped biomes are in the list too, so only the order and the first name are checked. "Aa
    // Dunes" was added after "Zz Tundra" and must still come first.
    EXPECT_EQ(biomes.front(), "Aa Dunes");
    Choose("Zz Tundra");
    // Choosing the biome leads straight to the species, offered through the same popup.
    std::vector<std::string> species = Offered();
    EXPECT_TRUE(std::is_sorted(species.begin(), species.end()));
    EXPECT_EQ(species.front(), "Aa Crab");
    Choose("Zz Wyrm");

    const std::shared_ptr<ExpeditionData> chosen = game->selectedExpedition();
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(chosen->hasQuest());
    EXPECT_EQ(chosen->biome()->name(), "Zz Tundra");
    EXPECT_EQ(chosen->beast()->identity->name(), "Zz Wyrm");
    EXPECT_EQ(chosen->beast()->level, 4) << "at the avatar's renown level";
    EXPECT_EQ(chosen->locationName, "");
    EXPECT_TRUE(home.controller->expeditionDetailsMenuController->gameObject()->activeSelf());
    EXPECT_EQ(avatar->expeditions.Count(), offeredBefore) << "not added to the offer";
}

TEST_F(HomeBaseDebugMenu, TheTesterSwitchFlipsItsObject) {
    // Run reopens the menu when the command before it has closed it, so the two calls don't depend
    // on the menu staying open.
    Run("Toggle Dialogue Tester");
    EXPECT_TRUE(tester->activeSelf());
    Run("Toggle Dialogue Tester");
    EXPECT_FALSE(tester->activeSelf());
}

TEST_F(HomeBaseDebugMenu, AMusicLevelPlaysAtOnceOnlyForTheCurrentRoomAndPassesUnchanged) {
    ASSERT_EQ(home.rooms.controller->currentRoom(), HomeBaseRoom::Hearth);
    struct Case {
        const char* room;
        int32_t level;
        float hearthAfter;
        float kitchenAfter;
    };
    // Measured and not assumed, since the Kitchen's mix must keep whatever value it had before the
    // first change.
    const float kitchenBefore = RoomMix("Kitchen");
    // The cases build on one another. In the last one the Kitchen's level is stored as 5 but not
    // played, because the current room is the Hearth, whose mix still stands at the -2 of the case
    // before. That -2 also shows that levels are not clamped at zero.
    const Case cases[] = {
        {"Hearth", 3, 3.0f, kitchenBefore},
        {"Hearth", 0, 0.0f, kitchenBefore},
        {"Hearth", -2, -2.0f, kitchenBefore},
        {"Kitchen", 5, -2.0f, kitchenBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.level));
        Run("Set Music Level");
        EXPECT_EQ(Offered(), (std::vector<std::string>{"Hearth", "Kitchen", "Workshop", "Cellar"}));
        Choose(c.room);
        Enter(c.level);
        const HomeBaseRoom room = std::string(c.room) == "Hearth" ? HomeBaseRoom::Hearth : HomeBaseRoom::Kitchen;
        // The level is saved for the chosen room in every case, whether or not it is heard at
        // once.
        EXPECT_EQ(avatar->roomLevels[room], c.level);
        EXPECT_FLOAT_EQ(RoomMix("Hearth"), c.hearthAfter);
        EXPECT_FLOAT_EQ(RoomMix("Kitchen"), c.kitchenAfter);
    }
}

} // namespace
} // namespace HomeBaseTesting
