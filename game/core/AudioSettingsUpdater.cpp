/*
 * Carries volume values from the settings to the sound controller. Start settles on a state and
 * hooks Refresh to its two callbacks; Refresh pulls three floats out of the state and pushes them
 * on; OnDestroy unhooks. The state is held twice: audioState is what Refresh reads, listened_ is
 * what the callbacks were added to.
 */
#include "game/core/AudioSettingsUpdater.h"

#include "engine/core/Delegate.h"
#include "engine/core/Exceptions.h"
#include "game/core/SoundController.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/SettingsController.h"

namespace DM {

ENGINE_DEFINE_TYPE(AudioSettingsUpdater, "DM") {}

namespace {
using Handler = Engine::Delegate<void()>;
}

// Tests each link of the path separately, so the exception names the one that is absent.
std::shared_ptr<Kelmo::SerializableState> AudioSettingsUpdater::FindAudioState() {
    const Engine::Ref<Kelmo::KelmoToolbox>& toolbox = Kelmo::KelmoToolbox::I;
    if (!toolbox)
        throw Engine::NullReferenceException("AudioSettingsUpdater: there is no KelmoToolbox to take the settings from.");
    const Engine::Ref<Kelmo::SettingsController>& settings = toolbox->settings();
    if (!settings) throw Engine::NullReferenceException("AudioSettingsUpdater: the KelmoToolbox has no settings controller.");
    const std::shared_ptr<Kelmo::SettingsState>& state = settings->state();
    if (!state) throw Engine::NullReferenceException("AudioSettingsUpdater: the settings controller holds no settings yet.");
    std::shared_ptr<Kelmo::SerializableState> audio = state->GetState(audioKey);
    if (!audio) throw Engine::NullReferenceException("AudioSettingsUpdater: the settings have no audio state.");
    return audio;
}

void AudioSettingsUpdater::Start() {
    // A state handed in before Start is kept; otherwise the run's settings give it.
    if (!audioState) audioState = FindAudioState();
    // Remembers the object subscribed to: audioState is public and may be pointed elsewhere later,
    // yet OnDestroy must unhook this one.
    listened_ = audioState;
    if (!listened_) return;
    listened_->onMarkedDirty += Handler(this, &AudioSettingsUpdater::Refresh);
    listened_->onMarkedClean += Handler(this, &AudioSettingsUpdater::Refresh);
}

void AudioSettingsUpdater::Refresh() {
    SoundController& sound = SoundController::I();
    sound.SetVolume(SoundBus::Master, audioState->GetFloat(busVolumeKeys[0]));
    sound.SetVolume(SoundBus::Music, audioState->GetFloat(busVolumeKeys[1]));
    sound.SetVolume(SoundBus::Effects, audioState->GetFloat(busVolumeKeys[2]));
}

void AudioSettingsUpdater::OnDestroy() {
    // Empty when Start never got as far as subscribing, for instance because FindAudioState threw.
    if (!listened_) return;
    // Delegates compare by target and method, so these rebuilt handlers match the ones Start
    // added.
    listened_->onMarkedDirty -= Handler(this, &AudioSettingsUpdater::Refresh);
    listened_->onMarkedClean -= Handler(this, &AudioSettingsUpdater::Refresh);
    listened_.reset();
}

} // namespace DM
