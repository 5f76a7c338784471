// The world camera singleton and the safe-area panels.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SafeAreaHelper.h"
#include "game/core/UIImageAlphaTestThreshold.h"
#include "game/core/WorldCamera.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using DM::SafeAreaHelper;
using DM::WorldCamera;

// The screen and the platform flag are global state, so the teardown puts them back after the
// engine has shut down the test's objects. Otherwise one test's resolution or mobile setting would
// carry over into the next.
class CameraTest : public Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Screen::Reset();
        Application::isMobilePlatform(false);
    }
};

TEST_F(CameraTest, TheWorldCameraMovesInXYAndMeasuresItsDistance) {
    EXPECT_FALSE(WorldCamera::I());
    Ref<GameObject> go = GameObject::New<Camera>("World Camera");
    go->transform()->position({0, 0, -10});
    Ref<WorldCamera> wc = go->AddComponent<WorldCamera>();
    // The camera is assigned by hand, and the conversions between world, screen and viewport below
    // depend on it.
    wc->camera = go->GetComponent<Camera>();
    EXPECT_EQ(WorldCamera::I(), wc);
    wc->position(Vector2(3, 4));
    // Setting the position changes x and y and keeps z at -10, so the distance to the plane z = 0
    // stays 10.
    EXPECT_EQ(go->transform()->position(), Vector3(3, 4, -10));
    EXPECT_FLOAT_EQ(wc->cameraDist(), 10.0f);
    EXPECT_EQ(wc->position(), Vector2(3, 4));

    // A world point on z = 0 goes to the screen and back.
    Vector2 screen = wc->GetScreenPos({5, 6, 0});
    Vector3 back = wc->GetWorldPos(screen);
    EXPECT_NEAR(back.x, 5, 1e-3f);
    EXPECT_NEAR(back.y, 6, 1e-3f);
    EXPECT_NEAR(back.z, 0, 1e-3f);
    Vector2 centre = wc->GetViewportPos({3, 4, 0});
    // The camera stands over (3, 4), so that point must land in the middle of the viewport at
    // (0.5, 0.5).
    EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
}

// The first camera to wake keeps the singleton. The second is gone after one step, so its
// reference turns false while the first one stays valid.
TEST_F(CameraTest, ADuplicateWorldCameraRemovesItself) {
    Ref<WorldCamera> first = GameObject::New("A")->AddComponent<WorldCamera>();
    Ref<WorldCamera> second = GameObject::New("B")->AddComponent<WorldCamera>();
    Step();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(WorldCamera::I(), first);
}

class SafeAreaTest : public CameraTest {
protected:
    // Builds the object inactive so that the helper wakes up with its panel already assigned. The
    // panel starts stretched over its whole parent, with anchors from 0 to 1 and no extra size, so
    // a later change of its anchors comes from the helper.
    Ref<SafeAreaHelper> Helper(const char* name, bool withPanel) {
        Ref<GameObject> go = GameObject::New<RectTransform>(name);
        go->SetActive(false);
        Ref<SafeAreaHelper> helper = go->AddComponent<SafeAreaHelper>();
        if (withPanel) {
            Ref<GameObject> panel = GameObject::New<RectTransform>("Panel");
            panel->transform()->SetParent(go->transform(), false);
            helper->panel = panel->GetComponent<RectTransform>();
            helper->panel->anchorMin({0, 0});
            helper->panel->anchorMax({1, 1});
            helper->panel->sizeDelta({0, 0});
        }
        go->SetActive(true);
        return helper;
    }
};

// Anchors are fractions of the screen: the bottom is 34 / 2532 = 0.0134281 and the top is (34 +
// 2498) / 2532 = 1. The last safe area stores the size alone, not the offset.
TEST_F(SafeAreaTest, ThePanelTakesTheSafeAreaAsAnchors) {
    Screen::SetResolution(1170, 2532, true);
    Screen::SetSafeArea(Rect(0, 34, 1170, 2498));
    Ref<SafeAreaHelper> helper = Helper("Canvas", true);
    Step();  // Start applies
    EXPECT_NEAR(helper->panel->anchorMin().x, 0.0f, 1e-6f);
    EXPECT_NEAR(helper->panel->anchorMin().y, 0.0134281f, 1e-6f);
    EXPECT_NEAR(helper->panel->anchorMax().x, 1.0f, 1e-6f);
    EXPECT_NEAR(helper->panel->anchorMax().y, 1.0f, 1e-6f);
    EXPECT_EQ(SafeAreaHelper::instances.size(), 1u);
    EXPECT_EQ(SafeAreaHelper::lastSafeArea, Vector2(1170, 2498));
}

