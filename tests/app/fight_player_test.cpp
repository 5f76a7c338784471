// The automatic player on fixed boards of the shipped test beast: it takes the
// shot that breaks the vital core when a line to it is open, ends the turn when
// nothing is worth firing, leaves the aim preview as it found it; the preview
// it pictures is the game's own, and its forecast of a shot is the flight the
// game then flies. The fight's account
// tells each shot, the beast's strike and the end; a quiet run prints only its
// summary; a fight plays the same for a seed.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FightPlayer.h"
#include "app/FightReport.h"
#include "app/GameScenes.h"
#include "app/Runner.h"
#include "app/Script.h"
#include "app/ShotForecast.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/IntroMode.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/TestSetup.h"
#include "game/core/Resource.h"
#include "game/core/SceneTransitioner.h"
#include "game/state/BattleConfig.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "support/ContentDir.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Engine::Ref;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Lines of the transcript holding `part`.
std::vector<std::string> Lines(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (Has(line, part)) found.push_back(line);
    return found;
}

// A battle test's fight played by the automatic player in the test's own
// loop, so a test can set the board when the first choice comes.
class PlayerFight : public testing::Test {
protected:
    void SetUp() override {
        Engine::AssetDatabase::SetContentRoot(DM_CONTENT_DIR);
        Engine::Application::persistentDataPath(folder.root() + "/data");
        ASSERT_TRUE(Runner::MissingGameScenes().empty());
        Engine::PlayerLoop::BeginPlay(DM::SceneTransitioner::GetActiveSceneName(DM::SceneID::Battle));
        Engine::Random::InitState(1);
        Runner::AddSceneTransitioner();
        if (!Engine::Keyboard::current()) Engine::InputTestHarness::AddDevice<Engine::Keyboard>();
        if (!Engine::Mouse::current()) Engine::InputTestHarness::AddDevice<Engine::Mouse>();
        Engine::InputTestHarness::Move(*Engine::Mouse::current(),
                                       Engine::Vector2(static_cast<float>(Engine::Screen::width()) / 2,
                                                       static_cast<float>(Engine::Screen::height()) / 2));
    }
    void TearDown() override {
        Engine::PlayerLoop::StopPlay();
    }

    // Starts the test configuration of that name with the standard opening.
    void Start(const char* config) {
        Engine::PlayerLoop::RunFrame();
        Ref<DM::Battle::TestSetup> panel = Engine::Object::FindObjectOfType<DM::Battle::TestSetup>();
        fight = DM::FightManager::I();
        ASSERT_TRUE(panel && fight);
        std::vector<Ref<DM::BattleConfig>> configs = panel->SortedConfigs();
        int32_t index = -1;
        for (size_t i = 0; i < configs.size(); ++i)
            if (configs[i]->name() == Engine::String(config)) index = static_cast<int32_t>(i);
        ASSERT_GE(index, 0) << config;
        panel->selectedIndex = index;
        panel->isShowing = false;
        panel->Execute(DM::IntroMode::Standard);
    }

    // Plays frames (the report watching, the player stepping) until `done`;
    // `atFirstChoice` sets the board before the player first looks at it.
    bool Play(const std::function<bool()>& done, int32_t frames, const std::function<void()>& atFirstChoice = {}) {
        for (int32_t frame = 0; frame < frames && log.ErrorCount() == 0; ++frame) {
            Engine::PlayerLoop::RunFrame();
            Runner::WatchFight(context);
            if (atFirstChoice && !boardSet && context.State<Runner::FightWatch>().TakeChoice()) {
                atFirstChoice();
                boardSet = true;
            }
            if (done()) return true;
            player().Step(context);
        }
        return false;
    }

