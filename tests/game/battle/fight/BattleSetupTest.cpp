// The battle scene's entry: choosing the weapon controller, loading what the
// fight needs into the battle group, the tutorial opening, bad input, the
// scene hand-over with its advantage charge bonus.
#include <filesystem>
#include <memory>
#include <string>

#include "FightFlowFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Exceptions.h"
#include "game/core/AssetManager.h"
#include "engine/core/Screen.h"
#include "engine/ui/GUIRecorder.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/TestSetup.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BeastModifier.h"
#include "game/core/Resource.h"
#include "game/core/SceneTransitionMetadata.h"
#include "game/data/AvatarData.h"
#include "game/data/BiomeData.h"
#include "game/data/MoteDataLookup.h"
#include "game/data/CompanionData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/QuestData.h"
#include "game/data/WeaponType.h"
#include "game/dialogue/TutorialController.h"
#include "game/state/BattleConfig.h"
#include "game/state/GlobalGameData.h"
#include "game/state/TrackingData.h"

namespace FightFlowTests {
namespace {

using DM::WeaponType;

// Stands in for a tutorial that never does anything. With an empty Init, nothing ever hands
// control back to the fight, so the test can see that the loop really waits.
class TutorialDouble : public DM::TutorialController {
public:
    void Init() override {}
};

// Builds a whole battle scene in which prefabs come through the asset database and are not handed
// over directly. Tests change config and tracking, then call Execute or OnReceivedData.
class BattleSetupTest : public FightFlowTest {
protected:
    // Set in the constructor because the framework runs it before SetUp, so the flag is already in
    // force when the base fixture prepares the fight.
    BattleSetupTest() { useContent = true; }

    void SetUp() override {
        FightFlowTest::SetUp();
        Ref<GameObject> go = GameObject::New<DM::BattleSetup>("Setup");
        setup = go->GetComponent<DM::BattleSetup>();
        // The order is significant: the index of a controller here is the index that the tests
        // expect for its weapon type, from 0 for the sword to 4 for the spellbook.
        const char* names[] = {"Sword", "Bow", "Hammer", "Dagger", "Spellbook"};
        for (int i = 0; i < 5; ++i)
            controllers[i] = GameObject::New<ScriptedWeapon>(names[i])->GetComponent<ScriptedWeapon>();
        setup->swordViewController = controllers[0];
        setup->bowViewController = controllers[1];
        setup->hammerViewController = controllers[2];
        setup->daggerViewController = controllers[3];
        setup->spellbookViewController = controllers[4];

        // The factory builds the prefab only when it is loaded, then empties the fixture's member
        // so that the returned pointer owns the object. A later load therefore builds a new prefab
        // and does not share this one. The beast entry works the same way.
        Add("test/avatar", [this] {
            AvatarPrefab();
            std::shared_ptr<GameObject> made = avatarPrefab;
            avatarPrefab.reset();
            return made;
        });
        Add("test/beast", [this] {
            std::shared_ptr<GameObject> made = BeastPrefab().asset;
            beastPrefab.reset();
            return made;
        });
        Add("test/background", [] { return GameObject::NewAsset("Background"); });
        setup->avatarPrefab = Engine::AssetReferenceGameObject("test/avatar");
        identity->battlePrefab = Engine::AssetReferenceGameObject("test/beast");

        biome = Engine::ScriptableObject::CreateInstance<DM::BiomeData>();
        biome->battleBackground = Engine::AssetReferenceGameObject("test/background");
        fight->moteDataLookup = Ref<DM::MoteDataLookup>(lookup = Engine::ScriptableObject::CreateInstance<DM::MoteDataLookup>());
        config = Engine::ScriptableObject::CreateInstance<DM::BattleConfig>();
        config->biome = Ref<DM::BiomeData>(biome);
        config->beast = Ref<DM::BeastIdentity>(identity);
        // Names the same beast as the configuration, with stats of its own. Without tracking data
        // in the scene data, Execute refuses to start a fight.
        tracking = std::make_shared<DM::TrackingData>();
        tracking->beast = config->beast;
        tracking->beastStats = Testing::BeastBuilder::Stats(5, 3);
    }

