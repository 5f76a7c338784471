// Scrolling helpers: keeping an item of a list in view (margins for the first
// and last items, nothing for a visible one), the animated scroll and its
// length, one animation taking over from another, following the selection,
// and the gamepad stick scrolling while the gamepad is the current input.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/PlayerInput.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/scrolling/ControllerScroller.h"
#include "kelmo/scrolling/ScrollToSelected.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::ControllerScroller;
using Kelmo::PlatformState;
using Kelmo::ScrollToSelected;
using Kind = ScrollToSelected::SelectablePosition;

// A view 300 high over a content of ten selectable items 100 high, with 50
// of padding above and below (content 1100 high, 800 to scroll). Item i's
// top is at -50 - 100 i. Normalised 1 shows the top, 0 the bottom.
class Scrolling : public Testing::EngineTest {
protected:
    // Content height 1100 minus view height 300: the distance that one full unit of normalised
    // position stands for.
    static constexpr float kDifference = 800.0f;

    void SetUp() override {
        EngineTest::SetUp();
        // 1/64 is exact in binary, so the sums of frame times and the frame counts below carry no
        // rounding error.
        Time::frameTime(1.0 / 64.0);
        view = GameObject::New("view", {&TypeOf<RectTransform>()});
        view->GetComponent<RectTransform>()->sizeDelta({200, 300});
        scrollRect = view->AddComponent<ScrollRect>();
        scrollRect->horizontal(false);
        // Clamping and the missing inertia keep the scroll rect from moving on by itself, so a
        // changed position comes from the code under test.
        scrollRect->movementType(ScrollRect::MovementType::Clamped);
        scrollRect->inertia(false);

        auto contentGo = GameObject::New("content", {&TypeOf<RectTransform>()});
        content = contentGo->GetComponent<RectTransform>();
        content->SetParent(view->transform(), false);
        // Anchors and pivot sit at the top edge. Position 0 then puts the content's top on the
        // view's top, and a taller content grows downwards.
        content->anchorMin({0, 1});
        content->anchorMax({1, 1});
        content->pivot({0.5f, 1});
        // The anchors stretch over the full width, so a width delta of 0 means as wide as the
        // view.
        content->sizeDelta({0, 1100});
        content->anchoredPosition({0, 0});
        scrollRect->content(content);

        auto barGo = GameObject::New("bar", {&TypeOf<RectTransform>()});
        bar = barGo->AddComponent<Scrollbar>();
        scrollRect->verticalScrollbar(bar);

        for (int i = 0; i < 10; ++i) {
            auto item = GameObject::New("item", {&TypeOf<RectTransform>()});
            auto rect = item->GetComponent<RectTransform>();
            rect->SetParent(content.get(), false);
            // With anchor and pivot in the top left corner, an item's y is minus the distance of
            // its top from the content's top.
            rect->anchorMin({0, 1});
            rect->anchorMax({0, 1});
            rect->pivot({0, 1});
            rect->sizeDelta({200, 100});
            // Item 0 starts at -50. Item 9 starts at -950 and ends at -1050, which leaves 50 below
            // it.
            rect->anchoredPosition({0, -50.0f - 100.0f * static_cast<float>(i)});
            item->AddComponent<Selectable>();
            items.push_back(rect);
        }
        scroller = view->AddComponent<ScrollToSelected>();
        scroller->topMargin = 30;
        scroller->bottomMargin = 30;
        // Comes after the content is in place, since the normalised position depends on the
        // content's height.
        scrollRect->verticalNormalizedPosition(1.0f);
    }

    float Position() const { return scrollRect->verticalNormalizedPosition(); }
    // Takes the y at which the view's top edge lies in the content. 0 gives 1, -800 gives 0, and
    // -350 gives -0.4375 + 1 = 0.5625.
    static float ToNormalized(float top) { return top / kDifference + 1.0f; }

