/*
 * Keeps one settings row and its stored value in step, in both directions. SetState hands over the
 * state; ShowSavedValue reads the value from it and puts it on the toggles or the slider, while
 * clicks and slider moves go back into it through OnClick and OnNewSliderValue. Since setting a
 * control can raise the same events as the player does, isShowingSavedValue separates the two.
 * Focus takes a round trip: FocusGroup remembers the group that had it, and OnGroupLoseFocus
 * returns it there.
 */
#include "kelmo/menus/SettingsOptionView.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/text/Number.h"
#include "engine/ui/RectTransform.h"
#include "kelmo/input/KelmoInput.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsOptionView, "Kelmo") {
    type.Field("group", &SettingsOptionView::group);
    type.Field("controlType", &SettingsOptionView::controlType);
    type.Field("optionKey", &SettingsOptionView::optionKey);
    type.Field("intOffset", &SettingsOptionView::intOffset);
}

namespace {

using Handler = Engine::Delegate<void()>;
using SliderHandler = Engine::Delegate<void(float)>;

Engine::String NameOf(const Engine::Component& c) { return "'" + c.gameObject()->name() + "'"; }

Engine::Ref<Engine::RectTransform> RectOf(const Engine::Ref<ToggleButtonGroup>& group) {
    return group->GetComponent<Engine::RectTransform>();
}

} // namespace

Engine::Ref<ToggleButton> SettingsOptionView::groupToggle() const { return GetComponent<ToggleButton>(); }

void SettingsOptionView::OnEnable() {
    Engine::Ref<ToggleButton> own = groupToggle();
    if (own) own->onClicked += Handler(this, &SettingsOptionView::FocusGroup);
    if (group) {
        group->onLoseFocus += Handler(this, &SettingsOptionView::OnGroupLoseFocus);
        group->onConfirm += Handler(this, &SettingsOptionView::OnGroupConfirm);
        group->onCancel += Handler(this, &SettingsOptionView::OnGroupCancel);
    }
    // A custom row keeps only the focus handling above; its choices are left alone, and OnDisable
    // stops at the same point through isStandardOption.
    if (controlType == ControlType::Custom) return;

    childToggles = GetChildToggleButtons();
    Engine::Ref<SettingsOptionView> self(this);
    for (const Engine::Ref<ToggleButton>& toggle : childToggles) {
        Engine::Ref<ToggleButton> choice = toggle;
        toggle->onClicked.Clear();
        // Both held weakly: the toggle is part of the row's own tree.
        toggle->onClicked += Handler::Bind(toggle.get(), [self, choice] {
            if (self) self->OnClick(choice);
        });
    }
    if (isSlider()) {
        slider = GetComponentInChildren<SliderToggleButton>(true);
        if (slider) slider->onSliderValueChanged += SliderHandler(this, &SettingsOptionView::OnNewSliderValue);
    }
    // State set while the row was disabled is shown from here, as SetState shows it at once only
    // on an active row.
    if (saveState) StartCoroutine(ShowSavedValueNextFrame());
}

void SettingsOptionView::OnDisable() {
    Engine::Ref<ToggleButton> own = groupToggle();
    if (own) own->onClicked -= Handler(this, &SettingsOptionView::FocusGroup);
    if (group) {
        group->onLoseFocus -= Handler(this, &SettingsOptionView::OnGroupLoseFocus);
        group->onConfirm -= Handler(this, &SettingsOptionView::OnGroupConfirm);
        group->onCancel -= Handler(this, &SettingsOptionView::OnGroupCancel);
    }
    if (!isStandardOption()) return;
    for (const Engine::Ref<ToggleButton>& toggle : childToggles)
        if (toggle) toggle->onClicked.Clear();
    if (isSlider()) {
        if (slider) slider->onSliderValueChanged -= SliderHandler(this, &SettingsOptionView::OnNewSliderValue);
        slider.reset();
    }
}

std::vector<Engine::Ref<ToggleButton>> SettingsOptionView::GetChildToggleButtons() const {
    std::vector<Engine::Ref<ToggleButton>> out;
    if (!group) return out;
    // The row's own toggle belongs to the page's group, so the owner test leaves it out; were it
    // included, OnEnable would clear the FocusGroup handler it has just added.
    for (const Engine::Ref<ToggleButton>& toggle : GetComponentsInChildren<ToggleButton>(false)) {
        Engine::Ref<Engine::ToggleGroup> owner = toggle->group();
        if (owner && owner.get() == static_cast<Engine::ToggleGroup*>(group.get())) out.push_back(toggle);
    }
    return out;
}

void SettingsOptionView::SetState(std::shared_ptr<SettingsState> state) {
    saveState = std::move(state);
    if (Engine::String::IsNullOrEmpty(optionKey)) Engine::Debug::LogError("SettingsOptionView " + NameOf(*this) + " has no option key.", this);
    if (isActiveAndEnabled()) ShowSavedValue();
}

void SettingsOptionView::ClearState() { saveState.reset(); }

Engine::Coroutine SettingsOptionView::ShowSavedValueNextFrame() {
    // Gives the toggles and the slider enabled along with the row a frame to finish their own
    // start-up before a value is put on them.
    co_yield nullptr;
    ShowSavedValue();
}

