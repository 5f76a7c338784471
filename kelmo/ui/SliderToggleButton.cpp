/*
 * Keeps a slider, its value text and its track layout in step for three kinds of value. Setters
 * store a setting and call UpdateSlider, which pushes range and position to the slider and
 * rewrites the text. Dragging and the navigation input in Update both move the slider itself,
 * whose change event reaches OnNewSliderValue, and from there onSliderValueChanged. isUpdating
 * separates those outside moves from the ones UpdateSlider makes.
 */
#include "kelmo/ui/SliderToggleButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Mathf.h"
#include "engine/text/Number.h"
#include "engine/ui/LayoutRebuilder.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(SliderToggleButton, "Kelmo") {
    type.Field("slider", &SliderToggleButton::slider);
    type.Field("valueText", &SliderToggleButton::valueText);
    type.Field("labelRect", &SliderToggleButton::labelRect);
    type.Field("trackRect", &SliderToggleButton::trackRect);
    type.Field("axis", &SliderToggleButton::axis);
    type.Field("context", &SliderToggleButton::context);
    type.Field("_sliderBehavior", &SliderToggleButton::_sliderBehavior, FieldAccess::Private);
    type.Field("_minValue", &SliderToggleButton::_minValue, FieldAccess::Private);
    type.Field("_maxValue", &SliderToggleButton::_maxValue, FieldAccess::Private);
    type.Field("_decimalPlaces", &SliderToggleButton::_decimalPlaces, FieldAccess::Private);
    type.Field("_options", &SliderToggleButton::_options, FieldAccess::Private);
}

namespace {
// The whole part, as the runtime's cast to int truncates.
float Whole(float v) { return std::trunc(v); }
} // namespace

// Slider units per 1.0 of value: 2 decimal places give 100, so a slider position of 125 means
// 1.25.
float SliderToggleButton::Scale() const { return Mathf::Pow(10.0f, static_cast<float>(_decimalPlaces)); }

void SliderToggleButton::sliderBehavior(SliderBehavior value) {
    _sliderBehavior = value;
    UpdateSlider();
}
void SliderToggleButton::minValue(float value) {
    _minValue = value;
    UpdateSlider();
}
void SliderToggleButton::maxValue(float value) {
    _maxValue = value;
    UpdateSlider();
}
void SliderToggleButton::decimalPlaces(int32_t value) {
    _decimalPlaces = value;
    UpdateSlider();
}
void SliderToggleButton::options(std::vector<String> value) {
    _options = std::move(value);
    UpdateSlider();
}

float SliderToggleButton::value() const {
    if (_sliderBehavior == SliderBehavior::Floats) return Whole(slider->value()) / Scale();
    return slider->value();
}

void SliderToggleButton::value(float x) {
    if (_sliderBehavior == SliderBehavior::Floats)
        slider->value(Whole(x * Scale()));
    else
        slider->value(x);
    UpdateSlider();
}

// A range of 0 to 250 allows 25 units per tick, 0 to 50 allows 5, and 0 to 9 gives 0.
int32_t SliderToggleButton::maxVelocity() const {
    const float range = std::fabs(slider->maxValue() - slider->minValue());
    return Mathf::ToInt32(Whole(range)) / 10;
}

float SliderToggleButton::GetRoundedFloatValue(int32_t sliderValue) const {
    return static_cast<float>(sliderValue) / Scale();
}

// Truncates toward zero: at 2 decimal places 1.257 becomes 125 and -1.257 becomes -125.
int32_t SliderToggleButton::GetSliderIntValue(float value) const { return Mathf::ToInt32(Whole(value * Scale())); }