    Ref<GameObject> view;
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> content;
    Ref<Scrollbar> bar;
    std::vector<Ref<RectTransform>> items;
    Ref<ScrollToSelected> scroller;
};

TEST_F(Scrolling, ItemKindsCountOnlyActiveEnabledSelectables) {
    EXPECT_EQ(scroller->GetSelectablePosition(items[0]), Kind::First);
    EXPECT_EQ(scroller->GetSelectablePosition(items[5]), Kind::Middle);
    EXPECT_EQ(scroller->GetSelectablePosition(items[9]), Kind::Last);
    // An item can drop out in two ways, by a disabled component or by an inactive object. Both
    // must move the end of the list to its neighbour.
    items[0]->GetComponent<Selectable>()->enabled(false);
    items[9]->gameObject()->SetActive(false);
    EXPECT_EQ(scroller->GetSelectablePosition(items[1]), Kind::First);
    EXPECT_EQ(scroller->GetSelectablePosition(items[8]), Kind::Last);
    // Items 0 and 9 are already out, so disabling 2 to 8 leaves item 1 as first and last at once.
    for (int i = 2; i < 9; ++i) items[static_cast<size_t>(i)]->GetComponent<Selectable>()->enabled(false);
    EXPECT_EQ(scroller->GetSelectablePosition(items[1]), Kind::Only);
    // It has no Selectable and is not in the content, so it has no place in the order.
    auto bare = GameObject::New("bare", {&TypeOf<RectTransform>()});
    EXPECT_EQ(scroller->GetSelectablePosition(bare->GetComponent<RectTransform>()), Kind::None);
}