void SettingsOptionView::ShowSavedValue() {
    if (!saveState) {
        Engine::Debug::LogError("SettingsOptionView " + NameOf(*this) + " has no state to show.", this);
        return;
    }
    // Resets the flag on every way out, the break on a bad position and exceptions included; left
    // set, it would make the row ignore the player's input.
    struct Showing {
        bool& flag;
        explicit Showing(bool& f) : flag(f) { flag = true; }
        ~Showing() { flag = false; }
    } showing(isShowingSavedValue);

    if (isInt()) intValue = saveState->GetInt(optionKey);
    else if (isBool()) boolValue = saveState->GetBool(optionKey);
    else if (isFloat()) floatValue = saveState->GetFloat(optionKey);

    switch (controlType) {
    case ControlType::Custom:
        Engine::Debug::LogWarning("SettingsOptionView " + NameOf(*this) + " is a custom option and has no value to show.", this);
        break;
    case ControlType::BoolToggle:
        Engine::Debug::LogWarning("SettingsOptionView: bool toggles do not show their value yet.", this);
        break;
    case ControlType::IntDropdown:
        Engine::Debug::LogWarning("SettingsOptionView: int dropdowns do not show their value yet.", this);
        break;
    case ControlType::IntToggleList: {
        // Needs group to be set. The sorted list is built here only if there is none yet, whereas
        // OnClick builds it anew each time.
        if (!group->sortedToggles) group->BuildSortedToggleList(RectOf(group));
        // With intOffset 1, a stored 3 gives position 2, the third choice, and a stored 0 gives
        // -1, which is logged and turns no toggle on.
        const int32_t position = intValue - intOffset;
        const int32_t count = group->sortedToggles ? group->sortedToggles->Count() : 0;
        if (position < 0 || position >= count) {
            Engine::Debug::LogError("SettingsOptionView " + NameOf(*this) + ": position " + Engine::ToString(position) +
                                " is outside its " + Engine::ToString(count) + " choices.",
                            this);
            break;
        }
        (*group->sortedToggles)[position]->isOn(true);
        break;
    }
    case ControlType::IntSlider:
        if (slider) slider->value(static_cast<float>(intValue - intOffset));
        break;
    case ControlType::FloatSlider:
        if (slider) slider->value(floatValue);
        break;
    }
}

void SettingsOptionView::OnClick(Engine::Ref<ToggleButton> toggle) {
    if (isShowingSavedValue) return;
    if (controlType == ControlType::IntToggleList && toggle) {
        group->BuildSortedToggleList(RectOf(group));
        // The reverse of ShowSavedValue: the third choice has index 2 and, with intOffset 1, is
        // stored as 3.
        const int32_t value =
            group->sortedToggles->IndexOf(Engine::Ref<Engine::Toggle>(toggle)) + intOffset;
        // Listeners run before the value is stored, so one that reads the state here still finds
        // the old value.
        onIntValueChanged.Invoke(optionKey, value);
        if (saveState) saveState->SetInt(optionKey, value);
    }
    MarkDirty();
}

void SettingsOptionView::OnNewSliderValue(float x) {
    if (isShowingSavedValue) return;
    if (isInt()) {
        // With intOffset 1, a slider at 2.9 stores 3 and one at -0.5 stores 1, as truncation takes
        // both towards zero.
        const int32_t value = static_cast<int32_t>(std::trunc(x)) + intOffset;
        onIntValueChanged.Invoke(optionKey, value);
        if (saveState) saveState->SetInt(optionKey, value);
    } else if (isFloat()) {
        onFloatValueChanged.Invoke(optionKey, x);
        if (saveState) saveState->SetFloat(optionKey, x);
    }
    MarkDirty();
}

void SettingsOptionView::MarkDirty() {
    if (saveState) saveState->isDirty(true);
}

void SettingsOptionView::FocusGroup() {
    // Has to be read before LoseFocusAll, after which there would be no focused group left to
    // remember.
    previousFocusedGroup = ToggleButtonGroup::GetFocusedGroup(ToggleButtonGroup::DefaultContext);
    ToggleButtonGroup::LoseFocusAll(ToggleButtonGroup::DefaultContext);
    Engine::Ref<Engine::Toggle> start;
    if (controlType == ControlType::IntToggleList && group->sortedToggles) {
        for (const Engine::Ref<Engine::Toggle>& toggle : group->sortedToggles->items())
            if (toggle && toggle->isOn()) {
                start = toggle;
                break;
            }
    }
    group->Focus(start);
}

void SettingsOptionView::OnGroupLoseFocus() {
    if (!Engine::Application::isPlaying() || !previousFocusedGroup) return;
    Engine::Ref<ToggleButtonGroup> previous = previousFocusedGroup;
    // Cleared before Focus is called, so a further loss of focus raised during that call finds
    // nothing to return to and stops there.
    previousFocusedGroup.reset();
    previous->Focus();
}

void SettingsOptionView::OnGroupConfirm() {
    if (saveState) ShowSavedValue();
}

// Cancelling does not bring back an earlier value: choices are stored as they are made, so this
// shows the latest one.
void SettingsOptionView::OnGroupCancel() {
    if (saveState) ShowSavedValue();
}

void SettingsOptionView::Update() {
    const Engine::Ref<KelmoInput>& input = KelmoInput::I;
    const Engine::String context = ToggleButtonGroup::DefaultContext;
    if (group && group->isFocused() && input &&
        (input->IsUpButtonDown(context) || input->IsDownButtonDown(context)))
        group->LoseFocus();

    Engine::Ref<ToggleButton> own = groupToggle();
    if (!own || !own->isSelected) {
        // Reset on deselection, so the wait of one update below applies to each new selection.
        wasSelected = false;
        return;
    }
    if (!wasSelected) {
        // The press that selected the row does not also open it.
        wasSelected = true;
        return;
    }
    if (input && (input->IsLeftButtonDown(context) || input->IsRightButtonDown(context))) own->isOn(true);
}

} // namespace Kelmo
