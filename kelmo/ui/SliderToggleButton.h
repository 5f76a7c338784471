#pragma once
// SliderToggleButton: a ToggleButton with a value slider that shows floats
// with fixed decimals, integers or one of a list of texts, and that the
// navigation intents of its context move while the button is on. The engine
// slider always holds whole numbers: value x 10^decimals for Floats, the value
// for Ints, the option's index for Strings. A held direction accelerates by
// one slider unit per repeat tick, up to a tenth of the range (integer
// division, so ranges under 10 units move once per press only).
#include <cstdint>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "kelmo/ui/ToggleButton.h"

namespace Kelmo {

class SliderToggleButton : public ToggleButton {
    ENGINE_TYPE(SliderToggleButton, ToggleButton)
public:
    enum class SliderBehavior : int32_t { Floats = 0, Ints = 1, Strings = 2 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    SliderToggleButton() = default;

    Engine::Action<float> onSliderValueChanged;

    // Serialized.
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::TMP_Text> valueText;
    Engine::Ref<Engine::RectTransform> labelRect;
    Engine::Ref<Engine::RectTransform> trackRect;
    Axis axis = Axis::Horizontal;
    Engine::String context = "Default";
    SliderBehavior _sliderBehavior = SliderBehavior::Floats;
    float _minValue = 0.0f;
    float _maxValue = 0.0f;
    int32_t _decimalPlaces = 2;
    std::vector<Engine::String> _options;

    int32_t velocity = 1;
    bool isUpdating = false;

    // Each setter stores the value and updates the slider.
    SliderBehavior sliderBehavior() const noexcept { return _sliderBehavior; }
    void sliderBehavior(SliderBehavior value);
    float minValue() const noexcept { return _minValue; }
    void minValue(float value);
    float maxValue() const noexcept { return _maxValue; }
    void maxValue(float value);
    int32_t decimalPlaces() const noexcept { return _decimalPlaces; }
    void decimalPlaces(int32_t value);
    const std::vector<Engine::String>& options() const noexcept { return _options; }
    void options(std::vector<Engine::String> value);

    // In the kind's units (Floats: slider units / 10^decimals, truncated).
    float value() const;
    void value(float x);
    // Whole part of |slider range| / 10.
    int32_t maxVelocity() const;

    void UpdateSlider();
    float GetRoundedFloatValue(int32_t sliderValue) const;
    int32_t GetSliderIntValue(float value) const;
    // The listener of slider.onValueChanged.
    void OnNewSliderValue(float sliderValue);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Scale() const;
    Engine::Delegate<void(float)> SliderListener();
};

} // namespace Kelmo
