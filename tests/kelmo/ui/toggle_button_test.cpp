// Toggle buttons: silent enabling frame, momentary buttons, pointer clicks
// moving a focused group's selection, the animator parameter, and the value
// slider in its three kinds.
#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"
#include "engine/textmesh/TextMeshPro.h"
#include "engine/ui/Slider.h"
#include "kelmo/ui/SliderToggleButton.h"
#include "support/LogCapture.h"
#include "ui_fixture.h"

namespace {

using namespace Engine;
using Testing::Counter;
using Testing::OurErrors;

// Switches toggle buttons on and off and checks the events they raise, the selection of their
// group, the animator's parameter and the logged errors. Setting isOn stands in for a pointer
// click, and its effects are mostly read right after the call, without a frame between. The slider
// tests wire a row of parts while it is inactive, activate it, then hold arrow keys and compare
// the slider's units with the value and text shown. A frame has to pass after a button is enabled
// before it raises events, which is why tests step between building and switching.
struct Record {
    std::vector<std::string> events;
};

class ToggleButtonTest : public Testing::UiTest {
protected:
    void Watch(const Ref<Button>& button, Record& record) {
        // The handlers keep a reference to the caller's record, not a copy, so both kinds of event
        // land in one list and their order can be compared.
        button->onClicked += Action<>::Handler::Bind(&record, [&record] { record.events.push_back("clicked"); });
        button->onToggled += Action<bool>::Handler::Bind(
            &record, [&record](bool on) { record.events.push_back(on ? "toggled:on" : "toggled:off"); });
    }
};

TEST_F(ToggleButtonTest, TheEnablingFrameIsSilentButStillMovesAFocusedGroupsSelection) {
    auto group = MakeGroup("g");
    // Lets the button be switched off again below although no other button of the group is on.
    group->allowSwitchOff(true);
    auto b = Row(group, 2);
    Step();
    group->Focus(Ref<Toggle>(b[0]));
    b[1]->gameObject()->SetActive(false);
    Step();
    Record record;
    Watch(b[1], record);
    b[1]->gameObject()->SetActive(true);
    // Still in the frame that enabled the button, as no step lies between: the group follows the
    // change, but no event is raised.
    b[1]->isOn(true);
    EXPECT_TRUE(record.events.empty());
    EXPECT_EQ(Selected(group), b[1]);
    Step();
    b[1]->isOn(false);
    b[1]->isOn(true);
    // Switching off raises only the toggled event; a click is reported for switching on, and
    // before the toggled event.
    EXPECT_EQ(record.events, (std::vector<std::string>{"toggled:off", "clicked", "toggled:on"}));
}

TEST_F(ToggleButtonTest, AButtonSpringsBackOff) {
    auto go = GameObject::New("button", {&TypeOf<RectTransform>(), &TypeOf<Button>()});
    auto button = go->GetComponent<Button>();
    button->behavior = Button::Behavior::Button;
    Step();
    Record record;
    Watch(button, record);
    // The button switches itself off again before this call returns, so one call yields the click
    // and both toggles.
    button->isOn(true);
    EXPECT_FALSE(button->isOn());
    EXPECT_EQ(record.events, (std::vector<std::string>{"clicked", "toggled:on", "toggled:off"}));
}

TEST_F(ToggleButtonTest, AButtonInAGroupWithoutSwitchOffLogsAndStaysOn) {
    auto group = MakeGroup("g");
    auto b = Row(group, 2);
    b[1]->behavior = Button::Behavior::Button;
    Step();
    Testing::LogCapture log;
    // The group does not allow all its buttons to be off, so the button cannot spring back. It
    // logs this once and keeps its on state.
    b[1]->isOn(true);
    EXPECT_EQ(OurErrors(log), 1);
    EXPECT_TRUE(b[1]->isOn());
}

TEST_F(ToggleButtonTest, APointerClickMovesTheFocusedGroupsSelection) {
    auto group = MakeGroup("g");
    group->allowSwitchOff(true);
    auto b = Row(group, 3);
    Step();
    group->Focus(Ref<Toggle>(b[0]));
    Step();
    b[2]->isOn(true);
    // The group's selection follows a button that is switched on, even over b[1] in between, and
    // the selected mark moves from b[0] to b[2].
    EXPECT_EQ(Selected(group), b[2]);
    EXPECT_TRUE(b[2]->isSelected);
    EXPECT_FALSE(b[0]->isSelected);
}

TEST_F(ToggleButtonTest, TheAnimatorFollowsTheOnState) {
    auto controller = AnimatorController::New("button");
    controller->AddParameter(Button::DefaultAnimatorParameter, AnimatorControllerParameterType::Bool);
    controller->AddParameter("Normal", AnimatorControllerParameterType::Trigger);
    controller->AddLayer("Base Layer").AddState("Idle");
    auto go = GameObject::New("animated", {&TypeOf<RectTransform>()});
    // Kept inactive until the animator, its controller and the transition kind are in place, so
    // the button finds them when it is first enabled.
    go->SetActive(false);
    auto animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController(Ref<RuntimeAnimatorController>(controller));
    auto button = go->AddComponent<Button>();
    button->transition(Selectable::Transition::Animation);
    go->SetActive(true);
    Step();
    button->isOn(true);
    EXPECT_TRUE(animator->GetBool(Button::DefaultAnimatorParameter));
    button->isOn(false);
    EXPECT_FALSE(animator->GetBool(Button::DefaultAnimatorParameter));

    // Capturing starts before the second object is activated, because the missing Animator is
    // reported during activation.
    Testing::LogCapture log;
    auto bare = GameObject::New("bare", {&TypeOf<RectTransform>()});
    bare->SetActive(false);
    auto noAnimator = bare->AddComponent<Button>();
    noAnimator->transition(Selectable::Transition::Animation);
    bare->SetActive(true);
    EXPECT_EQ(log.CountContaining(LogType::Error, "has no Animator"), 1) << "the Animation transition without an Animator";
    Step();
    noAnimator->isOn(true);
    // Counted over the whole capture, activation included.
    EXPECT_EQ(log.CountContaining(LogType::Error, "ToggleButton"), 1) << "switching it on goes without the animator";
}

class SliderButtonTest : public Testing::UiTest {
protected:
    Ref<Kelmo::SliderToggleButton> MakeSlider(Kelmo::SliderToggleButton::SliderBehavior kind, float min, float max,
                                              std::vector<String> options = {}) {
        auto sliderObject = GameObject::New("slider", {&TypeOf<RectTransform>(), &TypeOf<Slider>()});
        auto text = GameObject::New("text", {&TypeOf<RectTransform>(), &TypeOf<TextMeshPro>()});
        auto label = GameObject::New("label", {&TypeOf<RectTransform>()});
        auto track = GameObject::New("track", {&TypeOf<RectTransform>()});
        auto go = GameObject::New("row", {&TypeOf<RectTransform>()});
        // Inactive while its parts are assigned: activation sets the slider's range and text from
        // these fields, so they have to be filled first. The step after it gets the silent
        // enabling frame over with.
        go->SetActive(false);
        auto button = go->AddComponent<Kelmo::SliderToggleButton>();
        button->slider = sliderObject->GetComponent<Slider>();
        button->valueText = text->GetComponent<TextMeshPro>();
        button->labelRect = label->GetComponent<RectTransform>();
        button->trackRect = track->GetComponent<RectTransform>();
        button->_sliderBehavior = kind;
        button->_minValue = min;
        button->_maxValue = max;
        button->_options = std::move(options);
        go->SetActive(true);
        Step();
        return button;
    }
    // Holds `key` and records the slider value after each frame.
    std::vector<float> HoldAndRead(const Ref<Kelmo::SliderToggleButton>& button, ButtonControl& key, int frames) {
        std::vector<float> values;
        Harness::Press(key);
        // One entry a frame, read after the update; the first already holds the move made by the
        // press itself.
        for (int i = 0; i < frames; ++i) {
            Step();
            values.push_back(button->slider->value());
        }
        // Released and stepped, so that the next hold counts as a new press.
        Harness::Release(key);
        Step();
        return values;
    }
};

TEST_F(SliderButtonTest, FloatsLiveInWholeSliderUnits) {
    auto button = MakeSlider(Kelmo::SliderToggleButton::SliderBehavior::Floats, 0, 1);
    EXPECT_EQ(button->slider->minValue(), 0);
    // One slider unit is a hundredth, so 0 to 1 becomes 0 to 100. A value of 0.505 has to land on
    // a whole unit, 50, and reads back as 0.5.
    EXPECT_EQ(button->slider->maxValue(), 100);
    EXPECT_TRUE(button->slider->wholeNumbers());
    button->value(0.505f);
    EXPECT_EQ(button->slider->value(), 50);
    EXPECT_FLOAT_EQ(button->value(), 0.5f);
    EXPECT_EQ(button->valueText->text(), "0.50");
    // A tenth of the 100 units, the largest step a held key can reach.
    EXPECT_EQ(button->maxVelocity(), 10);
}

TEST_F(SliderButtonTest, AHeldDirectionAcceleratesUpToATenthOfTheRange) {
    auto button = MakeSlider(Kelmo::SliderToggleButton::SliderBehavior::Floats, 0, 1);
    auto changes = std::make_shared<std::vector<float>>();
    button->onSliderValueChanged += Action<float>::Handler::Bind(changes.get(), [changes](float v) { changes->push_back(v); });
    button->isOn(true);
    // Press, then 0.35 s to the first repeat, then ten repeats a second.
    std::vector<float> values = HoldAndRead(button, keyboard->rightArrowKey(), 150);
    // Turns the values per frame into the steps between them; frames without a move add nothing.
    std::vector<float> moves;
    float last = 0;
    for (float v : values) {
        if (v != last) moves.push_back(v - last);
        last = v;
    }
    // An assertion that stops the test, because the checks below index up to moves[11].
    ASSERT_GE(moves.size(), 12u);
    // Each repeat moves one unit more than the last: 1, 2, 3 up to 10, which adds up to 55. The
    // next two steps of 10 reach 75, so the end at 100 does not cut them short.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(moves[static_cast<size_t>(i)], static_cast<float>(i + 1)) << i;
    EXPECT_EQ(moves[10], 10.0f);
    EXPECT_EQ(moves[11], 10.0f);
    // One callback for each real move: repeats that arrive when the slider is already at its end
    // raise none.
    EXPECT_EQ(changes->size(), moves.size());
    // The callback carries the value and not the slider's units: the first step of one unit
    // arrives as 0.01.
    EXPECT_FLOAT_EQ(changes->front(), 0.01f);
}

TEST_F(SliderButtonTest, StringsShowTheOptionAndSmallRangesMoveOncePerPress) {
    auto button = MakeSlider(Kelmo::SliderToggleButton::SliderBehavior::Strings, 0, 0, {"low", "mid", "high", "ultra"});
    // The range comes from the options and not from the zeros passed in: four options give the
    // indices 0 to 3.
    EXPECT_EQ(button->slider->maxValue(), 3);
    EXPECT_EQ(button->valueText->text(), "low");
    button->isOn(true);
    // 100 frames are about 1.56 s, long enough for many repeats, yet only the press itself moves
    // the slider.
    HoldAndRead(button, keyboard->rightArrowKey(), 100);
    EXPECT_EQ(button->slider->value(), 1) << "maxVelocity is 0 below 10 units";
    EXPECT_EQ(button->valueText->text(), "mid");
    button->isOn(false);
    HoldAndRead(button, keyboard->rightArrowKey(), 5);
    EXPECT_EQ(button->slider->value(), 1) << "only while on";
}

TEST_F(SliderButtonTest, DecreaseWinsWhenBothDirectionsRepeat) {
    auto button = MakeSlider(Kelmo::SliderToggleButton::SliderBehavior::Ints, 0, 100);
    button->value(50);
    EXPECT_EQ(button->valueText->text(), "50");
    button->isOn(true);
    // Both keys are down before the one step, so the same update sees both. 49 shows that the left
    // key's step is applied and the right one's neither cancels nor replaces it.
    Harness::Press(keyboard->leftArrowKey());
    Harness::Press(keyboard->rightArrowKey());
    Step();
    EXPECT_EQ(button->slider->value(), 49);
}

TEST_F(SliderButtonTest, NoOptionsShowNothingAndIndexNothing) {
    // With no options there is no entry for the current value to pick, so setting up the row has
    // to manage without looking one up.
    auto button = MakeSlider(Kelmo::SliderToggleButton::SliderBehavior::Strings, 0, 0);
    EXPECT_EQ(button->valueText->text(), "");
}

} // namespace
