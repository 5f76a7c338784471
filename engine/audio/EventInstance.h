#pragma once
// EventInstance: a handle to one instance of a sound event, made by
// RuntimeManager::CreateInstance. A small value; copies name the same
// instance. Once released (or the sound system is reset) the handle is no
// longer valid and every call answers AudioResult::InvalidHandle; handles are
// never reused, so a stale one never reaches a newer instance.
#include <cstdint>

#include "engine/audio/AudioTypes.h"
#include "engine/core/String.h"

namespace Engine {

class EventInstance {
public:
    EventInstance() noexcept = default;

    bool isValid() const;

    AudioResult start();
    AudioResult stop(StopMode mode);
    // Frees the instance: the handle turns invalid at once.
    AudioResult release();
    // With a project loaded, the event must declare the parameter.
    AudioResult setParameterByName(const String& name, float value, bool ignoreSeekSpeed = false);
    // The value last set (0 for a parameter never set).
    AudioResult getParameterByName(const String& name, float& value) const;
    AudioResult getPlaybackState(PlaybackState& state) const;

    // The handle's number (0 for the default handle).
    int32_t handle() const noexcept { return handle_; }

    friend bool operator==(const EventInstance& a, const EventInstance& b) noexcept { return a.handle_ == b.handle_; }

private:
    friend class RuntimeManager;
    explicit EventInstance(int32_t handle) noexcept : handle_(handle) {}

    int32_t handle_ = 0;
};

} // namespace Engine
