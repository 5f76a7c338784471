/*
 * Registers the fields of the settings tree and fills them with defaults. The root's constructor
 * creates both children, and its reset then calls theirs in turn. The resolution is the one
 * default read from the running screen; the others are constants.
 */
#include "kelmo/settings/BaseSettings.h"

#include <vector>

#include "engine/core/Screen.h"
#include "engine/core/Exceptions.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(SettingsState, "Kelmo") {}

ENGINE_DEFINE_TYPE(BaseGraphicsSettings, "Kelmo") {
    type.Field("uiScale", &BaseGraphicsSettings::uiScale);
    type.Field("displayMode", &BaseGraphicsSettings::displayMode);
    type.Field("resolutionWidth", &BaseGraphicsSettings::resolutionWidth);
    type.Field("resolutionHeight", &BaseGraphicsSettings::resolutionHeight);
}

ENGINE_DEFINE_TYPE(BaseAudioSettings, "Kelmo") {
    type.Field("busVolume0", &BaseAudioSettings::busVolume0);
    type.Field("busVolume1", &BaseAudioSettings::busVolume1);
    type.Field("busVolume2", &BaseAudioSettings::busVolume2);
}

ENGINE_DEFINE_TYPE(BaseSettings, "Kelmo") {
    // The children are states held by pointer, so they are registered through StateChildField and
    // not as plain values like the fields above.
    StateChildField(type, "graphics", &BaseSettings::graphics);
    StateChildField(type, "audio", &BaseSettings::audio);
}

namespace {
constexpr float kDefaultUiScale = 1.0f;
// Exclusive full screen.
constexpr int32_t kDefaultDisplayMode = 3;
constexpr float kDefaultVolume = 1.0f;
} // namespace

void BaseGraphicsSettings::ResetToDefaults() {
    uiScale = kDefaultUiScale;
    displayMode = kDefaultDisplayMode;
    const std::vector<Engine::Resolution> supported = Engine::Screen::resolutions();
    // Calling back() on an empty vector is undefined, hence the check. For a list that ends in
    // 1920 x 1080 the defaults become 1920 and 1080, whatever entries come before.
    if (!supported.empty()) {
        resolutionWidth = supported.back().width();
        resolutionHeight = supported.back().height();
    } else {
        // No list to take the last entry from: keep whatever the screen is now.
        resolutionWidth = Engine::Screen::width();
        resolutionHeight = Engine::Screen::height();
    }
}

void BaseAudioSettings::ResetToDefaults() {
    busVolume0 = kDefaultVolume;
    busVolume1 = kDefaultVolume;
    busVolume2 = kDefaultVolume;
}

BaseSettings::BaseSettings()
    : graphics(std::make_shared<BaseGraphicsSettings>()), audio(std::make_shared<BaseAudioSettings>()) {}

void BaseSettings::ResetToDefaults() {
    // Both children are public pointers and may have been cleared since construction. The audio
    // check comes after the graphics reset, so a missing audio child throws with the graphics
    // defaults already applied.
    if (!graphics) throw Engine::NullReferenceException("The settings root has no graphics settings to reset.");
    graphics->ResetToDefaults();
    if (!audio) throw Engine::NullReferenceException("The settings root has no audio settings to reset.");
    audio->ResetToDefaults();
}

} // namespace Kelmo
