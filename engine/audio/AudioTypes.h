#pragma once
// The small value types of event-based sound.
#include <cstdint>

#include "engine/core/String.h"

namespace Engine {

// How an instance stops: letting the event fade out (0) or at once (1).
enum class StopMode : int32_t { AllowFadeOut = 0, Immediate = 1 };

// Nothing is heard, so an instance is playing from start() to stop().
enum class PlaybackState : int32_t { Playing = 0, Stopped = 1 };

// The outcome of an instance or bus call, which the sound system reports
// instead of throwing.
enum class AudioResult : int32_t {
    OK = 0,
    InvalidHandle = 1,      // a default, released or reset handle
    ParameterNotFound = 2,  // the loaded project gives the event no such parameter
    InvalidParam = 3,       // a NaN value or volume
};

String ToString(StopMode mode);
String ToString(PlaybackState state);
String ToString(AudioResult result);

} // namespace Engine
