#pragma once
// SettingsOptionView: one row of a settings page, bound to one key of a
// category's state. The row is a ToggleButton (on the same object) in the
// page's group; its choices (toggles of `group`, or a slider) form a group of
// their own. Left or right on the selected row, or a click on it, moves the
// focus into the choices; up or down hands it back to the group that had it.
// A choice stores into the live state at once and marks it dirty; showing a
// stored value writes nothing and raises no value callback.
//
// Int kinds store the choice's position (or the slider value truncated
// towards zero) plus intOffset, and show the stored value minus it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/settings/SettingsState.h"
#include "kelmo/ui/SliderToggleButton.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace Kelmo {

enum class ControlType : int32_t {
    Custom = 0,
    BoolToggle = 1,
    IntToggleList = 2,
    IntSlider = 3,
    IntDropdown = 4,
    FloatSlider = 5,
};

class SettingsOptionView : public Engine::MonoBehaviour {
    ENGINE_TYPE(SettingsOptionView, Engine::MonoBehaviour)
public:
    SettingsOptionView() = default;

    Engine::Action<Engine::String, int32_t> onIntValueChanged;
    Engine::Action<Engine::String, float> onFloatValueChanged;

    // Serialized.
    Engine::Ref<ToggleButtonGroup> group;
    ControlType controlType = ControlType::Custom;
    Engine::String optionKey;
    int32_t intOffset = 0;

    std::shared_ptr<SettingsState> saveState;
    bool wasSelected = false;
    Engine::Ref<ToggleButtonGroup> previousFocusedGroup;
    std::vector<Engine::Ref<ToggleButton>> childToggles;
    Engine::Ref<SliderToggleButton> slider;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    bool isShowingSavedValue = false;

    bool isStandardOption() const noexcept {
        return controlType >= ControlType::BoolToggle && controlType <= ControlType::FloatSlider;
    }
    bool isBool() const noexcept { return controlType == ControlType::BoolToggle; }
    bool isInt() const noexcept {
        return controlType == ControlType::IntToggleList || controlType == ControlType::IntSlider ||
               controlType == ControlType::IntDropdown;
    }
    bool isFloat() const noexcept { return controlType == ControlType::FloatSlider; }
    bool isSlider() const noexcept {
        return controlType == ControlType::IntSlider || controlType == ControlType::FloatSlider;
    }
    // The row's own toggle.
    Engine::Ref<ToggleButton> groupToggle() const;

    void SetState(std::shared_ptr<SettingsState> state);
    void ClearState();
    void ShowSavedValue();
    Engine::Coroutine ShowSavedValueNextFrame();
    void FocusGroup();
    void OnGroupLoseFocus();
    void OnGroupConfirm();
    void OnGroupCancel();
    void OnClick(Engine::Ref<ToggleButton> toggle);
    void OnNewSliderValue(float value);
    // The toggle buttons below the row whose toggle group is `group` (active ones only).
    std::vector<Engine::Ref<ToggleButton>> GetChildToggleButtons() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void MarkDirty();
    bool subscribed_ = false;
};

} // namespace Kelmo