TEST_F(Scrolling, SnappingAlignsTheNearEdgeWithTheMarginsOfTheEnds) {
    struct Case {
        int item;
        float from, expected;
    };
    // Item 5 spans -550 to -650, so the view's top lands at -350, or 0.5625. Item 9 ends at -1050,
    // plus the margin -1080, which gives a top of -780, or 0.025. Item 3 has its top at -350,
    // again 0.5625. Item 0 has its top at -50, with the margin -20, or 0.975.
    const Case cases[] = {
        // Below the view: its bottom meets the view's bottom.
        {5, 1.0f, ToNormalized(-650.0f + 300.0f)},
        // The last item: 30 more below it stays visible.
        {9, 1.0f, ToNormalized(-1080.0f + 300.0f)},
        // Above the view: its top meets the view's top.
        {3, 0.0f, ToNormalized(-350.0f)},
        // The first item: 30 more above it.
        {0, 0.5f, ToNormalized(-20.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        scrollRect->verticalNormalizedPosition(c.from);
        // The result is 0 for a snap that moves, and also for a refused item further down, so it
        // does not tell whether anything moved.
        EXPECT_FLOAT_EQ(scroller->SnapTo(items[static_cast<size_t>(c.item)]), 0.0f);
        EXPECT_NEAR(Position(), c.expected, 1e-5f);
        EXPECT_NEAR(bar->value(), Position(), 1e-5f) << "the scrollbar follows";
    }
}

TEST_F(Scrolling, AVisibleItemMovesNothingButTheScrollbarStillFollows) {
    scrollRect->verticalNormalizedPosition(0.5f);  // the view spans -400 .. -700
    // Puts the bar out of step with the view, so the last check passes only if SnapTo writes the
    // bar even when nothing scrolls.
    bar->SetValueWithoutNotify(0.9f);
    EXPECT_FLOAT_EQ(scroller->SnapTo(items[4]), 0.0f);  // -450 .. -550
    EXPECT_NEAR(Position(), 0.5f, 1e-6f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-6f);
}

TEST_F(Scrolling, ItemsOutsideTheContentAreRefused) {
    auto stray = GameObject::New("stray", {&TypeOf<RectTransform>()});
    Testing::LogCapture log;
    // The item has no parent inside the content, so its place cannot be measured against the view.
    // The position stays at the top.
    EXPECT_FLOAT_EQ(scroller->SnapTo(stray->GetComponent<RectTransform>()), 0.0f);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
}

TEST_F(Scrolling, AContentNoTallerThanTheViewStaysPut) {
    // 200 minus 300 leaves no distance to scroll, so a normalised position has nothing sensible to
    // be divided by. The result must still be a number.
    content->sizeDelta({0, 200});
    EXPECT_FLOAT_EQ(scroller->SnapTo(items[9]), 0.0f);
    EXPECT_FALSE(std::isnan(Position()));
}

TEST_F(Scrolling, AnAnimationLastsItsFirstStepsRemainderOver033SecondsAtLeastAQuarter) {
    struct Case {
        int item;
        float from;
    };
    Step();  // a frame has run, so the frame time is known
    // One long way and one short way. Item 6 ends at -750, so its target top is -450, just 20 from
    // the start at -430, which brings the minimum duration into play.
    for (const Case c : {Case{9, 1.0f}, Case{6, ToNormalized(-430.0f)}}) {
        SCOPED_TRACE(c.item);
        scrollRect->verticalNormalizedPosition(c.from);
        const float start = Position();
        scroller->ScrollTo(items[static_cast<size_t>(c.item)]);
        EXPECT_FALSE(scrollRect->enabled()) << "dragging is off while it runs";
        // The first step covers 10/64 of the way.
        const float target = c.item == 9 ? ToNormalized(-1080.0f + 300.0f) : ToNormalized(-450.0f);
        // The duration is worked out from what remains after the first step. Item 9 goes from 1 to
        // 0.025, so 0.975 x 54/64 = 0.823 remains.
        const float afterFirst = start + (target - start) * (10.0f / 64.0f);
        // For item 9, 0.823 / 0.33 is about 2.49 s, or 160 frames. For item 6, 0.021 / 0.33 is
        // about 0.06 s, so the minimum of 0.25 s applies, or 16 frames.
        const float duration = Mathf::Max(std::fabs(target - afterFirst) / 0.33f, 0.25f);
        // The scroll rect being enabled again marks the end. The limit of 2000 frames stops the
        // test if that does not happen.
        const int frames = StepUntil([&] { return scrollRect->enabled(); }, 2000);
        EXPECT_NEAR(frames, std::ceil(duration * 64.0f), 1.0) << "duration " << duration;
        // It ends on time, most of the way there (the smooth approach never quite arrives).
        EXPECT_NEAR(Position(), target, 0.1f * std::fabs(target - start));
    }
}

TEST_F(Scrolling, ANewerAnimationTakesOverAndEnablesTheScrollRectWhenDone) {
    CoroutineHandle first = scroller->ScrollTo(items[9]);
    // Lets the first animation get under way, so the second one starts from a point in the middle.
    Step(3);
    CoroutineHandle second = scroller->ScrollTo(items[0]);
    Step();
    EXPECT_FALSE(first.IsRunning()) << "the older animation stops at its next frame";
    EXPECT_FALSE(scrollRect->enabled()) << "and leaves the scroll rect to the newer one";
    // Waits for the second handle, because the end of the first one says nothing about the scroll
    // rect.
    StepUntil([&] { return !second.IsRunning(); }, 2000);
    EXPECT_TRUE(scrollRect->enabled());
    EXPECT_EQ(scroller->scrollCounter, 2);
}

TEST_F(Scrolling, AnAnimationAbandonedByDeactivationGivesTheScrollRectBack) {
    CoroutineHandle running = scroller->ScrollTo(items[9]);
    Step(2);
    ASSERT_FALSE(scrollRect->enabled());
    // Deactivation stops the coroutine halfway, so its last lines do not run. The scroll rect has
    // to be enabled on this path too, or it would stay off after the view returns.
    view->SetActive(false);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_TRUE(scrollRect->enabled());
}

TEST_F(Scrolling, FollowingScrollsOncePerNewSelection) {
    GameObject::New("events", {&TypeOf<EventSystem>()});
    EventSystem* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    scroller->followSelection = true;
    // Following is on with no selection, which must neither fail nor count as a scroll.
    Step();
    EXPECT_EQ(scroller->scrollCounter, 0) << "nothing selected";

    events->SetSelectedGameObject(Ref<GameObject>(items[9]->gameObject()));
    Step();
    EXPECT_EQ(scroller->scrollCounter, 1);
    Step(5);
    EXPECT_EQ(scroller->scrollCounter, 1) << "the same selection is not scrolled to again";

    auto outside = GameObject::New("outside", {&TypeOf<RectTransform>()});
    // An object outside the content is not scrolled to, but it clears lastFollowed. Without that,
    // the return to item 9 would look like the same selection and be skipped.
    events->SetSelectedGameObject(outside);
    Step();
    EXPECT_FALSE(scroller->lastFollowed);
    events->SetSelectedGameObject(Ref<GameObject>(items[9]->gameObject()));
    Step();
    EXPECT_EQ(scroller->scrollCounter, 2) << "coming back scrolls again";
    StepUntil([&] { return scrollRect->enabled(); }, 2000);
    EXPECT_NEAR(Position(), ToNormalized(-1080.0f + 300.0f), 1e-3f);
}

// The map name must match the default action map set in the fixture below, or the stick's action
// would not be active.
const char* const kStickActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Scroll", "type": "Value", "expectedControlType": "Vector2",
          "bindings": [ { "path": "<Gamepad>/leftStick" } ] } ] }
  ]
})";

