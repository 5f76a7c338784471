// The text alert: its task, its animation and a newer alert taking over.
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/fight/TextAlertView.h"
#include "support/EngineTest.h"

namespace ScreenTests {
namespace {

using Engine::GameObject;
using Engine::Ref;

// Each case drives one alert through ShowAlert and then steps frames by hand. The wait (6 frames)
// is shorter than the animation (30 frames), so the task's end and the hiding of the object can be
// told apart.
class AlertTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Ref<GameObject> go = GameObject::New<Engine::RectTransform, Engine::TextMeshProUGUI>("Alert");
        go->SetActive(false);
        alert = go->AddComponent<DM::TextAlertView>();
        alert->text = go->GetComponent<Engine::TextMeshProUGUI>();
        // With the base size of 200 that the cases expect, this curve takes the font from 200 to
        // 400, while alpha falls from 1 to 0. A size of exactly 400 therefore marks the last drawn
        // frame.
        alert->sizeCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 2.0f);
        alert->alphaCurve = Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        alert->awaitTime = 0.1f;  // 6 frames
        alert->animTime = 0.5f;   // 30 frames
    }
    bool Shown() const { return alert->gameObject()->activeSelf(); }

    Ref<DM::TextAlertView> alert;
};

TEST_F(AlertTest, TheTaskCompletesAfterTheWaitWhileTheAnimationRunsOn) {
    Engine::Task<> shown = alert->ShowAlert();
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(shown.IsCompleted());
    const float dt = Engine::Time::deltaTime();
    EXPECT_FLOAT_EQ(alert->text->fontSize(), 200.0f * (1.0f + dt / 0.5f)) << "the first frame is drawn at once";
    EXPECT_FLOAT_EQ(alert->text->color().a, 1.0f - dt / 0.5f);

    // ShowAlert draws frame 1 itself and these steps draw 6 more, so 7 of 30 are done. The
    // remaining 23 plus one step to hide give 24, and the bounds below allow one frame either way
    // for float rounding.
    EXPECT_EQ(StepUntil([&] { return shown.IsCompleted(); }), 6);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_TRUE(Shown()) << "the task does not wait for the animation";

    const int frames = StepUntil([&] { return !Shown(); });
    EXPECT_GE(frames, 23);
    EXPECT_LE(frames, 25);
    EXPECT_FLOAT_EQ(alert->text->fontSize(), 400.0f) << "ends on the curves' last values";
    EXPECT_FLOAT_EQ(alert->text->color().a, 0.0f);
}

TEST_F(AlertTest, ANewerAlertTakesOverTheRunningOne) {
    Engine::Task<> first = alert->ShowAlert();
    Step(20);
    Engine::Task<> second = alert->ShowAlert();
    EXPECT_EQ(alert->animationCounter, 2);
    EXPECT_FLOAT_EQ(alert->text->color().a, 1.0f - Engine::Time::deltaTime() / 0.5f) << "restarted";
    // The first alert would have ended around frame 30, and 20 + 15 steps go past that. The second
    // has drawn 1 + 15 = 16 frames by now, so its alpha is about 1 - 16/30 = 0.47, inside the
    // range checked below.
    Step(15);  // past the first alert's end
    EXPECT_TRUE(Shown()) << "the superseded animation does not hide the newer one";
    EXPECT_LT(alert->text->color().a, 0.5f);
    EXPECT_GT(alert->text->color().a, 0.3f);
    StepUntil([&] { return !Shown(); }, 20);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(alert->text->color().a, 0.0f);
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

TEST_F(AlertTest, AnAlertShownOnTheLastFrameOfTheOldOneIsNotCutShort) {
    Engine::Task<> first = alert->ShowAlert();
    // The old animation has drawn its last frame and would hide the alert next.
    StepUntil([&] { return alert->text->fontSize() == 400.0f; }, 40);
    ASSERT_TRUE(Shown());
    Engine::Task<> second = alert->ShowAlert();
    Step();
    EXPECT_TRUE(Shown());
    // The new alert has drawn 1 + 1 + 10 = 12 frames, so alpha should be near 1 - 12/30 = 0.6. A
    // value still near 1 would mean that the new animation had stalled.
    Step(10);
    EXPECT_TRUE(Shown()) << "the newer animation still runs";
    EXPECT_LT(alert->text->color().a, 0.8f);
}

} // namespace
} // namespace ScreenTests
