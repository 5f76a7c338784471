#include "game/core/AudioSettingsUpdater.h"

#include "engine/core/Delegate.h"
#include "game/core/SoundController.h"

namespace DM {

ENGINE_DEFINE_TYPE(AudioSettingsUpdater, "DM") {}

namespace {
using Handler = Engine::Delegate<void()>;
}

void AudioSettingsUpdater::Start() {
    // The settings controller's state is not reachable from here yet: the
    // state is the one handed to `audioState` before Start.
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
    if (!listened_) return;
    listened_->onMarkedDirty -= Handler(this, &AudioSettingsUpdater::Refresh);
    listened_->onMarkedClean -= Handler(this, &AudioSettingsUpdater::Refresh);
    listened_.reset();
}

} // namespace DM
