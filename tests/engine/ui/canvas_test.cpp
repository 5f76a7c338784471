// Canvases: the root canvas covers the screen in canvas units, the scaler's
// modes, canvas groups, and the graphic rebuild that builds meshes.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Image.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using CanvasTest = Testing::UITest;

TEST_F(CanvasTest, ARootCanvasCoversTheScreenInCanvasUnits) {
    auto go = MakeCanvas();
    auto canvas = go->GetComponent<Canvas>();
    RectTransform* rt = RT(go);
    EXPECT_FLOAT_EQ(rt->rect().width(), 1920);
    EXPECT_FLOAT_EQ(rt->rect().height(), 1080);
    // The canvas becomes 1920 / 2 = 960 units wide and its transform is scaled by 2, so the two
    // cancel out and its world size stays that of the screen.
    canvas->scaleFactor(2);
    EXPECT_FLOAT_EQ(rt->rect().width(), 960);
    EXPECT_FLOAT_EQ(rt->localScale().x, 2);
    std::array<Vector3, 4> corners;
    rt->GetWorldCorners(corners);
    EXPECT_NEAR(corners[0].x, 0, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1920, 1e-3f);  // world units are screen pixels
    EXPECT_NEAR(corners[2].y, 1080, 1e-3f);

    // A stretched child follows a screen change at the next step 9.
    auto panel = Box<Image>(go, "Panel", 0, 0, 0, 0);
    // Stretching the anchors over the whole parent makes the zero-sized panel as large as the
    // canvas.
    RT(panel)->anchorMax({1, 1});
    Screen::SetResolution(1280, 720, FullScreenMode::Windowed);
    Step();
    // 1280 screen pixels at factor 2 are 640 canvas units, while pixelRect below stays in pixels.
    EXPECT_FLOAT_EQ(RT(panel)->rect().width(), 640);
    EXPECT_EQ(canvas->pixelRect().width(), 1280);
    // The canvas size is the screen size divided by this factor, so zero is refused.
    EXPECT_THROW(canvas->scaleFactor(0), ArgumentOutOfRangeException);
}

TEST_F(CanvasTest, ANestedCanvasIsNotARootAndSharesItsRootsScale) {
    auto root = MakeCanvas();
    root->GetComponent<Canvas>()->scaleFactor(1.5f);
    auto inner = Box<Canvas>(root, "Inner", 10, 10, 100, 100);
    auto canvas = inner->GetComponent<Canvas>();
    EXPECT_FALSE(canvas->isRootCanvas());
    EXPECT_TRUE(canvas->rootCanvas() == root->GetComponent<Canvas>().get());
    // The factor was set on the root only; the nested canvas reports the same one.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.5f);
    EXPECT_FLOAT_EQ(RT(inner)->rect().width(), 100);  // left alone
    // With its parent canvas disabled, the inner canvas becomes a root at once, without a step.
    root->GetComponent<Canvas>()->enabled(false);
    EXPECT_TRUE(canvas->isRootCanvas());
}

// One row of the scaler table: the settings to apply and the canvas scale they should give.
struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    float expected;
};

