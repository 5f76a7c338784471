// The road of one hunt, played in-process as a person would from an empty
// data folder: main menu, home base, the expedition menu and its details,
// the departure, the region map, a step onto the beast and the fight chosen,
// the battle with the region's hand-over, the fight played to its end by the
// runner's automatic player, the results, the return home and its autosave read back from disk.
// Every press goes through the input devices: the mouse onto a control (or a
// map cell), a key, a gamepad button. A
// second run breaks the beast's vital cores (as the battle debug menu's tile
// kill does) at the first choice and ends the turn, so the road after a win
// is walked as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/FightPlayer.h"
#include "app/GameScenes.h"
#include "app/HuntControls.h"
#include "app/HuntFixture.h"
#include "app/Script.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/json/Json.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/EndCondition.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/SceneData.h"
#include "game/data/AvatarData.h"
#include "game/data/AvatarSparkData.h"
#include "game/data/BeastData.h"
#include "game/data/ExpeditionData.h"
#include "game/data/SparkData.h"
#include "game/expedition/RegionViewController.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "game/scoring/ScoringScreenViewController.h"
#include "game/state/BattleEndData.h"
#include "game/state/GlobalGameData.h"
#include "game/state/SaveSystem.h"
#include "game/state/TrackingData.h"
#include "support/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using HuntTests::NewestSave;
namespace Hunt = Runner::Hunt;
using DM::SceneID;
using Engine::Ref;

// A spark type as the save names it: its address without the spark prefix.
std::string SparkKey(const Ref<DM::SparkData>& spark) {
    const std::string address = spark->address().str();
    const std::string prefix(DM::SaveSystem::SparkPrefix);
    return address.rfind(prefix, 0) == 0 ? address.substr(prefix.size()) : address;
}

int32_t SaveFileCount(const fs::path& data) {
    int32_t count = 0;
    if (fs::exists(data / "saves"))
        for (const auto& entry : fs::directory_iterator(data / "saves")) count += entry.path().extension() == ".json";
    return count;
}

// Every mote of each spark type the save holds (sparks counted in motes).
std::map<std::string, int64_t> SavedMotes(const Engine::JsonValue& save, const std::map<std::string, int32_t>& perSpark) {
    std::map<std::string, int64_t> motes;
    if (!save.contains("materials") || !save["materials"].contains("sparks")) return motes;
    for (const auto& entry : save["materials"]["sparks"]) {
        const std::string type = entry.value("type", std::string());
        const auto per = perSpark.find(type);
        const int64_t spark = per == perSpark.end() ? 0 : per->second;
        motes[type] += entry.value("sparks", int64_t{0}) * spark + entry.value("motes", int64_t{0});
    }
    return motes;
}

// How the fight of the hunt is played.
enum class FightPlan { AutomaticPlayer, BreakTheVitalCores };

class HuntRoad : public testing::TestWithParam<FightPlan> {
protected:
    void SetUp() override {
        data = HuntTests::FreshDataFolder("hunt-road");
        HuntTests::BeginHunt(data);
    }
    void TearDown() override {
        if (HasFailure())
            for (const Testing::LogEntry& entry : log.entries())
                std::cerr << "  [" << static_cast<int>(entry.type) << "] " << entry.condition.str() << '\n';
        HuntTests::EndHunt();
        fs::remove_all(data);
    }

    // Runs frames until `done` holds; false (and a failure naming `what`) when `frames` pass first.
    bool Until(const std::function<bool()>& done, int32_t frames, const std::string& what) {
        for (int32_t i = 0; i < frames; ++i) {
            if (done()) return true;
            if (log.ErrorCount() > 0) break;
            Engine::PlayerLoop::RunFrame();
        }
        if (done()) return true;
        ADD_FAILURE() << "not reached: " << what << " (frame " << Engine::Time::frameCount() << ", scene "
                      << static_cast<int>(Hunt::ActiveScene()) << ")";
        return false;
    }
    bool Settled(SceneID scene, int32_t frames = 1200) {
        return Until([scene] { return Hunt::SceneSettled(scene); }, frames,
                     "scene " + std::to_string(static_cast<int>(scene)) + " set up");
    }

    Testing::LogCapture log;
    fs::path data;
};

