#pragma once
// AudioSettingsUpdater: keeps the three bus volumes in line with the audio
// settings state. From Start to OnDestroy it listens to the state's dirty-flag
// callbacks and applies all three volumes whenever the flag is set either way
// (every edit and every apply or cancel). Start applies nothing: the buses keep
// their volume until the flag next changes.
//
// Start takes the audio child of the settings held by the services root
// (KelmoToolbox::I, its settings controller's state); a missing root,
// controller or state is a NullReferenceException there. A state set in
// audioState before Start is used as it is.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "kelmo/save/SerializableState.h"

namespace DM {

class AudioSettingsUpdater : public Engine::MonoBehaviour {
    ENGINE_TYPE(AudioSettingsUpdater, Engine::MonoBehaviour)
public:
    AudioSettingsUpdater() = default;

    // The keys of the audio child in the settings and of its three volumes.
    static constexpr const char* audioKey = "audio";
    static constexpr const char* busVolumeKeys[3] = {"busVolume0", "busVolume1", "busVolume2"};

    // The audio child of the settings state.
    std::shared_ptr<Kelmo::SerializableState> audioState;

    // The audio child of the run's settings, through the services root.
    static std::shared_ptr<Kelmo::SerializableState> FindAudioState();

    // Applies the volumes of buses 0, 1 and 2, in that order.
    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Kelmo::SerializableState> listened_;
};

} // namespace DM