// Matching blends the logarithms of the two ratios, so half way is their geometric mean: sqrt(2 *
// 1.5) = sqrt(3), about 1.732, and not 1.75. Expand takes the smaller ratio, 1.5, and Shrink the
// larger, 2.
TEST_F(CanvasTest, TheScalerSetsTheCanvasScaleFromItsMode) {
    // Screen 1920 x 1080 against a reference of 960 x 720: ratios 2 and 1.5.
    const ScalerCase cases[] = {
        {"width", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 2.0f},
        {"height", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.5f},
        {"half way, in logarithms", CanvasScaler::ScaleMode::ScaleWithScreenSize,
         CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(3.0f)},
        {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 1.5f},
        {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 2.0f},
        {"constant pixels", CanvasScaler::ScaleMode::ConstantPixelSize, CanvasScaler::ScreenMatchMode::Expand, 0, 0.75f},
        {"physical, 96 dpi in points", CanvasScaler::ScaleMode::ConstantPhysicalSize,
         CanvasScaler::ScreenMatchMode::Expand, 0, 96.0f / 72.0f},
    };
    auto go = MakeCanvas();
    auto scaler = go->AddComponent<CanvasScaler>();
    auto canvas = go->GetComponent<Canvas>();
    scaler->referenceResolution({960, 720});
    // Only the constant pixel row shows this number; the other rows must not be affected by it.
    scaler->scaleFactor(0.75f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scaler->uiScaleMode(c.mode);
        scaler->screenMatchMode(c.match);
        scaler->matchWidthOrHeight(c.matchWidthOrHeight);
        Step();  // the scaler applies its mode in Update
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f);
    }
    // Disabling the scaler puts the canvas back to scale 1 straight away, with no step in between.
    scaler->enabled(false);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
}

TEST_F(CanvasTest, CanvasGroupsCombineDownTheTreeUntilOneIgnoresItsParents) {
    auto outer = GameObject::New<RectTransform, CanvasGroup>("Outer");
    auto middle = Box<CanvasGroup>(outer, "Middle", 0, 0, 1, 1);
    auto leaf = Box<Image>(middle, "Leaf", 0, 0, 1, 1);
    auto og = outer->GetComponent<CanvasGroup>();
    auto mg = middle->GetComponent<CanvasGroup>();
    og->alpha(0.5f);
    mg->alpha(0.5f);
    og->interactable(false);
    // Alphas multiply down the tree: 0.5 * 0.5 = 0.25. One group that is not interactable is
    // enough to block everything under it.
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlpha(leaf->transform()), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf->transform()));
    // Cuts the leaf off from the outer group, so only the middle alpha of 0.5 counts and the outer
    // block no longer applies.
    mg->ignoreParentGroups(true);
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlpha(leaf->transform()), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf->transform()));
    mg->enabled(false);  // a disabled group counts for nothing, ignoring included
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf->transform()));
    // The same 0.5 as before for another reason: now it comes from the outer group alone.
    EXPECT_FLOAT_EQ(CanvasGroup::GetAlpha(leaf->transform()), 0.5f);
}

TEST_F(CanvasTest, DirtyGraphicsBuildTheirMeshInTheRebuild) {
    auto canvas = MakeCanvas();
    auto go = Box<Image>(canvas, "Image", 0, 0, 100, 40);
    auto image = go->GetComponent<Image>();
    // Builds the mesh right away, without running a frame.
    Canvas::ForceUpdateCanvases();
    // A plain image is one quad: 4 vertices and 6 indices, two triangles. A failure here stops the
    // test before the vertices are indexed.
    ASSERT_EQ(image->mesh().currentVertCount(), 4);
    EXPECT_EQ(image->mesh().currentIndexCount(), 6);
    EXPECT_FLOAT_EQ(image->mesh().vertices()[2].position.x, 100);

    // Changing the colour only marks the graphic and queues it. The mesh keeps its old vertices
    // until the rebuild in the next step.
    image->color(Color::red());
    EXPECT_TRUE(image->verticesDirty());
    EXPECT_EQ(CanvasUpdateRegistry::pendingGraphicCount(), 1);
    Step();
    EXPECT_FALSE(image->verticesDirty());
    EXPECT_TRUE(image->mesh().vertices()[0].color == Color::red());

    // A horizontally filled image builds the filled part only.
    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Horizontal);
    image->fillAmount(0.25f);
    Step();
    // A quarter of the 100 units of width. The left edge stays at 0, so the fill grows from the
    // left.
    EXPECT_FLOAT_EQ(image->mesh().vertices()[2].position.x, 25);
    EXPECT_FLOAT_EQ(image->mesh().vertices()[0].position.x, 0);
    // Values above 1 are clamped when they are set.
    image->fillAmount(3);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

} // namespace
