// Canvas scaling: the scale from the screen height and the global UI scale,
// the rebuild of layout groups it causes, and the pointer test against
// blocking canvases.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIInputModule.h"
#include "kelmo/layout/KeHorizontalLayoutGroup.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/KelmoCanvas.h"
#include "layout_fixture.h"

namespace {

using namespace Engine;
using Kelmo::KelmoCanvas;
using Kelmo::PlatformState;

class CanvasScaling : public Testing::LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        // The global scale is static and outlives a test, so it is set here and put back in
        // TearDown. Otherwise one test's value would scale the canvases of the next.
        KelmoCanvas::scaleFactor(1.0f);
        // At this height and a global scale of 1 a canvas scales to 0.625, the starting value for
        // many of the checks below.
        SetScreenHeight(1080);
    }
    void TearDown() override {
        KelmoCanvas::scaleFactor(1.0f);
        Screen::Reset();
        LayoutTest::TearDown();
    }

    // Resizes the screen and polls it, as the platform controller does each frame.
    static void SetScreenHeight(int32_t height) {
        Screen::SetResolution(1600, height, FullScreenMode::Windowed);
        PlatformState::PollDisplay();
    }

    static Ref<KelmoCanvas> MakeCanvas(const char* name = "Canvas") {
        auto go = GameObject::New(name, {&TypeOf<RectTransform>()});
        return go->AddComponent<KelmoCanvas>();
    }

    static float Scale(const Ref<KelmoCanvas>& canvas) { return canvas->canvasScaler()->scaleFactor(); }

    // An image covering the canvas's lower-left 100 by 100 units.
    static void AddPanel(const Ref<KelmoCanvas>& canvas) {
        auto image = GameObject::New("Panel", {&TypeOf<RectTransform>(), &TypeOf<Image>()});
        auto* rt = dynamic_cast<RectTransform*>(image->transform());
        rt->SetParent(canvas->transform(), false);
        // Both anchors sit on one point, so sizeDelta is the panel's full size and does not depend
        // on the size of the canvas.
        rt->anchorMin({0, 0});
        rt->anchorMax({0, 0});
        rt->pivot({0, 0});
        rt->sizeDelta({100, 100});
        rt->anchoredPosition({0, 0});
    }
};

struct ScaleCase {
    int32_t height;
    float global;
    float expected;
};

class CanvasScale : public CanvasScaling, public ::testing::WithParamInterface<ScaleCase> {};

// The scale runs in a straight line from 0.5 at height 720 to 1.0 at 2160 and is held at those
// ends outside that range. For 1080 that is 0.5 + 0.5 * 360 / 1440 = 0.625, and a global scale of
// 1.2 makes it 0.75.
TEST_P(CanvasScale, FromTheScreenHeightTimesTheGlobalScale) {
    const ScaleCase& c = GetParam();
    auto canvas = MakeCanvas();
    // The canvas exists before either value changes, so both must reach it afterwards. In the 1080
    // cases the height equals the one from SetUp, so a new scale can come from this line alone.
    KelmoCanvas::scaleFactor(c.global);
    SetScreenHeight(c.height);
    EXPECT_FLOAT_EQ(Scale(canvas), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{600, 1.0f, 0.5f}, ScaleCase{720, 1.0f, 0.5f},
                                           ScaleCase{1080, 1.0f, 0.625f}, ScaleCase{1440, 1.0f, 0.75f},
                                           ScaleCase{2160, 1.0f, 1.0f}, ScaleCase{3000, 1.0f, 1.0f},
                                           ScaleCase{1080, 1.2f, 0.75f}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                             // Test names may not contain a dot, so the global scale is written
                             // times ten: 1.2 becomes G12. Without it the two cases at 1080 would
                             // share a name.
                             return "H" + std::to_string(info.param.height) + "G" +
                                    std::to_string(static_cast<int>(info.param.global * 10));
                         });

TEST_F(CanvasScaling, ScreenResizeRescalesInThePollThatSeesIt) {
    SetScreenHeight(720);
    auto canvas = MakeCanvas();
    EXPECT_FLOAT_EQ(Scale(canvas), 0.5f);
    // No frame runs between the resize and the check, so the poll itself must update the canvas.
    SetScreenHeight(1080);
    EXPECT_FLOAT_EQ(Scale(canvas), 0.625f);
}

