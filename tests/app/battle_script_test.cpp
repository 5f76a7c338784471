// The battle test played through the runner: the shipped sword script and the
// automatic player alone fight to the end; a script that cannot be read or
// whose wait never ends stops the run with a line naming file and line. In a
// battle entered from a hunt, the automatic player's pointer and the script's
// `core` point are read through the battle's own camera.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/FightPlayer.h"
#include "app/GameScenes.h"
#include "app/HuntControls.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/WorldCamera.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ContentDir.h"

namespace {

namespace fs = std::filesystem;

std::string ShippedScript(const char* name) {
    return (fs::path(DM_CONTENT_DIR) / "scripts" / name).string();
}

struct Outcome {
    int code = 0;
    std::string output;
};

class BattleScript : public testing::Test {
protected:
    Outcome Fight(std::optional<std::string> script, int32_t frames) {
        Runner::Options options;
        options.dataFolder = folder.root() + "/data";
        options.battleTest = "HexbackSword";
        options.frames = frames;
        options.script = std::move(script);
        std::ostringstream out;
        Outcome outcome;
        outcome.code = Runner::Run(options, out);
        outcome.output = out.str();
        return outcome;
    }
    std::string Write(const std::string& name, const std::string& text) {
        folder.Write(name, text);
        return folder.root() + "/" + name;
    }