void SliderToggleButton::UpdateSlider() {
    // The range and value writes below can raise the slider's change event. Without this flag
    // OnNewSliderValue would enter UpdateSlider again and announce half-updated values.
    isUpdating = true;
    try {
        switch (_sliderBehavior) {
        case SliderBehavior::Floats: {
            const float s = Scale();
            slider->minValue(_minValue * s);
            slider->maxValue(_maxValue * s);
            slider->wholeNumbers(true);
            // Re-applied so the slider clamps it into its new range.
            slider->value(s * (Whole(slider->value()) / s));
            valueText->text(ZeRere::ShowDecimals(value(), _decimalPlaces));
            break;
        }
        case SliderBehavior::Ints:
            slider->minValue(_minValue);
            slider->maxValue(_maxValue);
            slider->wholeNumbers(true);
            slider->value(slider->value());
            valueText->text(Engine::ToString(Mathf::ToInt32(Whole(value()))));
            break;
        case SliderBehavior::Strings: {
            slider->minValue(0.0f);
            // The size is made signed before 1 is taken off, so an empty list gives -1 and not a
            // huge unsigned number. Three options give the range 0 to 2.
            slider->maxValue(static_cast<float>(static_cast<int32_t>(_options.size()) - 1));
            slider->wholeNumbers(true);
            slider->value(slider->value());
            // With no options the text is empty: the index never leaves the array.
            const int32_t index = Mathf::ToInt32(Whole(value()));
            const bool inside = index >= 0 && index < static_cast<int32_t>(_options.size());
            valueText->text(inside ? _options[static_cast<size_t>(index)] : String(""));
            break;
        }
        }
    } catch (...) {
        // A flag left set would make OnNewSliderValue ignore every later change.
        isUpdating = false;
        throw;
    }
    isUpdating = false;

    // The label's width depends on the text just written, so the layout is rebuilt now, before the
    // width is read. A width of 80 insets the track by 40 at each end, leaving room for half the
    // label there.
    LayoutRebuilder::ForceRebuildLayoutImmediate(labelRect);
    const float w = labelRect->sizeDelta().x;
    const Vector2 low = trackRect->offsetMin();
    const Vector2 high = trackRect->offsetMax();
    trackRect->offsetMin(Vector2(0.5f * w, low.y));
    trackRect->offsetMax(Vector2(-0.5f * w, high.y));
}

void SliderToggleButton::OnNewSliderValue(float) {
    if (isUpdating) return;
    // Refreshes the text before listeners run. They receive value(), in the kind's units, and not
    // the raw slider position passed in.
    UpdateSlider();
    onSliderValueChanged.Invoke(value());
}

// OnEnable and OnDisable each build their own delegate here, so removal depends on the two
// comparing equal.
Delegate<void(float)> SliderToggleButton::SliderListener() {
    // Held by the slider's event: a weak handle, so a freed button is never called.
    Ref<SliderToggleButton> self(this);
    return Delegate<void(float)>::Bind(this, [self](float v) {
        if (SliderToggleButton* button = self.unchecked()) button->OnNewSliderValue(v);
    });
}

void SliderToggleButton::OnEnable() {
    ToggleButton::OnEnable();
    // Runs before the listener is added, so setting up the slider is not announced as a change.
    UpdateSlider();
    if (Application::isPlaying()) slider->onValueChanged.AddListener(SliderListener());
}

void SliderToggleButton::OnDisable() {
    ToggleButton::OnDisable();
    if (Application::isPlaying() && slider) slider->onValueChanged.RemoveListener(SliderListener());
}

void SliderToggleButton::Update() {
    if (!isOn()) return;
    KelmoInput* input = KelmoInput::I.get();
    if (!input) return;
    const bool horizontal = axis == Axis::Horizontal;
    const bool decreaseDown = horizontal ? input->IsLeftButtonDown(context) : input->IsUpButtonDown(context);
    const bool increaseDown = horizontal ? input->IsRightButtonDown(context) : input->IsDownButtonDown(context);
    const bool decrease = horizontal ? input->IsLeftButtonRepeating(context) : input->IsUpButtonRepeating(context);
    const bool increase = horizontal ? input->IsRightButtonRepeating(context) : input->IsDownButtonRepeating(context);
    // A new press restarts the acceleration. With a range of 50 a held direction then moves by 1,
    // 2, 3, 4, 5 and stays at 5.
    if (decreaseDown || increaseDown) velocity = 1;
    // Decrease wins when both directions repeat in one frame. Frames without a repeat return
    // early, so velocity grows per repeat tick and not per frame.
    if (decrease)
        slider->value(slider->value() - static_cast<float>(velocity));
    else if (increase)
        slider->value(slider->value() + static_cast<float>(velocity));
    else
        return;
    // Under 10 units of range this sets velocity to 0, so further repeats add nothing until the
    // next press sets it back to 1.
    velocity = std::min(velocity + 1, maxVelocity());
}

} // namespace Kelmo