    // Registers a factory under an address, so that loading that address calls it. The factory is
    // stored and runs later, so whatever it captures must still be alive by then.
    template <class F>
    static void Add(const char* address, F make) {
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        entry.factory = [make]() mutable { return std::shared_ptr<Engine::Object>(make()); };
        Engine::AssetDatabase::AddAsset(entry);
    }

    // Each name gets its own address, so two companions are two separate loads that can finish at
    // different times. The name is captured as a pointer and must be a string literal. The data
    // object goes into assets, which holds it until the fixture is gone.
    Ref<DM::CompanionData> Companion(const char* name) {
        const std::string address = std::string("test/companion/") + name;
        Add(address.c_str(), [name] { return GameObject::NewAsset<CompanionDouble>(name); });
        auto data = Engine::ScriptableObject::CreateInstance<DM::CompanionData>();
        data->battlePrefab = Engine::AssetReferenceGameObject(address.c_str());
        assets.push_back(data);
        return Ref<DM::CompanionData>(data);
    }

    // Follows the same path as the scene's entry but with a chosen opening. The opening travels as
    // an integer, and the tracking data is wrapped in fresh scene data for each call.
    Task<> Execute(DM::IntroMode opening = DM::IntroMode::Standard) {
        auto sceneData = std::make_shared<DM::SceneData>(tracking);
        return setup->Execute(Ref<DM::BattleConfig>(config), static_cast<int32_t>(opening), sceneData);
    }