TEST_P(HuntRoad, AWholeHuntFromAnEmptyDataFolderReturnsHomeWithItsMotesSaved) {
    // Main menu to the home base: a new game.
    ASSERT_TRUE(Settled(SceneID::MainMenu));
    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("StartButton"); }, 60, "the start button"));
    Hunt::Press("StartButton");
    ASSERT_TRUE(Settled(SceneID::HomeBase));
    EXPECT_TRUE(log.Contains("No save file was found"));
    EXPECT_EQ(SaveFileCount(data), 0) << "the home base entered from the loading scene does not autosave";

    // The map table opens the expedition menu; the free expedition on offer opens its details.
    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("MapTable"); }, 300, "the map table"));
    Hunt::Press("MapTable");
    ASSERT_TRUE(Until([] { return Hunt::MenuShown("ExpeditionMenu") && !Hunt::OfferedPanels().empty(); }, 300,
                      "the expedition menu with its offer"));
    const std::vector<std::string> offer = Hunt::DescribeOffer();
    ASSERT_FALSE(offer.empty());
    const int32_t free = Hunt::FirstFreeExpedition();
    ASSERT_GT(free, 0) << "a new game offers a free expedition";
    const Ref<DM::ExpeditionPanelView> panel = Hunt::OfferedPanels()[static_cast<size_t>(free - 1)];
    std::shared_ptr<DM::ExpeditionData> chosen = panel->expedition();
    ASSERT_TRUE(Until([&] { return Hunt::IsInteractable(panel->button); }, 120, "the panel accepting a press"));
    Hunt::ChooseExpedition(free);
    ASSERT_TRUE(Until([] { return Hunt::MenuShown("ExpeditionDetailsMenu") && Hunt::IsInteractable("DepartButton"); },
                      300, "the expedition details with the departure"));
    EXPECT_EQ(DM::GlobalGameData::I()->selectedExpedition(), chosen);

    // Depart: the region map sets up the chosen expedition and autosaves.
    Hunt::Press("DepartButton");
    ASSERT_TRUE(Settled(SceneID::RegionMap));
    ASSERT_TRUE(Until(Hunt::MapReady, 600, "the map ready"));
    Ref<DM::RegionViewController> map = Hunt::Map();
    EXPECT_EQ(map->expeditionData(), chosen);
    ASSERT_TRUE(Hunt::BeastCell());

    // Step onto the beast and take the fight it offers.
    Hunt::ClickCell(*Hunt::BeastCell());
    ASSERT_TRUE(Until(Hunt::RegionChoiceOpen, 600, "the beast's prompt"));
    Hunt::ChooseOption("Fight");

    // The battle gets the region's hand-over and the gear of the save.
    ASSERT_TRUE(Settled(SceneID::Battle, 2400));
    Ref<DM::FightManager> fight = DM::FightManager::I();
    ASSERT_TRUE(fight);
    ASSERT_TRUE(fight->sceneData);
    std::shared_ptr<DM::TrackingData> tracking = fight->sceneData->GetData<std::shared_ptr<DM::TrackingData>>();
    ASSERT_TRUE(tracking);
    EXPECT_EQ(tracking->beast, chosen->beast()->identity);
    EXPECT_TRUE(tracking->didPlayerStartFight);
    EXPECT_EQ(fight->biome(), chosen->biome());
    EXPECT_EQ(fight->sceneData->GetData<std::shared_ptr<DM::ExpeditionData>>(), chosen);
    Ref<DM::BattleSetup> setup = Engine::Object::FindObjectOfType<DM::BattleSetup>();
    ASSERT_TRUE(setup);
    const auto avatarData = DM::GlobalGameData::I()->avatarData();
    Ref<DM::WeaponViewController> weapon = setup->ControllerFor(avatarData->equipmentData->selectedWeapon());
    ASSERT_TRUE(weapon);
    EXPECT_TRUE(weapon->gameObject()->activeInHierarchy()) << "the selected weapon's controller fights";

    // The runner's automatic player plays the fight through the input devices;
    // in the second run the vital cores break at the first choice.
    std::ostringstream transcript;
    Runner::ScriptContext context(transcript);
    std::vector<Engine::Task<>> deaths;
    bool ended = false;
    ASSERT_TRUE(Until(
        [&] {
            Runner::FightWatch& watch = context.State<Runner::FightWatch>();
            watch.Poll();
            if (fight->isFightOver() && (ended || GetParam() == FightPlan::AutomaticPlayer)) return true;
            if (GetParam() == FightPlan::BreakTheVitalCores) {
                if (deaths.empty() && watch.TakeChoice()) {
                    for (const Ref<DM::TileData>& vital : fight->beast()->vitals)
                        deaths.push_back(vital->entity()->Die({}, false, true, true, nullptr));
                } else if (!ended && !deaths.empty() &&
                           std::all_of(deaths.begin(), deaths.end(), [](const auto& t) { return t.IsCompleted(); })) {
                    // A shot's turn goes on once its hits have played out; so here.
                    for (const Engine::Task<>& death : deaths) death.Result();
                    // The gamepad's end-turn button: the fight's screen takes no
                    // pointer, and the keyboard's end-turn key is also the confirm
                    // key, which would give the weapon HUD's empty group the focus.
                    if (!Engine::Gamepad::current()) Engine::InputTestHarness::AddDevice<Engine::Gamepad>();
                    Engine::InputTestHarness::PressAndRelease("<Gamepad>/buttonNorth");
                    ended = true;
                }
                return false;
            }
            context.State<Runner::FightPlayer>().Step(context);
            return false;
        },
        60000, "the end of the fight"));
    const DM::EndCondition end = fight->endCondition();
    if (GetParam() == FightPlan::BreakTheVitalCores) {
        ASSERT_EQ(end, DM::EndCondition::BeastDefeated);
    }

    // The results: the fight's hand-over, the reveal, the return home.
    ASSERT_TRUE(Settled(SceneID::Scoring));
    Ref<DM::ScoringScreenViewController> results = Hunt::Results();
    ASSERT_TRUE(results && results->sceneData);
    std::shared_ptr<DM::BattleEndData> battleEnd = results->sceneData->GetData<std::shared_ptr<DM::BattleEndData>>();
    ASSERT_TRUE(battleEnd);
    EXPECT_EQ(battleEnd->endCondition, static_cast<int32_t>(end));
    std::map<std::string, int32_t> perSpark;
    std::map<std::string, int64_t> collected;
    for (const auto& [spark, count] : battleEnd->drops) {
        perSpark[SparkKey(spark)] = spark->motesPerSpark;
        collected[SparkKey(spark)] += count;
    }
    for (const auto& [spark, amounts] : avatarData->sparkData->GetAll()) perSpark[SparkKey(spark)] = spark->motesPerSpark;
    const Engine::JsonValue before = NewestSave(data);
    const int32_t renownBefore = avatarData->renownLevel * 100000 + avatarData->renownExp;

    ASSERT_TRUE(Until([] { return Hunt::IsInteractable("ReturnHomeButton"); }, 3000, "the return button after the reveal"));
    Hunt::Press("ReturnHomeButton");
    ASSERT_TRUE(Settled(SceneID::HomeBase));
    ASSERT_TRUE(Until([&] { return NewestSave(data)["state"].value("scene", 0) == 5 &&
                                   NewestSave(data)["metadata"]["saveCount"] != before["metadata"]["saveCount"]; },
                      300, "the home base's autosave after the hunt"));

    // The last autosave holds the banked motes, and the renown after a win.
    const Engine::JsonValue after = NewestSave(data);
    std::map<std::string, int64_t> banked = SavedMotes(before, perSpark);
    for (const auto& [type, count] : collected) banked[type] += count;
    std::map<std::string, int64_t> saved = SavedMotes(after, perSpark);
    for (auto it = banked.begin(); it != banked.end();) it = it->second == 0 ? banked.erase(it) : std::next(it);
    for (auto it = saved.begin(); it != saved.end();) it = it->second == 0 ? saved.erase(it) : std::next(it);
    EXPECT_EQ(saved, banked);
    EXPECT_EQ(SaveFileCount(data), 1) << "each autosave replaces the one before";
    const int32_t renownAfter = after["avatar"].value("renownLevel", 0) * 100000 + after["avatar"].value("renownExp", 0);
    if (end == DM::EndCondition::BeastDefeated)
        EXPECT_GT(renownAfter, renownBefore);
    else
        EXPECT_EQ(renownAfter, renownBefore);
    EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Fights, HuntRoad, testing::Values(FightPlan::AutomaticPlayer, FightPlan::BreakTheVitalCores),
                         [](const testing::TestParamInfo<FightPlan>& info) {
                             return info.param == FightPlan::AutomaticPlayer ? "AutomaticPlayer" : "BrokenVitalCores";
                         });

} // namespace