class StickScrolling : public Scrolling {
protected:
    void SetUp() override {
        // Builds the view, content and scroll rect first, because the lines below add to them.
        Scrolling::SetUp();
        gamepad = InputTestHarness::AddDevice<Gamepad>();
        asset = InputActionAsset::FromJson(kStickActions);
        auto go = GameObject::New("input");
        auto player = go->AddComponent<PlayerInput>();
        player->defaultActionMap("UI");
        player->actions(Ref<InputActionAsset>(asset));
        go->AddComponent<Kelmo::KelmoInput>()->logDebug = false;
        stick = view->AddComponent<ControllerScroller>();
        // Speed 2 times sensitivity 10 makes 20 units of content for a fully tilted stick.
        stick->speed = 2;
        scrollRect->scrollSensitivity(10);
        scrollRect->verticalNormalizedPosition(0.5f);
        Step();
    }
    void TearDown() override {
        // The flag is static and outlives the fixture, so a later test would otherwise start with
        // the gamepad as current input.
        PlatformState::isUsingGamepad(false);
        Scrolling::TearDown();
    }

    std::shared_ptr<Gamepad> gamepad;
    std::shared_ptr<InputActionAsset> asset;
    Ref<ControllerScroller> stick;
};

TEST_F(StickScrolling, TheStickScrollsPerFrameOnlyWhileTheGamepadIsCurrent) {
    // The stick stays fully up for the whole test, so the differences below come from the input
    // flag and the content height.
    InputTestHarness::Set(gamepad->leftStick(), Vector2(0, 1));
    PlatformState::isUsingGamepad(false);
    Step();
    EXPECT_NEAR(Position(), 0.5f, 1e-6f) << "the mouse is the current input";

    PlatformState::isUsingGamepad(true);
    Step();
    // 1 x sensitivity 10 x speed 2 / content height 1100, per frame.
    EXPECT_NEAR(Position(), 0.5f + 20.0f / 1100.0f, 1e-5f);
    // The step is divided by the content's height and not by the distance to scroll: 20 / 1100 is
    // about 0.0182, 20 / 2200 about 0.0091.
    content->sizeDelta({0, 2200});
    // Puts the view back to the middle, since the step above has moved it and the new height
    // changes what a position means.
    scrollRect->verticalNormalizedPosition(0.5f);
    Step();
    EXPECT_NEAR(Position(), 0.5f + 20.0f / 2200.0f, 1e-5f) << "twice the content, half the step";
}

} // namespace