    Ref<DM::BattleSetup> setup;
    Ref<ScriptedWeapon> controllers[5];
    std::shared_ptr<DM::BiomeData> biome;
    std::shared_ptr<DM::MoteDataLookup> lookup;
    std::shared_ptr<DM::BattleConfig> config;
    std::shared_ptr<DM::TrackingData> tracking;
    std::vector<std::shared_ptr<Engine::Object>> assets;
};

// The weapon type chooses the scene's controller, which gets the weapons;
// only its HUD stays active.
TEST_F(BattleSetupTest, WeaponTypeChoosesTheController) {
    // Pairs each weapon type with its position in controllers. The loop then checks all five
    // controllers, so it also notices one that was equipped or left active by mistake.
    const std::pair<WeaponType, int> cases[] = {
        {WeaponType::Sword, 0}, {WeaponType::Bow, 1}, {WeaponType::Hammer, 2}, {WeaponType::Dagger, 3}, {WeaponType::Spellbook, 4}};
    for (const auto& [type, index] : cases) {
        SCOPED_TRACE(static_cast<int>(type));
        // Each row needs a new scene, because the previous fight has used up its controllers,
        // avatar and beast.
        TearDown();
        SetUp();
        Step();
        config->weaponType = type;
        // Two empty weapons are enough, as only the number that reaches the controller is checked:
        // 2 for the chosen one and 0 for the others.
        config->weapons = {Ref<DM::Weapon>(), Ref<DM::Weapon>()};
        Task<> executing = Execute(DM::IntroMode::None);
        // StepUntil returns the number of frames it took, so a result equal to the limit means
        // that the condition was never met. Loading takes some frames, hence the wait.
        ASSERT_LT(StepUntil([&] { return executing.IsCompleted(); }, 120), 120);
        ASSERT_FALSE(executing.IsFaulted());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(static_cast<bool>(controllers[i]->equippedTo), i == index) << i;
            EXPECT_EQ(controllers[i]->equipment.Count(), i == index ? 2 : 0) << i;
            EXPECT_EQ(controllers[i]->gameObject()->activeSelf(), i == index) << i;
        }
        ASSERT_TRUE(fight->avatar());
        EXPECT_EQ(fight->avatar()->weapon(), controllers[index]);
        EXPECT_EQ(fight->biome(), config->biome);
        EXPECT_EQ(fight->beast()->identity, config->beast);
        // Brings the fight to its results before the scene is torn down for the next row.
        fight->EndFight(4);
        RunToResults();
    }
}

// Bad input stops the set-up with a clear error before anything loads.
TEST_F(BattleSetupTest, BadInputStartsNoFight) {
    Step();
    config->weaponType = static_cast<WeaponType>(7);
    Task<> badWeapon = Execute();
    ASSERT_TRUE(badWeapon.IsFaulted());
    // Written as a try block because the message is examined as well as the type: it has to
    // contain the rejected value, 7.
    try {
        badWeapon.Result();
        FAIL();
    } catch (const Engine::ArgumentOutOfRangeException& e) {
        EXPECT_NE(std::string(e.what()).find("7"), std::string::npos);
    }

    // Makes the weapon valid again, so the second failure can come only from the scene data, which
    // here holds a scene id and no tracking data.
    config->weaponType = WeaponType::Sword;
    Task<> noTracking = setup->Execute(Ref<DM::BattleConfig>(config), 1, std::make_shared<DM::SceneData>(DM::SceneID::Battle));
    ASSERT_TRUE(noTracking.IsFaulted());
    EXPECT_THROW(noTracking.Result(), Engine::InvalidOperationException);
    // Gives a load that was started by mistake time to show up before the counter is read. A count
    // of zero means that both checks come before any asset is requested.
    Step(10);
    EXPECT_FALSE(fight->beast());
    EXPECT_EQ(Engine::AssetDatabase::totalLoadCount(), 0);
}

// A quest's tutorial opens with no intro and holds the loop for the tutorial.
TEST_F(BattleSetupTest, QuestTutorialOpensWithNone) {
    Add("test/tutorial", [] { return GameObject::NewAsset<TutorialDouble>("Tutorial"); });
    auto quest = Engine::ScriptableObject::CreateInstance<DM::QuestData>();
    quest->biome = config->biome;
    quest->beastIdentity = config->beast;
    quest->tutorialPrefab = Engine::AssetReferenceGameObject("test/tutorial");
    config->quest = Ref<DM::QuestData>(quest);
    Step();
    // Asks for the advantage opening on purpose. The quest's tutorial has to override it, which
    // the avatar's ordinary starting point then confirms.
    Task<> executing = Execute(DM::IntroMode::Advantage);
    ASSERT_LT(StepUntil([&] { return executing.IsCompleted(); }, 120), 120);
    ASSERT_FALSE(executing.IsFaulted());
    EXPECT_TRUE(fight->isTutorial());
    // Opening None: the avatar starts at the ordinary point, and no round runs.
    EXPECT_EQ(Position(), Engine::Vector2(-300.0f, -100.0f));
    // Sixty frames would be ample for a turn to begin, so a count of zero means that the loop is
    // being held.
    Step(60);
    EXPECT_EQ(controllers[0]->turns, 0);
}

// Prefab lists fill in the order the loads complete: one already loaded comes first.
TEST_F(BattleSetupTest, CompanionsArriveInCompletionOrder) {
    // The owl is listed first, so an order taken from the configuration would differ from the one
    // checked at the end.
    config->companions = {Companion("Owl"), Companion("Mole")};
    Step();
    // Loads the mole in advance into the same asset group. When Execute asks for both, the mole is
    // ready at once and the owl still has to load, so the mole is added first.
    Task<Ref<GameObject>> early =
        DM::AssetManager::I()->Load<GameObject>(config->companions[1]->battlePrefab, DM::AssetGroup::Battle, "test");
    StepUntil([&] { return early.IsCompleted(); }, 10);
    Task<> executing = Execute(DM::IntroMode::None);
    ASSERT_LT(StepUntil([&] { return executing.IsCompleted(); }, 120), 120);
    ASSERT_FALSE(executing.IsFaulted());
    ASSERT_EQ(fight->avatar()->companions.Count(), 2);
    EXPECT_EQ(fight->avatar()->companions[0]->name().str(), "Mole (Clone)");
    EXPECT_EQ(fight->avatar()->companions[1]->name().str(), "Owl (Clone)");
}

// The charge bonus adds floor(amount + 20 % of the maximum), past the maximum.
TEST_F(BattleSetupTest, AdvantageChargeCountsTheCurrentAmount) {
    // With a maximum of 50 the fixed part is 10. From 0 the bonus is 0 + 10, giving 10. From 5 it
    // is 5 + 10 = 15, giving 20. From 50 it is 60, giving 110, more than twice the maximum.
    const std::pair<int, int> cases[] = {{0, 10}, {5, 20}, {50, 110}};
    for (const auto& [amount, expected] : cases) {
        auto charge = std::make_shared<DM::Resource>(amount, 50, false);
        DM::BattleSetup::GrantAdvantageCharge(charge);
        EXPECT_EQ(charge->amount(), expected) << amount;
        // The grant passes the maximum without leaving the resource open to it: the flag still
        // reads false afterwards.
        EXPECT_FALSE(charge->canGoPastMax());
    }
}

// The scene entry: a resumed battle skips the autosave; the configuration
// comes from the game state; the player who struck first gets the ambush.
TEST_F(BattleSetupTest, ReceivedDataStartsTheFightWithTheAdvantage) {
    Ref<DM::GlobalGameData> global = DM::GlobalGameData::I();
    // Comes first, because the expedition and weapon set below belong to the new game's state.
    global->NewGame();
    auto expedition = std::make_shared<DM::ExpeditionData>();
    expedition->biome(Ref<DM::BiomeData>(biome));
    global->selectedExpedition(expedition);
    // No configuration is passed on this path, so the weapon must be read from the equipment data.
    // The dagger is used because it is not the first controller, which a default might pick.
    global->avatarData()->equipmentData->selectedWeapon(WeaponType::Dagger);
    tracking->didPlayerStartFight = true;
    auto resumed = std::make_shared<DM::SceneTransitionMetadata>();
    resumed->fromLoadingScene = true;
    Step();

    Testing::LogCapture log;
    setup->OnReceivedData(std::make_shared<DM::SceneData>(tracking, resumed));
    // OnReceivedData returns no task to wait on, so the test watches for its last visible effect.
    // The avatar appears before the bonus is granted, so waiting for the avatar alone could read a
    // charge of 0.
    ASSERT_LT(StepUntil([&] { return fight->avatar() && fight->avatar()->charge()->amount() > 0; }, 120), 120);
    EXPECT_EQ(fight->avatar()->weapon(), controllers[3]);
    // The same bonus as for an empty charge with a maximum of 50: 0 + 10.
    EXPECT_EQ(fight->avatar()->charge()->amount(), 10);
    EXPECT_EQ(Position(), Engine::Vector2(-700.0f, 50.0f)) << "half an arena left of the ambush point";
    EXPECT_TRUE(log.Contains("no autosave"));
    // The game data outlives this fixture, so the expedition is cleared to keep it from reaching
    // the tests that follow.
    global->selectedExpedition(nullptr);
    fight->EndFight(4);
    RunToResults();
}

} // namespace
} // namespace FightFlowTests