TEST_F(CanvasScaling, GlobalScaleReachesEnabledCanvasesAndLaterOnesOnEnable) {
    auto first = MakeCanvas("first");
    auto disabled = MakeCanvas("disabled");
    disabled->enabled(false);
    // Doubling the global scale takes an enabled canvas from 0.625 to 1.25 at once. The disabled
    // one keeps its old value until enabling it works out the scale again.
    KelmoCanvas::scaleFactor(2.0f);
    EXPECT_FLOAT_EQ(KelmoCanvas::scaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(Scale(first), 1.25f);
    EXPECT_FLOAT_EQ(Scale(disabled), 0.625f) << "a disabled canvas does not listen";
    disabled->enabled(true);
    EXPECT_FLOAT_EQ(Scale(disabled), 1.25f);
    auto later = MakeCanvas("later");
    EXPECT_FLOAT_EQ(Scale(later), 1.25f);
}

TEST_F(CanvasScaling, ACanvasThatDoesNotScaleRelativelyIsLeftAlone) {
    auto canvas = MakeCanvas();
    canvas->scaleRelatively = false;
    // Creating the canvas at height 1080 has already scaled it, so the value is set by hand after
    // the flag is cleared. Left relative, it would end at 1.5 after the two changes below.
    canvas->canvasScaler()->scaleFactor(1.0f);
    SetScreenHeight(2160);
    KelmoCanvas::scaleFactor(1.5f);
    EXPECT_FLOAT_EQ(Scale(canvas), 1.0f);
}

TEST_F(CanvasScaling, EqualHeightsMakeOneStep) {
    auto canvas = MakeCanvas();
    // Equal limits leave a range of zero, which cannot be divided by. The result is a step
    // instead: 999 gives the low scale, and 1000 itself already gives the high one.
    canvas->minHeight = 1000;
    canvas->maxHeight = 1000;
    SetScreenHeight(999);
    EXPECT_FLOAT_EQ(Scale(canvas), 0.5f);
    SetScreenHeight(1000);
    EXPECT_FLOAT_EQ(Scale(canvas), 1.0f);
}

TEST_F(CanvasScaling, ANewScaleMarksEveryLayoutGroup) {
    MakeCanvas();
    auto group = MakeGroup<Kelmo::KeHorizontalLayoutGroup>(100, 100);
    // The frame works off the mark left by creating the group, so the count after the scale change
    // comes from that change alone.
    Step();
    ASSERT_EQ(Pending(), 0);
    KelmoCanvas::scaleFactor(1.1f);
    EXPECT_EQ(Pending(), 1);
}

TEST_F(CanvasScaling, RaycastsHitOnlyEnabledBlockingCanvases) {
    // The event system exists before the first query, so the false answer there is due to the lack
    // of a canvas.
    GameObject::New("EventSystem", {&TypeOf<EventSystem>(), &TypeOf<UIInputModule>()});
    EXPECT_FALSE(KelmoCanvas::RaycastScreenPos({10, 10})) << "no canvas";

    auto canvas = MakeCanvas();
    AddPanel(canvas);
    Step();
    // 100 units at a scale of 0.625 cover 62.5 pixels.
    EXPECT_TRUE(KelmoCanvas::RaycastScreenPos({10, 10}));
    EXPECT_TRUE(KelmoCanvas::RaycastScreenPos({60, 60}));
    EXPECT_FALSE(KelmoCanvas::RaycastScreenPos({70, 10}));

    // No frame runs after this change or those below, so each query must see the current flag and
    // the current list of enabled canvases.
    canvas->blocksPointers = false;
    EXPECT_FALSE(KelmoCanvas::RaycastScreenPos({10, 10})) << "over its image, but it does not block";
    canvas->blocksPointers = true;
    canvas->enabled(false);
    EXPECT_FALSE(KelmoCanvas::RaycastScreenPos({10, 10}));
    // Disabling takes the canvas out of the shared list straight away, and enabling is what would
    // bring it back.
    EXPECT_EQ(KelmoCanvas::canvases.Count(), 0);
}

} // namespace
