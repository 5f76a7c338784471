#pragma once
// The fight around a beast that plays turns: a fight manager with its battle
// effects (regrowth sounds), the fight view whose beast panel pops, the
// settings assets, and optionally the fight's avatar. The beast comes from
// Testing::BeastTurnsBuilder.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/ui/Canvas.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/BattleEffects.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/GameSettings.h"
#include "game/core/SoundController.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/CanvasPopper.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/battle/BeastTurnsBuilder.h"
#include "support/battle/SettingsManagerAssets.h"
#include "support/battle/WorldReset.h"

namespace BeastTurnTests {

using Engine::GameObject;
using Engine::Ref;

class BeastTurnsTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        Testing::ResetWorldClock();
        Testing::AddAllSettingsAssets();
        soundsBefore = AllSounds().size();

        Ref<GameObject> fight = GameObject::New("Fight");
        effects = fight->AddComponent<DM::BattleEffects>();
        effects->scaleRegrowSound = "event:/beast/regrow";
        effects->scaleRegrowFailSound = "event:/beast/regrow-fail";
        manager = fight->AddComponent<DM::FightManager>();
        manager->battleEffects = effects;

        Ref<GameObject> hud = GameObject::New("FightView");
        Ref<GameObject> panel = GameObject::New("BeastPanel");
        panel->transform()->SetParent(hud->transform(), false);
        canvas = panel->AddComponent<Engine::Canvas>();
        popper = panel->AddComponent<DM::CanvasPopper>();
        popper->canvas = canvas;
        Ref<DM::BeastStatsView> stats = panel->AddComponent<DM::BeastStatsView>();
        view = hud->AddComponent<DM::FightViewController>();
        view->beastView = stats;
    }

    void TearDown() override {
        beasts.clear();
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }

    // A beast in the scene whose brain plans the builder's plan.
    Testing::BeastTurnsBuilder& NewBeast(bool speedParameter = false) {
        beasts.push_back(std::make_unique<Testing::BeastTurnsBuilder>(Testing::BeastTurnsBuilder::InScene,
                                                                      speedParameter));
        Testing::BeastTurnsBuilder& b = *beasts.back();
        manager->beast(b.beast);
        return b;
    }

    // The fight's avatar, standing at (x, y), joined to the fight.
    Ref<DM::Avatar> NewAvatar(float x = 0.0f, float y = 0.0f) {
        Ref<GameObject> go = GameObject::New("Avatar");
        go->transform()->position(Engine::Vector3(x, y, 0.0f));
        Ref<DM::Avatar> avatar = go->AddComponent<DM::Avatar>();
        manager->avatar(avatar);
        return avatar;
    }

    // Runs frames until the task ends; the number of frames it took.
    template <class T>
    int Finish(const Engine::Task<T>& task, int limit = 2000) {
        return StepUntil([&] { return task.IsCompleted(); }, limit);
    }

    // The one-shots played since the test began, oldest first.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> played = AllSounds();
        played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(soundsBefore));
        return played;
    }
    static std::vector<std::string> AllSounds() {
        std::vector<std::string> played;
        for (const auto& entry : DM::SoundController::I().ReadLog()) played.insert(played.begin(), entry.text.str());
        return played;
    }

    Ref<DM::FightManager> manager;
    Ref<DM::BattleEffects> effects;
    Ref<DM::FightViewController> view;
    Ref<Engine::Canvas> canvas;
    Ref<DM::CanvasPopper> popper;
    std::vector<std::unique_ptr<Testing::BeastTurnsBuilder>> beasts;
    size_t soundsBefore = 0;
};

} // namespace BeastTurnTests