    Runner::FightPlayer& player() { return context.State<Runner::FightPlayer>(); }
    Ref<DM::Avatar> avatar() const { return fight->avatar(); }
    std::vector<Ref<DM::Entity>> Tiles(bool (DM::Entity::*kind)() const) const {
        std::vector<Ref<DM::Entity>> found;
        for (const Ref<DM::TileData>& data : fight->beast()->GetComponentsInChildren<DM::TileData>(true))
            if (data->entity() && ((*data->entity()).*kind)()) found.push_back(data->entity());
        return found;
    }
    Ref<DM::Entity> VitalCore() const { return fight->beast()->vitalEntities()[0]; }

    Testing::TempFolder folder{"fight-player"};
    Testing::LogCapture log;
    std::ostringstream out;
    Runner::ScriptContext context{out};
    Ref<DM::FightManager> fight;
    bool boardSet = false;
};

TEST_F(PlayerFight, TakesTheShotThatBreaksTheVitalCoreWhenALineToItIsOpen) {
    Start("HexbackBow");
    // Every scale broken and the vital core down to its last point: the tail
    // core still stands beside it as the other thing worth a shot.
    auto openTheCore = [&] {
        for (const Ref<DM::Entity>& scale : Tiles(&DM::Entity::isBeastScale))
            Engine::Discard(scale->Die({}, false, true, true, nullptr));
        Engine::Discard(VitalCore()->health()->SetAmount(1));
        Engine::Physics2D::SyncTransforms();
    };
    ASSERT_TRUE(Play([&] { return context.State<Runner::FightWatch>().ended(); }, 6000, openTheCore)) << out.str();
    const std::string transcript = out.str();
    EXPECT_EQ(fight->endCondition(), DM::EndCondition::BeastDefeated) << transcript;
    EXPECT_EQ(fight->fullTurnCount(), 0) << "won in the first round";
    // One decision, the winning shot, told as it was expected and as it flew.
    EXPECT_EQ(player().decisions(), 1) << transcript;
    ASSERT_TRUE(player().lastChoice()) << transcript;
    EXPECT_TRUE(player().lastChoice()->shot.win);
    const std::vector<std::string> shots = Lines(transcript, "] shot: ");
    ASSERT_EQ(shots.size(), 1u) << transcript;
    EXPECT_TRUE(Has(shots[0], "off VitalCore")) << shots[0];
    EXPECT_TRUE(Has(shots[0], "broke VitalCore")) << shots[0];
    EXPECT_TRUE(Has(transcript, "] beast: VitalCore breaks")) << transcript;
    EXPECT_EQ(Lines(transcript, "] outcome: beast defeated after 0 rounds: the last vital core broke to ").size(), 1u)
        << transcript;
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerFight, EndsTheTurnWhenNothingIsWorthFiring) {
    Start("HexbackSpellbook");
    // Nothing of the beast can be hurt, the charge left pays only for the
    // short step (Blink) and the page turn, and the avatar stands against the
    // beast right under the vital core: no shot brings it closer, none breaks
    // anything, and a new page promises nothing the player can weigh.
    auto sealTheBeast = [&] {
        Engine::Discard(avatar()->charge()->SetAmount(5));
        for (const Ref<DM::TileData>& data : fight->beast()->GetComponentsInChildren<DM::TileData>(true))
            if (data->entity()) data->entity()->isInvulnerable = true;
        const Engine::Vector3 core = VitalCore()->transform()->position();
        const float radius = static_cast<float>(avatar()->projectile()->radius->amount());
        Engine::RaycastHit2D contact = Engine::Physics2D::CircleCast(
            Engine::Vector2(core.x, core.y - 600.0f), radius, Engine::Vector2(0.0f, 1.0f), 600.0f,
            avatar()->projectile()->collision->layerMask());
        ASSERT_TRUE(contact);
        const Engine::Vector2 at = contact.centroid + contact.normal * 1.0f;
        avatar()->transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
        Engine::Physics2D::SyncTransforms();
    };
    Ref<DM::WeaponViewController> controller;
    ASSERT_TRUE(Play(
        [&] {
            controller = avatar() ? avatar()->weapon() : Ref<DM::WeaponViewController>();
            return boardSet && controller && !controller->isInTurn;
        },
        6000, sealTheBeast))
        << out.str();
    std::string transcript = out.str();
    EXPECT_EQ(player().decisions(), 1) << transcript;
    EXPECT_EQ(player().turnsEnded(), 1) << transcript;
    EXPECT_FALSE(player().lastChoice());
    EXPECT_GT(player().surveys(), 0) << "it looked before it ended the turn";
    EXPECT_TRUE(Has(transcript, "autoplay: end turn (nothing is worth firing)")) << transcript;
    EXPECT_FALSE(Has(transcript, "autoplay: fire ")) << transcript;
    EXPECT_FALSE(Has(transcript, "] shot: ")) << transcript;

    // The beast's turn: its bite is shown where the avatar does not stand.
    ASSERT_TRUE(Play([&] { return fight->fullTurnCount() >= 1; }, 3000)) << out.str();
    transcript = out.str();
    EXPECT_TRUE(Has(transcript, "] beast: Bite misses the avatar")) << transcript;
    EXPECT_TRUE(Has(transcript,
                    "] state: round 1 ends: avatar health 3/3 block 0; beast VitalCore 3/3, TailCore 2/2; 18/18 parts "
                    "standing; rampage in "))
        << transcript;
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerFight, TheForecastIsTheFlightAndThePreviewIsLeftAsFound) {
    Start("HexbackBow");
    // A beast nothing can hurt: the shots bounce off it and the walls, and the
    // board the player reads stays the board they fly over.
    auto sealTheBeast = [&] {
        for (const Ref<DM::TileData>& data : fight->beast()->GetComponentsInChildren<DM::TileData>(true))
            if (data->entity()) data->entity()->isInvulnerable = true;
    };
    int32_t shotsCompared = 0;
    int32_t surveysChecked = 0;
    std::optional<Runner::ShotChoice> planned;
    std::shared_ptr<DM::MovePath> pathBefore;
    std::shared_ptr<DM::MovePath> flown;
    for (int32_t frame = 0; frame < 6000 && fight->fullTurnCount() < 1 && log.ErrorCount() == 0; ++frame) {
        Engine::PlayerLoop::RunFrame();
        Runner::WatchFight(context);
        if (!boardSet && context.State<Runner::FightWatch>().TakeChoice()) {
            sealTheBeast();
            boardSet = true;
        }
        Ref<DM::Avatar> a = avatar();
        Ref<DM::WeaponViewController> controller = a ? a->weapon() : Ref<DM::WeaponViewController>();
        // A chosen shot that has flown: its path is the one the player pictured.
        if (planned && a && a->currentAbility == planned->ability && a->aimedProjectiles.Count() > 0 &&
            a->aimedProjectiles[0]->movePath && a->aimedProjectiles[0]->movePath != pathBefore)
            flown = a->aimedProjectiles[0]->movePath;
        if (planned && flown && flown->isCompleted() && controller && !controller->selectedAbility) {
            const Runner::ShotPath& pictured = planned->shot.path;
            ASSERT_EQ(static_cast<int32_t>(pictured.impacts.size()), flown->impacts().Count()) << out.str();
            for (int32_t k = 0; k < flown->impacts().Count(); ++k) {
                EXPECT_NEAR(pictured.impacts[static_cast<size_t>(k)].pos.x, flown->impacts()[k]->pos.x, 0.05f);
                EXPECT_NEAR(pictured.impacts[static_cast<size_t>(k)].pos.y, flown->impacts()[k]->pos.y, 0.05f);
                EXPECT_EQ(pictured.impacts[static_cast<size_t>(k)].isBounce, flown->impacts()[k]->isBounce);
            }
            EXPECT_NEAR(pictured.end.x, flown->end().x, 0.05f);
            EXPECT_NEAR(pictured.end.y, flown->end().y, 0.05f);
            ++shotsCompared;
            planned.reset();
            flown.reset();
        }
        // The preview the player reads is put back as the controller left it.
        std::optional<DM::AimData> before;
        if (a && a->aimedProjectiles.Count() > 0 && a->aimedProjectiles[0]->aimData)
            before = *a->aimedProjectiles[0]->aimData;
        const int32_t surveys = player().surveys();
        const int32_t decisions = player().decisions();
        player().Step(context);
        if (player().surveys() > surveys && before) {
            ASSERT_TRUE(a->aimedProjectiles[0]->aimData);
            const DM::AimData& after = *a->aimedProjectiles[0]->aimData;
            EXPECT_EQ(after.direction, before->direction);
            EXPECT_EQ(after.endPos, before->endPos);
            EXPECT_EQ(after.postDir, before->postDir);
            EXPECT_EQ(after.showBounce, before->showBounce);
            ++surveysChecked;
        }
        if (player().decisions() > decisions && player().lastChoice()) {
            planned = player().lastChoice();
            pathBefore = a && a->aimedProjectiles.Count() > 0 ? a->aimedProjectiles[0]->movePath : nullptr;
        }
    }
    const std::string transcript = out.str();
    EXPECT_GE(fight->fullTurnCount(), 1) << transcript;
    EXPECT_GT(shotsCompared, 1) << transcript;
    EXPECT_GT(surveysChecked, 1) << transcript;
    // Each shot told: its aim, what it bounced off, no damage on the sealed beast.
    const std::vector<std::string> shots = Lines(transcript, "] shot: ");
    EXPECT_EQ(static_cast<int32_t>(shots.size()), shotsCompared) << transcript;
    for (const std::string& shot : shots) {
        EXPECT_TRUE(Has(shot, " deg: ")) << shot;
        EXPECT_TRUE(Has(shot, "; dealt 0; broke nothing")) << shot;
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerFight, ThePicturedPreviewIsTheGamesOwn) {
    Start("HexbackSpellbook");
    ASSERT_TRUE(Play([&] { return context.State<Runner::FightWatch>().TakeChoice(); }, 3000)) << out.str();
    Ref<DM::WeaponViewController> controller = avatar()->weapon();
    int32_t compared = 0;
    for (int32_t key = 1; key <= 4; ++key) {
        Ref<DM::PlayerAbility> ability = controller->abilityViews[static_cast<size_t>(key - 1)]->ability();
        if (!ability || ability->movementType == DM::AbilityMovementType::None || !controller->CanAffordAbility(ability))
            continue;
        // Picked by its key; the controller aims it the next frame.
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + std::to_string(key));
        Engine::PlayerLoop::RunFrame();
        Engine::PlayerLoop::RunFrame();
        ASSERT_EQ(controller->selectedAbility, ability);
        const int32_t steps = ability->steps().value;
        for (int32_t k = 0; k < 72; ++k) {
            const Engine::Vector2 direction = Kelmo::ZeRere2D::GetVector(5.0f * static_cast<float>(k) + 0.3f, 1.0f);
            for (const Ref<DM::Projectile>& p : avatar()->aimedProjectiles) {
                const DM::AimData pictured = Runner::PreviewAim(*p, direction, *ability, steps);
                p->stepsRemaining = steps;
                Engine::Task<> aiming = p->Aim(direction, ability);
                ASSERT_TRUE(aiming.IsCompleted());
                const DM::AimData& shown = *p->aimData;
                EXPECT_EQ(pictured.startPos, shown.startPos);
                EXPECT_EQ(pictured.endPos, shown.endPos) << ability->name() << " at " << 5 * k;
                EXPECT_EQ(pictured.direction, shown.direction);
                EXPECT_EQ(pictured.postDir, shown.postDir);
                EXPECT_EQ(pictured.showBounce, shown.showBounce);
                EXPECT_EQ(pictured.isGrind, shown.isGrind);
                EXPECT_FLOAT_EQ(pictured.remainingDistance, shown.remainingDistance);
                EXPECT_FLOAT_EQ(pictured.radius, shown.radius);
                ++compared;
            }
        }
        Engine::InputTestHarness::PressAndRelease("<Keyboard>/" + std::to_string(key));
        for (int32_t frame = 0; frame < 10 && (controller->selectedAbility || controller->aimCancellation); ++frame)
            Engine::PlayerLoop::RunFrame();
    }
    EXPECT_GE(compared, 72 * 2) << "at least two aimed abilities were compared";
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PlayerFight, TheAccountOfAFightLostToTheBeastsStrike) {
    Start("HexbackSword");
    // No action left at the first choice: the avatar stays in the bite it starts in.
    auto spendTheActions = [&] { Engine::Discard(avatar()->actions()->SetAmount(0)); };
    ASSERT_TRUE(Play([&] { return context.State<Runner::FightWatch>().ended(); }, 6000, spendTheActions)) << out.str();
    const std::string transcript = out.str();
    EXPECT_EQ(fight->endCondition(), DM::EndCondition::PlayerDied) << transcript;
    EXPECT_TRUE(Has(transcript, "autoplay: end turn (nothing is affordable)")) << transcript;
    EXPECT_EQ(Lines(transcript, "] beast: Bite strikes the avatar for 4 (blocked 0), health 0/3").size(), 1u) << transcript;
    EXPECT_EQ(Lines(transcript, "] state: the fight ends: avatar health 0/3 block 0; beast VitalCore 3/3, TailCore 2/2; "
                                "18/18 parts standing; rampage in ")
                  .size(),
              1u)
        << transcript;
    EXPECT_EQ(Lines(transcript, "] outcome: player died after 0 rounds: the avatar fell to Bite (3 damage); motes "
                                "collected: none")
                  .size(),
              1u)
        << transcript;
    // The account's order: the strike, then the state at the end, then the outcome.
    EXPECT_LT(transcript.find("] beast: Bite strikes"), transcript.find("] state: the fight ends"));
    EXPECT_LT(transcript.find("] state: the fight ends"), transcript.find("] outcome: "));
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Whole runs through the runner.
class PlayerRuns : public testing::Test {
protected:
    std::string Run(const char* config, int32_t seed, bool quiet, int32_t frames = 20000, int* code = nullptr) {
        Runner::Options options;
        options.dataFolder = folder.root() + "/data" + std::to_string(runs++);
        options.battleTest = config;
        options.seed = seed;
        options.quiet = quiet;
        options.frames = frames;
        std::ostringstream out;
        const int exit = Runner::Run(options, out);
        if (code) *code = exit;
        return out.str();
    }
    Testing::TempFolder folder{"player-runs"};
    int32_t runs = 0;
};

TEST_F(PlayerRuns, AFightPlaysTheSameForASeed) {
    const std::string first = Run("HexbackSword", 7, false);
    const std::string second = Run("HexbackSword", 7, false);
    ASSERT_TRUE(Has(first, "] fight end: ")) << first;
    EXPECT_TRUE(Has(first, "autoplay: choose ")) << first;
    EXPECT_EQ(first, second);
}

TEST_F(PlayerRuns, AQuietRunPrintsOnlyItsSummary) {
    int code = -1;
    const std::string won = Run("HexbackDagger", 1, true, 20000, &code);
    EXPECT_EQ(code, 0) << won;
    EXPECT_EQ(won.rfind("summary: HexbackDagger: Hexback level 5 against the dagger: beast defeated after ", 0), 0u) << won;
    EXPECT_TRUE(Has(won, "; renown: none (a test fight carries no expedition); motes: ")) << won;
    EXPECT_EQ(std::count(won.begin(), won.end(), '\n'), 1) << won;

    // Stopped early: the summary says so and the lines that tell why follow.
    const std::string stopped = Run("HexbackDagger", 1, true, 100, &code);
    EXPECT_EQ(code, 1) << stopped;
    EXPECT_EQ(stopped.rfind("summary: HexbackDagger: Hexback level 5 against the dagger: no fight was played to its "
                            "end\nsummary: the run failed (exit 1):\n",
                            0),
              0u)
        << stopped;
    EXPECT_TRUE(Has(stopped, "the battle test stopped before the fight ended")) << stopped;
}

} // namespace
