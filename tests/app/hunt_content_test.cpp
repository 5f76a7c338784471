// The scene content a person's hunt needs, read from the shipped documents:
// the region map's camera shows every cell of the map on the screen at its
// own point, the map's cell select is an action of the input service the
// region brings, and the results screen keeps that service with its actions
// (its skip reads them) after the scenes before it are gone; the home base's
// push buttons spring back in their groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

#include "app/GameScenes.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Object.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/render/Camera.h"
#include "game/core/SceneTransitioner.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/RegionViewController.h"
#include "kelmo/input/KelmoInput.h"
#include "engine/ui/ToggleGroup.h"
#include "kelmo/ui/ToggleButton.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/ContentDir.h"

namespace {

using Engine::Ref;

class HuntContent : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::SetContentRoot(DM_CONTENT_DIR);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Engine::AssetDatabase::Clear();
    }
    void Open(DM::SceneID scene) {
        Engine::SceneManager::LoadScene(DM::SceneTransitioner::GetActiveSceneName(scene));
        StepUntil([scene] { return DM::SceneTransitioner::GetCurrentSceneID() == scene; }, 600);
        ASSERT_EQ(DM::SceneTransitioner::GetCurrentSceneID(), scene);
        Step();
    }
    Testing::LogCapture log;
};

TEST_F(HuntContent, TheRegionCameraShowsEveryCellAtItsOwnPointAndTheSelectIsAnInputAction) {
    Open(DM::SceneID::RegionMap);
    Ref<DM::RegionViewController> map = Engine::Object::FindObjectOfType<DM::RegionViewController>();
    ASSERT_TRUE(map && map->regionCamera && map->view && map->regionGenerator);
    const int32_t size = map->regionGenerator->size;
    ASSERT_GT(size, 0);
    std::set<std::pair<int32_t, int32_t>> points;
    int32_t cells = 0;
    for (int32_t x = -size; x <= size; ++x) {
        for (int32_t y = -size; y <= size; ++y) {
            if (std::abs(x + y) > size) continue;
            ++cells;
            const Engine::Vector3 world = map->view->transform()->TransformPoint(map->view->CoordsToWorld({x, y, -x - y}));
            const Engine::Vector3 screen = map->regionCamera->WorldToScreenPoint(world);
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y << " at " << screen.x << ", " << screen.y);
            EXPECT_GT(screen.x, 0.0f);
            EXPECT_LT(screen.x, static_cast<float>(Engine::Screen::width()));
            EXPECT_GT(screen.y, 0.0f);
            EXPECT_LT(screen.y, static_cast<float>(Engine::Screen::height()));
            points.insert({static_cast<int32_t>(screen.x), static_cast<int32_t>(screen.y)});
        }
    }
    EXPECT_EQ(static_cast<int32_t>(points.size()), cells) << "each cell at its own point";

    ASSERT_TRUE(Kelmo::KelmoInput::I) << "the region brings the input service";
    EXPECT_NO_THROW(Kelmo::KelmoInput::I->GetAction(map->selectAction)) << map->selectAction.str();
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(HuntContent, TheResultsKeepTheInputServiceAndItsActionsAfterTheRegionIsGone) {
    Open(DM::SceneID::RegionMap);
    Ref<Kelmo::KelmoInput> service = Kelmo::KelmoInput::I;
    ASSERT_TRUE(service);
    Open(DM::SceneID::Scoring);
    ASSERT_TRUE(Kelmo::KelmoInput::I);
    EXPECT_EQ(Kelmo::KelmoInput::I, service) << "the first service lives on; the results' copy stands down";
    // The skip reads the confirm and cancel actions through the live actions asset.
    EXPECT_NO_THROW(Kelmo::KelmoInput::I->GetAction("Confirm"));
    EXPECT_NO_THROW(Kelmo::KelmoInput::I->GetAction("Cancel"));
    Step(3);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(HuntContent, EveryPushButtonOfTheHomeBaseSpringsBackInItsGroup) {
    Open(DM::SceneID::HomeBase);
    int32_t pushButtons = 0;
    for (const Ref<Kelmo::ToggleButton>& button : Engine::Object::FindObjectsOfType<Kelmo::ToggleButton>(true)) {
        if (button->behavior != Kelmo::ToggleButton::Behavior::Button || !button->group()) continue;
        ++pushButtons;
        EXPECT_TRUE(button->group()->allowSwitchOff())
            << button->transform()->parent()->name().str() << "/" << button->name().str()
            << ": a press would leave it on and log an error";
    }
    EXPECT_GT(pushButtons, 0);
}

} // namespace
