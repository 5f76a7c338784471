// Sliders: clamping, rounding and when onValueChanged is raised; the fill and
// handle following the value; stepping by navigation moves.
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using ::testing::ElementsAre;

// The slider here has neither fill nor handle, so these tests see the value logic alone. Each
// value raised is appended to events; tests clear the list once their own setup has made its
// changes.
class SliderTest : public Testing::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto go = GameObject::New<RectTransform, Slider>("Slider");
        slider = go->GetComponent<Slider>();
        slider->onValueChanged.AddListener(UIEvent<float>::Listener::Bind(this, [this](float v) { events.push_back(v); }));
    }
    Ref<Slider> slider;
    std::vector<float> events;
};

// Ties round to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and 50.5 gives 50. Input outside
// the range ends at the nearer limit: 11.2 gives 10.
TEST_F(SliderTest, TheSetterClampsRoundsAndNotifiesOnlyOnAChange) {
    struct Case {
        float min, max;
        bool whole;
        float input, stored;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 2.0f, 1.0f},   {0, 1, false, -3.0f, 0.0f},
        {0, 10, true, 2.5f, 2.0f},   {0, 10, true, 3.5f, 4.0f},   {0, 10, true, 2.6f, 3.0f},
        {0, 10, true, 11.2f, 10.0f}, {-5, 5, true, -5.5f, -5.0f}, {0, 100, true, 50.5f, 50.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Zero lies inside each case's range, so moving the limits from one case to the next does
        // not have to clamp it.
        slider->SetValueWithoutNotify(0);
        slider->wholeNumbers(c.whole);
        slider->minValue(c.min);
        slider->maxValue(c.max);
        // Starting at the minimum fixes the expected count: a result equal to the minimum, such as
        // -3 clamped to 0, is no change and raises nothing, while the others raise one event.
        slider->SetValueWithoutNotify(c.min);
        events.clear();
        slider->value(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.stored);
        ASSERT_EQ(events.size(), c.stored == c.min ? 0u : 1u);
        if (!events.empty()) {
            EXPECT_FLOAT_EQ(events[0], c.stored);
        }
        slider->value(c.input);  // the same input again: no change, no event
        EXPECT_EQ(events.size(), c.stored == c.min ? 0u : 1u);
    }
}

// The value goes from 80 to 50 when the maximum drops, stays at 50 when it rises to 60, and goes
// to 55 when the minimum passes it. Two changes give two events.
TEST_F(SliderTest, ChangingTheRangeReclampsAndMayNotify) {
    slider->maxValue(100);
    slider->value(80);
    events.clear();
    slider->maxValue(50);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    slider->maxValue(60);  // the value stays inside: nothing to tell
    slider->minValue(55);
    slider->wholeNumbers(true);  // 55 is whole already
    EXPECT_THAT(events, ElementsAre(50.0f, 55.0f));
    slider->minValue(0);
    slider->maxValue(1);
    // Whole numbers must be off before 0.4 is stored, or it would be rounded on the way in and
    // turning them on again would have nothing to change.
    slider->wholeNumbers(false);
    slider->value(0.4f);
    events.clear();
    slider->wholeNumbers(true);
    EXPECT_THAT(events, ElementsAre(0.0f));
}

// The normalized value is (12.5 - 10) / (20 - 10) = 0.25. The fill stretches from the start of its
// area to that fraction, 0.25 * 200 = 50 wide, while both of the handle's anchors sit on it.
TEST_F(SliderTest, TheFillAndHandleFollowTheNormalizedValue) {
    auto area = Box(Ref<GameObject>(slider->gameObject()), "Fill Area", 0, 0, 200, 20);
    auto fill = Box(area, "Fill", 0, 0, 0, 0);
    auto handleArea = Box(Ref<GameObject>(slider->gameObject()), "Handle Area", 0, 0, 200, 20);
    auto handle = Box(handleArea, "Handle", 0, 0, 10, 0);
    slider->fillRect(Ref<RectTransform>(RT(fill)));
    slider->handleRect(Ref<RectTransform>(RT(handle)));
    slider->minValue(10);
    slider->maxValue(20);
    slider->value(12.5f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(RT(fill)->anchorMax().x, 0.25f);
    EXPECT_FLOAT_EQ(RT(fill)->rect().width(), 50);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMin().x, 0.25f);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMax().x, 0.25f);

    // The same 0.25 is now measured from the right, so the fill begins at 1 - 0.25 = 0.75 and the
    // handle moves there.
    slider->direction(Slider::Direction::RightToLeft);
    EXPECT_FLOAT_EQ(RT(fill)->anchorMin().x, 0.75f);
    EXPECT_FLOAT_EQ(RT(handle)->anchorMin().x, 0.75f);
    // 1.5 maps to 10 + 1.5 * 10 = 25, which the range cuts to 20.
    slider->normalizedValue(1.5f);  // clamped through the value
    EXPECT_FLOAT_EQ(slider->value(), 20);
}

TEST_F(SliderTest, MovesAlongItsAxisStepTheValue) {
    AxisEventData move(EventSystem::current());
    slider->minValue(0);
    slider->maxValue(10);
    move.moveDir(MoveDirection::Right);
    slider->OnMove(move);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);  // a tenth of the range
    slider->wholeNumbers(true);
    slider->value(5);
    move.moveDir(MoveDirection::Left);
    slider->OnMove(move);
    EXPECT_FLOAT_EQ(slider->value(), 4);
    move.moveDir(MoveDirection::Up);  // off its axis: navigation, not a step
    slider->OnMove(move);
    EXPECT_FLOAT_EQ(slider->value(), 4);
}

// The track starts at x = 100 and is 200 wide, so a pointer at 250 is at 150 / 200 = 0.75 of it,
// or 7.5 on the 0 to 10 range.
TEST_F(SliderTest, PressingOrDraggingOnTheTrackMovesTheValueThere) {
    auto canvas = MakeCanvas();
    auto input = MakeEventSystem();
    auto go = Box<Image, Slider>(canvas, "Track", 100, 100, 200, 20);
    auto track = go->GetComponent<Slider>();
    auto area = Box(go, "Handle Area", 0, 0, 200, 20);
    auto handle = Box<Image>(area, "Handle", 0, 0, 0, 20);
    track->handleRect(Ref<RectTransform>(RT(handle)));
    track->maxValue(10);
    track->wholeNumbers(true);
    input->PointerMove({250, 110});  // three quarters along
    input->PointerDown();
    EXPECT_FLOAT_EQ(track->value(), 8);  // 7.5 rounds half to even
    // The button is still down, so the move counts as a drag: 20 / 200 of the track is 0.1, a
    // value of 1.
    input->PointerMove({120, 110});
    EXPECT_FLOAT_EQ(track->value(), 1);
    input->PointerUp();
    track->interactable(false);
    // On an interactable slider this click at 0.95 would move the value; here it has to stay at 1.
    input->PointerClick({290, 110});
    EXPECT_FLOAT_EQ(track->value(), 1);
}

} // namespace