// One helper polls on behalf of all of them. The bare helper comes first, so the fitted panel can
// change only if the poll reaches every instance: 100 / 2000 gives 0.05 and 1900 / 2000 gives
// 0.95.
TEST_F(SafeAreaTest, OnMobileAChangedSafeAreaRefitsEveryPanelOnce) {
    Application::isMobilePlatform(true);
    Screen::SetResolution(1000, 2000, true);
    Screen::SetSafeArea(Rect(0, 0, 1000, 2000));
    Ref<SafeAreaHelper> bare = Helper("Bare", false);
    Ref<SafeAreaHelper> fitted = Helper("Fitted", true);
    Step();
    EXPECT_EQ(fitted->panel->anchorMin(), Vector2(0, 0));

    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    Step();  // the first helper (without a panel) polls for both
    EXPECT_NEAR(fitted->panel->anchorMin().y, 0.05f, 1e-6f);
    EXPECT_NEAR(fitted->panel->anchorMax().y, 0.95f, 1e-6f);

    // The same safe area again applies nothing.
    fitted->panel->anchorMin({0, 0});
    // The anchor was moved by hand just before, so it would jump back to 0.05 if the unchanged
    // area were applied again.
    SafeAreaHelper::SafeAreaChanged();
    EXPECT_EQ(fitted->panel->anchorMin(), Vector2(0, 0));

    // When the polling helper goes, the next one polls.
    Object::Destroy(Ref<Object>(bare->gameObject()));
    Step();
    EXPECT_EQ(SafeAreaHelper::instances.size(), 1u);
    Screen::SetSafeArea(Rect(0, 200, 1000, 1600));
    Step();
    // The remaining helper has taken over the polling: 200 / 2000 = 0.1.
    EXPECT_NEAR(fitted->panel->anchorMin().y, 0.1f, 1e-6f);
}

// Off mobile a new safe area does not move the panel after Start. A refit would have put the
// bottom anchor at 60 / 768, about 0.078, instead of 0.
TEST_F(SafeAreaTest, ElsewhereOnlyTheResolutionIsRecorded) {
    Screen::SetResolution(800, 600, false);
    Screen::SetSafeArea(Rect(0, 0, 800, 600));
    Ref<SafeAreaHelper> fitted = Helper("Fitted", true);
    Step();
    Screen::SetSafeArea(Rect(0, 60, 800, 540));
    Screen::SetResolution(1024, 768, false);
    Step();
    EXPECT_EQ(SafeAreaHelper::lastResolution, Vector2(1024, 768));
    EXPECT_EQ(fitted->panel->anchorMin(), Vector2(0, 0));  // the panel keeps its Start anchors
}

// With no panel to measure, the size comes from the canvas. Once a helper with a panel exists, the
// panel's size delta is returned as it is, even when negative, and the earlier helper without a
// panel does not get in the way.
TEST_F(SafeAreaTest, TheSafeAreaSizeFallsBackToTheCanvas) {
    Ref<SafeAreaHelper> bare = Helper("Bare", false);
    bare->canvasRect->sizeDelta({640, 480});
    EXPECT_EQ(SafeAreaHelper::GetSafeAreaSize(), SafeAreaHelper::GetCanvasSize());
    Ref<SafeAreaHelper> fitted = Helper("Fitted", true);
    fitted->panel->sizeDelta({-20, -40});
    EXPECT_EQ(SafeAreaHelper::GetSafeAreaSize(), Vector2(-20, -40));
}

TEST_F(CameraTest, TheAlphaThresholdReachesTheImage) {
    Ref<GameObject> go = GameObject::New<RectTransform>("Button");
    go->SetActive(false);
    Ref<Image> image = go->AddComponent<Image>();
    // The threshold is set while the object is inactive, because the component passes it to the
    // image when the object becomes active.
    go->AddComponent<DM::UIImageAlphaTestThreshold>()->threshold = 0.25f;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(image->alphaHitTestMinimumThreshold(), 0.25f);
}

} // namespace
