// The canvas popper frame by frame: one raise for overlapping pops, the curve
// restarting, the last pop lowering, instant pops, and what stops the pop.
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/dialogue/CanvasPopper.h"
#include "sharedui_fixture.h"

namespace SharedUITests {
namespace {

using DM::CanvasPopper;
using Engine::Canvas;
using Engine::Ref;

class CanvasPopperTest : public SharedUITest {
protected:
    void SetUp() override {
        SharedUITest::SetUp();
        // A nested canvas: a root canvas's transform follows the screen.
        auto screen = Rect<Canvas>("Screen");
        auto go = Rect<Canvas, CanvasPopper>("Panel", screen);
        canvas = go->GetComponent<Canvas>();
        canvas->sortingOrder(3);
        popper = go->GetComponent<CanvasPopper>();
        popper->canvas = canvas;
        // Scale = normalised time, so the curve's progress can be read off the scale.
        popper->scaleCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        Step();  // a frame has passed: the pops below see a frame time of 1/60 s
    }

    float Scale() const { return popper->transform()->localScale().x; }

    Ref<Canvas> canvas;
    Ref<CanvasPopper> popper;
};

TEST_F(CanvasPopperTest, APopRaisesScalesAlongTheCurveAndLowersAfterItsDuration) {
    popper->Pop();
    EXPECT_EQ(canvas->sortingOrder(), 4) << "raised at the call";
    EXPECT_TRUE(popper->isRaised);
    EXPECT_EQ(popper->popCount, 1);
    EXPECT_FLOAT_EQ(Scale(), 1.0f / 15.0f) << "the first step runs inside the call";
    for (int frame = 1; frame <= 14; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(Scale(), (frame + 1) / 15.0f) << "frame " << frame;
        EXPECT_EQ(canvas->sortingOrder(), 4) << "frame " << frame;
    }
    Step();  // 0.25 s after the call
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_FALSE(popper->isRaised);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(CanvasPopperTest, OverlappingPopsRaiseOnceRestartTheCurveAndTheLastLowers) {
    popper->Pop();
    Step(6);  // 0.1 s later
    EXPECT_FLOAT_EQ(Scale(), 7.0f / 15.0f);
    popper->Pop();
    EXPECT_EQ(canvas->sortingOrder(), 4) << "raised once";
    EXPECT_EQ(popper->popCount, 2);
    EXPECT_FLOAT_EQ(Scale(), 1.0f / 15.0f) << "the curve starts again";
    for (int frame = 1; frame <= 14; ++frame) {
        Step();
        EXPECT_FLOAT_EQ(Scale(), (frame + 1) / 15.0f) << "frame " << frame << ": only the newer pop scales";
        EXPECT_EQ(canvas->sortingOrder(), 4) << "frame " << frame << ": the older pop leaves the order alone";
    }
    Step();  // 0.25 s after the second call
    EXPECT_EQ(canvas->sortingOrder(), 3);
    Step(30);
    EXPECT_EQ(canvas->sortingOrder(), 3) << "lowered once";
}

TEST_F(CanvasPopperTest, ADurationOfZeroOrLessRaisesAndLowersAtOnceWithoutScaling) {
    for (float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        popper->duration = duration;
        popper->transform()->localScale(Engine::Vector3(2.0f, 2.0f, 2.0f));
        const int before = popper->popCount;
        popper->Pop();
        EXPECT_EQ(popper->popCount, before + 1);
        EXPECT_EQ(canvas->sortingOrder(), 3) << "raised and lowered inside the call";
        EXPECT_FALSE(popper->isRaised);
        EXPECT_FLOAT_EQ(Scale(), 2.0f) << "no scaling";
    }
}

TEST_F(CanvasPopperTest, DeactivationStopsThePopButDisablingDoesNot) {
    popper->Pop();
    Step(3);
    popper->gameObject()->SetActive(false);
    popper->gameObject()->SetActive(true);
    Step(30);
    EXPECT_EQ(canvas->sortingOrder(), 4) << "the stopped pop never lowered the canvas";
    EXPECT_TRUE(popper->isRaised);

    // The next pop does not raise it again and lowers it when it ends.
    popper->Pop();
    EXPECT_EQ(canvas->sortingOrder(), 4);
    Step(15);
    EXPECT_EQ(canvas->sortingOrder(), 3);

    popper->Pop();
    popper->enabled(false);
    Step(15);
    EXPECT_EQ(canvas->sortingOrder(), 3) << "a disabled popper still finishes its pop";
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
}  // namespace SharedUITests
