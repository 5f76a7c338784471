#pragma once
// The settings tree: the root BaseSettings with a graphics child and an audio
// child. Field names are the keys ("graphics.uiScale", "audio.busVolume0").
// Built from defaults at every start; never stored.
#include <cstdint>
#include <memory>

#include "kelmo/settings/SettingsState.h"

namespace Kelmo {

class BaseGraphicsSettings : public SettingsState {
    ENGINE_TYPE(BaseGraphicsSettings, SettingsState)
public:
    BaseGraphicsSettings() = default;

    float uiScale = 0.0f;
    // A DisplayMode value.
    int32_t displayMode = 0;
    int32_t resolutionWidth = 0;
    int32_t resolutionHeight = 0;

    // UI scale 1, exclusive full screen, the last supported resolution (the
    // current screen size when the platform reports none).
    void ResetToDefaults() override;
};

class BaseAudioSettings : public SettingsState {
    ENGINE_TYPE(BaseAudioSettings, SettingsState)
public:
    BaseAudioSettings() = default;

    // One volume per sound bus.
    float busVolume0 = 0.0f;
    float busVolume1 = 0.0f;
    float busVolume2 = 0.0f;

    void ResetToDefaults() override;
};

class BaseSettings : public SettingsState {
    ENGINE_TYPE(BaseSettings, SettingsState)
public:
    // Both children exist from the start; their values stay zero until a reset.
    BaseSettings();

    std::shared_ptr<BaseGraphicsSettings> graphics;
    std::shared_ptr<BaseAudioSettings> audio;

    // Graphics first, then audio.
    void ResetToDefaults() override;
};

} // namespace Kelmo