namespace FightFlowTests {
namespace {

using Engine::GUIRecord;
using Engine::GUIRecorder;

// Adds the set-up panel to the same scene. The panel drives the fixture's BattleSetup, so a fight
// started from it loads the same prefabs and uses the same five controllers.
class TestSetupTest : public BattleSetupTest {
protected:
    Ref<DM::BattleConfig> Config(const char* name, WeaponType type, int level) {
        auto made = Engine::ScriptableObject::CreateInstance<DM::BattleConfig>();
        made->name(name);
        made->biome = Ref<DM::BiomeData>(biome);
        made->beast = Ref<DM::BeastIdentity>(identity);
        made->weaponType = type;
        made->level = level;
        // Keeps the configuration alive for the whole test, as the panel's list and the caller
        // hold only Refs.
        assets.push_back(made);
        return Ref<DM::BattleConfig>(made);
    }
    Ref<DM::Battle::TestSetup> Panel(std::vector<Ref<DM::BattleConfig>> list) {
        Ref<DM::Battle::TestSetup> panel =
            GameObject::New<DM::Battle::TestSetup>("Test set-up")->GetComponent<DM::Battle::TestSetup>();
        panel->battleSetup = setup;
        panel->configs = std::move(list);
        return panel;
    }
};

TEST_F(TestSetupTest, PanelListsConfigurationsByNameAndOneButtonPerOpening) {
    // The names are out of alphabetical order, and each entry has its own weapon and level, so a
    // choice made by list position would start a visibly different fight.
    Ref<DM::Battle::TestSetup> panel = Panel({Config("Crag", WeaponType::Bow, 3), Config("Bog", WeaponType::Sword, 2),
                                              Config("Dune", WeaponType::Hammer, 4)});
    // Choices and presses are queued in a static recorder, so anything left by an earlier test is
    // dropped before the first frame.
    GUIRecorder::ClearInput();
    Step();
    // Half of the 600 width is taken off the middle of the screen to centre both areas. They are
    // placed from the bottom edge: the list spans h - 850 to h - 250 and the buttons h - 200 to h
    // - 50, leaving gaps of 50.
    const float x = static_cast<float>(Engine::Screen::width() / 2 - 300);
    const float h = static_cast<float>(Engine::Screen::height());
    std::vector<const GUIRecord*> areas = GUIRecorder::Find(GUIRecord::Kind::BeginArea);
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]->rect, Engine::Rect(x, h - 850.0f, 600.0f, 600.0f));
    EXPECT_EQ(areas[1]->rect, Engine::Rect(x, h - 200.0f, 600.0f, 150.0f));
    std::vector<const GUIRecord*> grids = GUIRecorder::Find(GUIRecord::Kind::SelectionGrid);
    ASSERT_EQ(grids.size(), 1u);
    EXPECT_EQ(grids[0]->texts, (std::vector<Engine::String>{"Bog", "Crag", "Dune"}));
    EXPECT_EQ(grids[0]->xCount, 3);
    std::vector<const GUIRecord*> buttons = GUIRecorder::Find(GUIRecord::Kind::Button);
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_EQ(buttons[0]->text, "None");
    EXPECT_EQ(buttons[1]->text, "Standard");
    EXPECT_EQ(buttons[2]->text, "Advantage");

