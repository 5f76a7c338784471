// Scroll views: normalized positions against the content and viewport, the
// scrollbars kept in step, and movement types.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;

class ScrollRectTest : public Testing::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
        view = Box<ScrollRect>(canvas, "View", 0, 0, 200, 300);
        viewport = Box<Image>(view, "Viewport", 0, 0, 0, 0);
        RT(viewport)->anchorMax({1, 1});  // fills the view
        content = Box<Image>(viewport, "Content", 0, 0, 200, 900);
        // A list hangs from the viewport's top edge.
        RT(content)->anchorMin({0, 1});
        RT(content)->anchorMax({0, 1});
        RT(content)->pivot({0, 1});
        RT(content)->anchoredPosition({0, 0});
        scroll = view->GetComponent<ScrollRect>();
        scroll->content(Ref<RectTransform>(RT(content)));
        scroll->viewport(Ref<RectTransform>(RT(viewport)));
        scroll->horizontal(false);
    }
    Ref<GameObject> canvas, view, viewport, content;
    Ref<ScrollRect> scroll;
};

TEST_F(ScrollRectTest, VerticalNormalizedPositionIsOneAtTheTopAndZeroAtTheBottom) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->verticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 600);  // the hidden 600 scrolled up
    scroll->verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 0.5f);
    RT(content)->anchoredPosition({0, 150});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.75f);

    // Content no taller than the viewport counts as the viewport's height,
    // grown away from its pivot; it cannot be scrolled.
    RT(content)->sizeDelta({200, 100});
    RT(content)->anchoredPosition({0, 0});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
    scroll->verticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 0);
}

TEST_F(ScrollRectTest, LateUpdateKeepsTheScrollbarInStepAndReports) {
    auto bar = Box<Scrollbar>(canvas, "Bar", 300, 0, 20, 300);
    auto handle = Box<Image>(bar, "Handle", 0, 0, 0, 0);
    auto scrollbar = bar->GetComponent<Scrollbar>();
    scrollbar->direction(Scrollbar::Direction::BottomToTop);
    scrollbar->handleRect(Ref<RectTransform>(RT(handle)));
    scroll->verticalScrollbar(scrollbar);
    std::vector<Vector2> reports;
    scroll->onValueChanged.AddListener(UIEvent<Vector2>::Listener::Bind(this, [&](Vector2 p) { reports.push_back(p); }));

    Step();
    EXPECT_FLOAT_EQ(scrollbar->size(), 300.0f / 900.0f);
    EXPECT_FLOAT_EQ(scrollbar->value(), 1);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMax().y, 1);
    ASSERT_EQ(reports.size(), 1u);
    Step();
    EXPECT_EQ(reports.size(), 1u);  // nothing moved

    scrollbar->value(0);  // dragging the bar scrolls the view
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 600);
    Step();
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FLOAT_EQ(reports.back().y, 0);
}

TEST_F(ScrollRectTest, ClampedContentIsHeldInsideAndElasticContentSpringsBack) {
    scroll->movementType(ScrollRect::MovementType::Clamped);
    RT(content)->anchoredPosition({0, -50});  // pulled down past the top
    Step();
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, 0);

    scroll->movementType(ScrollRect::MovementType::Elastic);
    RT(content)->anchoredPosition({0, -50});
    Step();
    float first = RT(content)->anchoredPosition().y;
    EXPECT_GT(first, -50);
    EXPECT_LT(first, 0);
    Step(60);
    EXPECT_NEAR(RT(content)->anchoredPosition().y, 0, 0.05f);

    // A disabled scroll rect leaves the content where it is.
    scroll->enabled(false);
    RT(content)->anchoredPosition({0, -50});
    Step();
    EXPECT_FLOAT_EQ(RT(content)->anchoredPosition().y, -50);
}

} // namespace
