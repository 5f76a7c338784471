#pragma once
// GraphicsCategoryView: the graphics settings page. Besides the standard
// option rows it has a UI-scale slider whose values go straight to its
// listeners (the canvases follow at once), and a resolution dropdown filled
// from the screen's supported resolutions. The resolution and display-mode
// rows are shown only where the platform lets the game change resolution.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "kelmo/menus/SettingsCategoryView.h"
#include "kelmo/ui/DropdownToggleButton.h"
#include "kelmo/ui/SliderToggleButton.h"

namespace Kelmo {

class GraphicsCategoryView : public SettingsCategoryView {
    ENGINE_TYPE(GraphicsCategoryView, SettingsCategoryView)
public:
    // The field names of BaseGraphicsSettings.
    static constexpr const char* DefaultResolutionWidthKey = "resolutionWidth";
    static constexpr const char* DefaultResolutionHeightKey = "resolutionHeight";
    static constexpr const char* DefaultDisplayModeKey = "displayMode";
    static constexpr const char* DefaultUIScaleKey = "uiScale";

    GraphicsCategoryView() = default;

    Engine::Action<float> onUIScaleChanged;
    // Width, then height.
    Engine::Action<int32_t, int32_t> onResolutionChanged;

    // Serialized.
    Engine::Ref<SliderToggleButton> uiSlider;
    Engine::Ref<Engine::Component> displayModeOption;
    Engine::Ref<Engine::Component> resolutionOption;
    Engine::Ref<DropdownToggleButton> resolutionDropdown;
    Engine::String resolutionWidthKey = DefaultResolutionWidthKey;
    Engine::String resolutionHeightKey = DefaultResolutionHeightKey;
    Engine::String displayModeKey = DefaultDisplayModeKey;
    Engine::String uiScaleKey = DefaultUIScaleKey;

    // The dropdown's entries as (width, height), in the screen's order.
    std::vector<std::pair<int32_t, int32_t>> resolutions;

    void Show() override;
    // Rebuilds `resolutions` and yields the labels; `index` is the last entry
    // matching the stored size, or the last entry when none does (-1 when the
    // screen reports no resolution).
    Engine::List<Engine::String> SetupResolutionList(int32_t& index);
    void ShowSavedResolution();
    void OnNewUISliderValue(float value);
    // An index outside `resolutions` is logged and ignored.
    void OnNewResolutionChoice(int32_t index);

    // "16:9" for 1920 by 1080.
    static Engine::String AspectText(int32_t width, int32_t height);
    // "1920 x 1080 (16:9)".
    static Engine::String ResolutionLabel(int32_t width, int32_t height);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Kelmo