    // Choosing by name picks from the sorted order, whatever the list order.
    GUIRecorder::ChooseSelection("Crag");
    Step();
    // Sorted, the list is Bog, Crag, Dune, so Crag is index 1. In the order given to the panel it
    // would have been 0.
    EXPECT_EQ(panel->selectedIndex, 1);
    GUIRecorder::PressButton("None");
    Step();
    EXPECT_FALSE(panel->isShowing);
    // Takes one more frame, so that the search covers a frame drawn entirely after the panel was
    // hidden.
    Step();
    EXPECT_TRUE(GUIRecorder::Find(GUIRecord::Kind::Button).empty()) << "hidden for good";

    // The fight starts from a fresh game with the configuration's weapon and level.
    ASSERT_LT(StepUntil([&] { return !panel; }, 200), 200) << "the panel is destroyed once the fight is set up";
    // The weapon goes through the game state and not straight to the fight, so the equipment data
    // and the chosen controller must both show the bow.
    EXPECT_EQ(DM::GlobalGameData::I()->avatarData()->equipmentData->selectedWeapon(), WeaponType::Bow);
    EXPECT_EQ(fight->avatar()->weapon(), controllers[1]);
    EXPECT_EQ(fight->beast()->stats()->level()->amount(), 3);
    EXPECT_EQ(fight->beast()->stats()->strengthModifier()->type, DM::BeastModifier::Type::Strength);
    EXPECT_EQ(fight->beast()->stats()->weaknessModifier()->type, DM::BeastModifier::Type::Weakness);
    // The scene data carries the expedition next to the tracking data, each looked up by its type,
    // as in a battle reached through the game.
    std::shared_ptr<DM::ExpeditionData> expedition = fight->sceneData->GetData<std::shared_ptr<DM::ExpeditionData>>();
    ASSERT_TRUE(expedition);
    EXPECT_EQ(expedition->renownReward, 1000);
    // Follows from the button that was pressed: only an advantage opening means that the player
    // struck first, and this was None.
    EXPECT_FALSE(fight->sceneData->GetData<std::shared_ptr<DM::TrackingData>>()->didPlayerStartFight);
    fight->EndFight(4);
    RunToResults();
}

// When the scene receives data in the ordinary way, a fight is already on its way, so the panel
// must remove itself and not offer a second one.
TEST_F(TestSetupTest, NormalEntryRemovesThePanel) {
    Ref<DM::Battle::TestSetup> panel = Panel({Config("Bog", WeaponType::Sword, 2)});
    Step();
    panel->OnReceivedData(std::make_shared<DM::SceneData>(tracking));
    Step();
    EXPECT_FALSE(panel);
}

TEST_F(TestSetupTest, NoConfigurationsIsAnErrorAndNoFight) {
    Ref<DM::Battle::TestSetup> panel = Panel({});
    Step();
    Testing::LogCapture log;
    // Calls the panel directly, since with an empty list there is nothing to choose. The error is
    // logged once and does not reach the caller, and the panel stays because it is removed only
    // after a fight has been set up.
    panel->Execute(DM::IntroMode::Standard);
    Step(5);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(fight->beast());
    EXPECT_TRUE(panel) << "nothing was set up";
}

} // namespace
} // namespace FightFlowTests
