/*
 * Shows the graphics page: a UI scale slider, a display mode option and a dropdown of the screen's
 * resolutions. SetupResolutionList builds the labels and the resolutions list side by side, and
 * the dropdown later answers with an index into that list. Resolution choices and slider moves
 * leave as events; this code reads the stored size but does not write it.
 */
#include "kelmo/menus/GraphicsCategoryView.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

// The key fields name entries of the category state; the controller reads the same fields, so both
// work on the same entries.
ENGINE_DEFINE_TYPE(GraphicsCategoryView, "Kelmo") {
    type.Field("uiSlider", &GraphicsCategoryView::uiSlider);
    type.Field("displayModeOption", &GraphicsCategoryView::displayModeOption);
    type.Field("resolutionOption", &GraphicsCategoryView::resolutionOption);
    type.Field("resolutionDropdown", &GraphicsCategoryView::resolutionDropdown);
    type.Field("resolutionWidthKey", &GraphicsCategoryView::resolutionWidthKey);
    type.Field("resolutionHeightKey", &GraphicsCategoryView::resolutionHeightKey);
    type.Field("displayModeKey", &GraphicsCategoryView::displayModeKey);
    type.Field("uiScaleKey", &GraphicsCategoryView::uiScaleKey);
}

namespace {

using SliderHandler = Engine::Delegate<void(float)>;
using ChoiceHandler = Engine::Delegate<void(int32_t)>;

// Euclid's method: 1920 and 1080 leave 840, 240, 120 and then 0, so the result is 120. Two zeros
// give 0, which AspectText has to handle.
int32_t GreatestCommonDivisor(int32_t a, int32_t b) {
    while (b != 0) {
        const int32_t rest = a % b;
        a = b;
        b = rest;
    }
    // The remainder takes the sign of the dividend in C++, so a can end up negative.
    return a < 0 ? -a : a;
}

Engine::String Text(int32_t value) { return Engine::String(std::to_string(value)); }

} // namespace

Engine::String GraphicsCategoryView::AspectText(int32_t width, int32_t height) {
    int32_t g = GreatestCommonDivisor(width, height);
    // A zero-sized entry has no ratio; show it as it is rather than divide by zero.
    if (g == 0) g = 1;
    // 1920 by 1080 becomes 16:9. Nothing is rounded to a familiar ratio: 1366 by 768 shares only 2
    // and becomes 683:384.
    return Text(width / g) + ":" + Text(height / g);
}

Engine::String GraphicsCategoryView::ResolutionLabel(int32_t width, int32_t height) {
    return Text(width) + " x " + Text(height) + " (" + AspectText(width, height) + ")";
}

void GraphicsCategoryView::OnEnable() {
    SettingsCategoryView::OnEnable();
    if (uiSlider) uiSlider->onSliderValueChanged += SliderHandler(this, &GraphicsCategoryView::OnNewUISliderValue);
    if (resolutionDropdown)
        resolutionDropdown->onChoiceChanged += ChoiceHandler(this, &GraphicsCategoryView::OnNewResolutionChoice);
}

void GraphicsCategoryView::OnDisable() {
    SettingsCategoryView::OnDisable();
    if (uiSlider) uiSlider->onSliderValueChanged -= SliderHandler(this, &GraphicsCategoryView::OnNewUISliderValue);
    if (resolutionDropdown)
        resolutionDropdown->onChoiceChanged -= ChoiceHandler(this, &GraphicsCategoryView::OnNewResolutionChoice);
}

void GraphicsCategoryView::Show() {
    SettingsCategoryView::Show();
    const bool allowed = PlatformState::canChangeResolution();
    // Where the platform cannot change the resolution, both options are hidden and the list is not
    // built here.
    if (displayModeOption) displayModeOption->gameObject()->SetActive(allowed);
    if (resolutionOption) resolutionOption->gameObject()->SetActive(allowed);
    if (allowed) ShowSavedResolution();
}

Engine::List<Engine::String> GraphicsCategoryView::SetupResolutionList(int32_t& index) {
    resolutions.clear();
    int32_t storedWidth = 0;
    int32_t storedHeight = 0;
    if (categoryState) {
        storedWidth = categoryState->GetInt(resolutionWidthKey);
        storedHeight = categoryState->GetInt(resolutionHeightKey);
    }
    const std::vector<Engine::Resolution> supported = Engine::Screen::resolutions();
    // The fallback when no entry matches the stored size is the last entry: 2 for three entries,
    // -1 for none.
    index = static_cast<int32_t>(supported.size()) - 1;
    Engine::List<Engine::String> labels;
    for (size_t i = 0; i < supported.size(); ++i) {
        const int32_t width = supported[i].width();
        const int32_t height = supported[i].height();
        labels.Add(ResolutionLabel(width, height));
        // Added for every entry, duplicates too, so that position i here is label i in the
        // dropdown.
        resolutions.emplace_back(width, height);
        // Entries differing only in refresh rate match alike; the last one wins.
        if (categoryState && width == storedWidth && height == storedHeight) index = static_cast<int32_t>(i);
    }
    return labels;
}

void GraphicsCategoryView::ShowSavedResolution() {
    int32_t index = -1;
    Engine::List<Engine::String> labels = SetupResolutionList(index);
    // With no entries the dropdown shows its placeholder and selects nothing.
    if (resolutionDropdown) resolutionDropdown->SetChoices(labels, index);
}

void GraphicsCategoryView::OnNewUISliderValue(float value) { onUIScaleChanged.Invoke(value); }

void GraphicsCategoryView::OnNewResolutionChoice(int32_t index) {
    // The negative test comes before the cast, which would turn -1 into a huge number; an empty
    // list refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= resolutions.size()) {
        Engine::Debug::LogError("GraphicsCategoryView: resolution choice " + Text(index) + " is outside the " +
                                    Text(static_cast<int32_t>(resolutions.size())) + " resolutions.",
                                this);
        return;
    }
    const std::pair<int32_t, int32_t>& chosen = resolutions[static_cast<size_t>(index)];
    onResolutionChanged.Invoke(chosen.first, chosen.second);
}

} // namespace Kelmo
