#pragma once
// Bus: a handle to a mixer bus, by path, from RuntimeManager::GetBus. The
// volume is kept (1 until set) so tests and settings screens can read it back.
#include "engine/audio/AudioTypes.h"
#include "engine/core/String.h"

namespace Engine {

class Bus {
public:
    Bus() = default;

    bool isValid() const noexcept { return !String::IsNullOrEmpty(path_); }
    // Any number but NaN (InvalidParam); the value is kept as given.
    AudioResult setVolume(float volume);
    AudioResult getVolume(float& volume) const;

    const String& path() const noexcept { return path_; }

private:
    friend class RuntimeManager;
    explicit Bus(String path) : path_(std::move(path)) {}

    String path_;
};

} // namespace Engine