    Testing::TempFolder folder{"battle-script"};
};

// The fight's end line, checked as CI checks it.
void ExpectFoughtToTheEnd(const Outcome& outcome) {
    EXPECT_EQ(outcome.code, 0) << outcome.output;
    const size_t end = outcome.output.find("] fight end: ");
    ASSERT_NE(end, std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("fight end: none"), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find("round 1: health "), std::string::npos) << outcome.output;
    EXPECT_NE(outcome.output.find(", actions "), std::string::npos);
    EXPECT_NE(outcome.output.find(", ammo "), std::string::npos);
    EXPECT_NE(outcome.output.find(", charge "), std::string::npos);
    EXPECT_NE(outcome.output.find("autoplay: fire "), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("error:"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("exception"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("Exception"), std::string::npos) << outcome.output;
}

TEST_F(BattleScript, TheShippedSwordScriptFightsToTheEnd) {
    const Outcome outcome = Fight(ShippedScript("battle-sword.txt"), 20000);
    ExpectFoughtToTheEnd(outcome);
    // The first turn was played by the script's own input lines, the rest by the automatic player.
    const size_t click = outcome.output.find("battle-sword.txt:27: frames 1 then click <Mouse>/leftButton");
    const size_t round2 = outcome.output.find("] round 2: ");
    const size_t handOver = outcome.output.find("battle-sword.txt:30: repeat autoplay until fight-ended");
    ASSERT_NE(click, std::string::npos) << outcome.output;
    ASSERT_NE(handOver, std::string::npos) << outcome.output;
    EXPECT_LT(click, round2);
    EXPECT_LT(round2, handOver);
    EXPECT_LT(handOver, outcome.output.find("autoplay: choose "));
}

TEST_F(BattleScript, TheAutomaticPlayerAloneFightsToTheEnd) { ExpectFoughtToTheEnd(Fight(std::nullopt, 20000)); }

TEST_F(BattleScript, ARunThatStopsBeforeTheFightEndedFailsAndTheStopLogsNothing) {
    // Stopped while the beast sets up, and while the first shot flies (a joint wait).
    for (int32_t frames : {100, 230}) {
        const Outcome outcome = Fight(std::nullopt, frames);
        EXPECT_EQ(outcome.code, 1) << outcome.output;
        const size_t stopped = outcome.output.find("the battle test stopped before the fight ended");
        ASSERT_NE(stopped, std::string::npos) << outcome.output;
        // Play stopping ends the fight's waits; that is nobody's failure.
        EXPECT_EQ(outcome.output.find("xception", stopped), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find("error", stopped), std::string::npos) << outcome.output;
    }
}

TEST_F(BattleScript, ScriptErrorsNameFileAndLine) {
    // Read before the game starts: exit 2, nothing played.
    const std::string malformed = Write("malformed.txt", "# header\nscene Battle\nchoice then press <Keyboard>/1 then\n");
    Outcome outcome = Fight(malformed, 100);
    EXPECT_EQ(outcome.code, 2) << outcome.output;
    EXPECT_NE(outcome.output.find(malformed + ":3: "), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("battle test:"), std::string::npos) << outcome.output;

    // The first turn comes after the opening, long after 20 frames.
    const std::string unending = Write("unending.txt", "scene Battle\n\nturn within 20 then press <Keyboard>/1\n");
    outcome = Fight(unending, 2000);
    EXPECT_EQ(outcome.code, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("script error: " + unending + ":3: the wait did not end within 20 frames"),
              std::string::npos)
        << outcome.output;
}

// The hunt's road to its fight, as the shipped hunt script plays it.
constexpr const char* RoadToTheFight = R"(scene MainMenu then tap StartButton
scene HomeBase within 20s
interactable MapTable then tap MapTable
offer then expedition free
interactable DepartButton then tap DepartButton
scene RegionMap within 20s
map-ready then select beast
prompt Fight then option Fight
scene Battle within 60s
)";

class HuntBattle : public testing::Test {
protected:
    void SetUp() override {
        Engine::AssetDatabase::SetContentRoot(DM_CONTENT_DIR);
        Engine::Application::persistentDataPath(folder.root() + "/data");
        ASSERT_TRUE(Runner::MissingGameScenes().empty());
        Engine::PlayerLoop::BeginPlay(Runner::BootSceneName);
        if (!Engine::Mouse::current()) Engine::InputTestHarness::AddDevice<Engine::Mouse>();
        if (!Engine::Keyboard::current()) Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
        Engine::Random::InitState(0);
    }
    void TearDown() override {
        Engine::PlayerLoop::StopPlay();
    }

    Testing::TempFolder folder{"hunt-battle"};
    Testing::LogCapture log;
};

TEST_F(HuntBattle, ThePointerAimsThroughTheBattlesCameraWhereverItLooks) {
    std::ostringstream out;
    Runner::ScriptPlayer road(Runner::ParseScript(RoadToTheFight, "road", Runner::ScriptRegistry::Standard()), out);
    road.Advance();
    for (int32_t frame = 0; frame < 20000 && !road.finished() && log.ErrorCount() == 0; ++frame) {
        Engine::PlayerLoop::RunFrame();
        road.Advance();
    }
    ASSERT_TRUE(road.finished()) << out.str();
    ASSERT_EQ(Runner::Hunt::ActiveScene(), DM::SceneID::Battle);

    // The battle's own camera is the one there is, not one left from the map.
    Engine::Ref<DM::WorldCamera> camera = DM::WorldCamera::I();
    ASSERT_TRUE(camera && camera->camera);
    EXPECT_EQ(camera->gameObject()->scene().name(), Engine::SceneManager::GetActiveScene().name());
    EXPECT_EQ(Engine::Object::FindObjectsOfType<DM::WorldCamera>().size(), 1u);
    // The beast's heart sits where the camera centres, so the camera is
    // moved off it: an aim at the middle of the screen would then miss.
    camera->position(camera->position() + Engine::Vector2(140.0f, -90.0f));

    Engine::Ref<DM::FightManager> fight = DM::FightManager::I();
    ASSERT_TRUE(fight);
    Runner::ScriptContext& context = road.context();
    Runner::FightPlayer& player = context.State<Runner::FightPlayer>();
    // The automatic player steps until it has chosen an aimed shot and fires it.
    auto firing = [&] { return out.str().find("autoplay: fire ") != std::string::npos; };
    for (int32_t frame = 0; frame < 3000 && !firing() && log.ErrorCount() == 0; ++frame) {
        Engine::PlayerLoop::RunFrame();
        player.Step(context);
    }
    ASSERT_TRUE(firing()) << out.str();
    ASSERT_EQ(log.ErrorCount(), 0);
    ASSERT_TRUE(player.lastChoice() && player.lastChoice()->aimed) << out.str();

    // The pointer it moved reads back, through the battle's camera, along the
    // chosen aim from the avatar, and the controller took that very aim.
    Engine::Ref<DM::Avatar> avatar = fight->avatar();
    ASSERT_TRUE(avatar && avatar->weapon());
    const Engine::Vector3 from = avatar->transform()->position();
    const Engine::Vector2 pointer = Engine::Mouse::current()->position().ReadValue();
    EXPECT_NEAR(pointer.x, player.lastChoice()->pointer.x, 0.01f);
    EXPECT_NEAR(pointer.y, player.lastChoice()->pointer.y, 0.01f);
    const Engine::Vector3 under = camera->GetWorldPos(pointer);
    const float along = Kelmo::ZeRere2D::GetAngle(Engine::Vector2(under.x - from.x, under.y - from.y));
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(along, player.lastChoice()->angle), 0.0f, 0.001f);
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(avatar->weapon()->aimAngle, player.lastChoice()->angle), 0.0f, 0.001f)
        << out.str();

    // The script's point `core` (move core) stands on the nearest living
    // vital core as this camera shows it.
    Engine::Ref<DM::Entity> core = Runner::NearestLivingVitalCore(*fight);
    ASSERT_TRUE(core);
    const Engine::Vector3 corePosition = core->transform()->position();
    const Engine::Vector2 point = Runner::AimPoint(*fight, *core);
    const Engine::Vector2 shown = camera->GetScreenPos(corePosition);
    const Engine::Vector2 middle(static_cast<float>(Engine::Screen::width()) / 2,
                                 static_cast<float>(Engine::Screen::height()) / 2);
    EXPECT_NEAR(point.x, shown.x, 0.5f);
    EXPECT_NEAR(point.y, shown.y, 0.5f);
    EXPECT_GT(std::hypot(point.x - middle.x, point.y - middle.y), 50.0f) << "the core is off the middle now";
    const Engine::Vector3 onCore = camera->GetWorldPos(point);
    EXPECT_NEAR(onCore.x, corePosition.x, 1.0f);
    EXPECT_NEAR(onCore.y, corePosition.y, 1.0f);
}

} // namespace
