#pragma once
// The battle scene as the game ships it, for tests that play a fight in it:
// the fight-flow fixture with the game's content, the shipped settings on
// request, the scene's test panel, set-up, fight manager and sword
// controller, a configuration chosen by name and started from the panel,
// and turns ended until the fight is over. Also the content loader and the
// fixture of tests that only look at shipped assets.
#include <cstdint>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/String.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/FightFlowFixture.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "game/state/BattleConfig.h"
#include "support/EngineTest.h"
#include "support/ContentDir.h"

namespace Testing {

// The asset at `address`, loaded through the catalogue as the game loads it
// (held until play stops); null, with a failure, when it does not load.
template <class T>
Engine::Ref<T> LoadShipped(const Engine::String& address, int frames = 10) {
    auto handle = Engine::Addressables::LoadAssetAsync<T>(address);
    for (int frame = 0; frame < frames && !handle.IsDone(); ++frame) Engine::PlayerLoop::RunFrame();
    EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded) << address.str();
    return handle.Status() == Engine::AsyncOperationStatus::Succeeded ? handle.Result() : Engine::Ref<T>();
}

// A test of shipped assets on their own: the catalogue is the game's content
// folder's, read afresh for each test.
class ShippedContentTest : public EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Engine::AssetDatabase::SetContentRoot(Engine::String(DM_CONTENT_DIR));
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    template <class T>
    static Engine::Ref<T> Load(const Engine::String& address) {
        return LoadShipped<T>(address);
    }
};

} // namespace Testing

namespace FightFlowTests {

class ShippedBattleScene : public FightFlowTest {
protected:
    ShippedBattleScene() { useContent = true; }

    // Drops the fixture's own settings so the shipped ones load (the
    // visuals too when asked): their collision layers are what shots use.
    void UseShippedSettings(bool visuals = false) {
        DM::SettingsManager::I()->game = nullptr;
        if (visuals) DM::SettingsManager::I()->visuals = nullptr;
        ASSERT_TRUE(DM::SettingsManager::I()->Game());
    }

    // Opens the battle scene as authored and finds its test panel, set-up,
    // fight manager and sword controller.
    void OpenBattle() {
        Engine::SceneManager::LoadScene("Battle");
        StepUntil([] { return static_cast<bool>(Engine::Object::FindObjectOfType<DM::Battle::TestSetup>()); }, 10);
        panel = Engine::Object::FindObjectOfType<DM::Battle::TestSetup>();
        setup = Engine::Object::FindObjectOfType<DM::BattleSetup>();
        fight = FightManager::I();
        ASSERT_TRUE(panel && setup && fight);
        sword = setup->swordViewController;
        ASSERT_TRUE(sword);
    }

    // Selects the panel's configuration of that name; null when it is not listed.
    Ref<DM::BattleConfig> Select(const char* config) {
        Ref<DM::BattleConfig> chosen;
        std::vector<Ref<DM::BattleConfig>> sorted = panel->SortedConfigs();
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (sorted[i]->name() != Engine::String(config)) continue;
            panel->selectedIndex = static_cast<int32_t>(i);
            chosen = sorted[i];
        }
        return chosen;
    }

    // Starts the selected configuration as its opening's button does; how
    // the fight ends is kept in `final`.
    void Begin(DM::IntroMode opening = DM::IntroMode::Standard) {
        fight->onFightEnd->Add(DM::AsyncCallback<EndCondition>::SyncHandler::Bind(&final, [this](EndCondition c) {
            final.end = c;
            final.fullTurns = fight->fullTurnCount();
        }));
        panel->isShowing = false;
        panel->Execute(opening);
    }

    // Selects and starts; returns the configuration (null when not listed).
    Ref<DM::BattleConfig> Press(const char* config, DM::IntroMode opening = DM::IntroMode::Standard) {
        Ref<DM::BattleConfig> chosen = Select(config);
        Begin(opening);
        return chosen;
    }

    template <class T>
    static Ref<T> Load(const Engine::String& address) {
        return Testing::LoadShipped<T>(address);
    }

    // Runs frames until the controller's turn has begun; returns the frames run.
    static int WaitForTurn(const Ref<DM::WeaponViewController>& controller, int limit = 3000) {
        return StepUntil([&controller] { return controller->isInTurn; }, limit);
    }

    // Ends each of the controller's turns as it comes until `done` holds;
    // returns the frames run.
    template <class Done>
    static int EndTurnsUntil(const Ref<DM::WeaponViewController>& controller, Done done, int limit) {
        return StepUntil(
            [&controller, &done] {
                if (controller && controller->isInTurn) controller->OnClickEndTurn();
                return done();
            },
            limit);
    }

    // Ends each turn until the results scene has the fight's data.
    static int EndTurnsUntilResults(const Ref<DM::WeaponViewController>& controller, int limit = 40000) {
        return EndTurnsUntil(controller, [] { return static_cast<bool>(ResultsProbe::received()); }, limit);
    }

    Ref<DM::Battle::TestSetup> panel;
    Ref<DM::BattleSetup> setup;
    Ref<DM::WeaponViewController> sword;
};

} // namespace FightFlowTests
